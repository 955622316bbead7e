#include "platform/win/paint_buffer.h"

TPaintBuffer::~TPaintBuffer() {
    Release();
}

void TPaintBuffer::Release() {
    FDC.Reset();
    FBitmap.Reset();
    FWidth = FHeight = 0;
}

HDC TPaintBuffer::Prepare(HDC Screen, int Width, int Height) {
    if (Width <= 0 || Height <= 0) return nullptr;
    if (FDC && Width == FWidth && Height == FHeight) return FDC.Get();
    Release();
    if (!FDC.Create(Screen)) return nullptr;
    FBitmap.Reset(CreateCompatibleBitmap(Screen, Width, Height));
    if (!FBitmap) {
        Release();
        return nullptr;
    }
    FDC.SelectBitmap(FBitmap.Get());
    FWidth = Width;
    FHeight = Height;
    return FDC.Get();
}
