/*
 * Keeps a memory DC with its bitmap selected and hands it out again while the size stays the same.
 * The buffer owns the DC, so callers must not delete it.
 */
#include "platform/win/paint_buffer.h"

TPaintBuffer::~TPaintBuffer() {
    Release();
}

void TPaintBuffer::Release() {
    if (FDC) {
        // A bitmap still selected into a DC cannot be deleted, so the original goes back first.
        SelectObject(FDC, FOldBitmap);
        DeleteDC(FDC);
    }
    FDC = nullptr;
    FOldBitmap = nullptr;
    FBitmap.Reset();
    FWidth = FHeight = 0;
}

HDC TPaintBuffer::Prepare(HDC Screen, int Width, int Height) {
    if (Width <= 0 || Height <= 0) return nullptr;
    if (FDC && Width == FWidth && Height == FHeight) return FDC;
    Release();
    FDC = CreateCompatibleDC(Screen);
    if (!FDC) return nullptr;
    FBitmap.Reset(CreateCompatibleBitmap(Screen, Width, Height));
    if (!FBitmap) {
        Release();
        return nullptr;
    }
    FOldBitmap = SelectObject(FDC, FBitmap.Get());
    FWidth = Width;
    FHeight = Height;
    return FDC;
}
