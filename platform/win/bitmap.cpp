/*
 * Keeps a picture as one 24-bit DIB section and reaches its pixels in two ways: GDI draws through
 * a memory DC, while reads and single-pixel writes go straight to the bits. New pictures from
 * SetSize, Load and Clone all pass through Adopt, which sets the handle, bits pointer, size and
 * row order together. The memory DC must let go of the old bitmap before it is replaced, and GDI's
 * pending drawing must be flushed before the bits are touched.
 */
#include "platform/win/bitmap.h"

#include <cstring>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"

namespace {

// A negative biHeight tells GDI that the first row in memory is the top one: 10 rows top-down give
// -10.
BITMAPINFO Info24(int Width, int Height, bool TopDown) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = TopDown ? -Height : Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A new top-down 24-bit DIB section, its bits left as the system gives them (zero).
TBitmapHandle NewDIB(int Width, int Height, std::uint8_t** Bits = nullptr) {
    const BITMAPINFO info = Info24(Width, Height, true);
    void* bits = nullptr;
    TBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Callers never get an empty handle. SetSize and Load call this before they touch the current
    // picture, so a failure leaves it whole.
    if (!bitmap) RaiseLastOSError();
    if (Bits) *Bits = static_cast<std::uint8_t*>(bits);
    return bitmap;
}

}  // namespace

TBitmapCanvas::~TBitmapCanvas() {
    FreeHandle();
}

void TBitmapCanvas::CreateHandle() {
    // Without a bitmap or a memory DC nothing is bound.
    if (FBitmap.Empty()) return;
    if (!FMemoryDC.Create(nullptr)) return;
    FMemoryDC.SelectBitmap(FBitmap.Handle());
    BindDC(FMemoryDC.Get());
}

void TBitmapCanvas::FreeHandle() {
    // Unbound first, so that the canvas never holds a DC that is already gone.
    BindDC(nullptr);
    FMemoryDC.Reset();
}

TColor TBitmapCanvas::Pixels(int X, int Y) const {
    // ScanLine checks only Y, so X is checked here.
    if (X < 0 || X >= FBitmap.FWidth) return -1;
    const std::uint8_t* row = FBitmap.ScanLine(Y);
    if (!row) return -1;
    const std::uint8_t* pixel = row + 3 * X;
    // The bytes lie blue, green, red, while a colour has red lowest: bytes 10 20 30 (hex) give
    // 0x102030.
    return pixel[2] | pixel[1] << 8 | pixel[0] << 16;
}

void TBitmapCanvas::SetPixels(int X, int Y, TColor Value) {
    if (X < 0 || X >= FBitmap.FWidth || Y < 0 || Y >= FBitmap.FHeight) return;
    // Otherwise drawing still in the batch could land on top of the new pixel.
    FBitmap.FlushDrawing();
    const COLORREF rgb = ColorToRGB(Value);
    std::uint8_t* pixel = FBitmap.Row(Y) + 3 * X;
    pixel[0] = GetBValue(rgb);
    pixel[1] = GetGValue(rgb);
    pixel[2] = GetRValue(rgb);
    FBitmap.Changed();
}

TBitmap::~TBitmap() {
    FCanvas.FreeHandle();
}

void TBitmap::Adopt(TBitmapHandle Handle, bool TopDown) {
    DIBSECTION section{};
    GetObjectW(Handle.Get(), sizeof section, &section);
    // A bitmap should not be deleted while selected into a DC, so the DC goes before the handle is
    // replaced.
    FCanvas.FreeHandle();
    FHandle = std::move(Handle);
    FBits = static_cast<std::uint8_t*>(section.dsBm.bmBits);
    FWidth = section.dsBm.bmWidth;
    FHeight = section.dsBm.bmHeight;
    // Rows are padded to four bytes: 5 pixels take 15 bytes but a stride of 16.
    FStride = section.dsBm.bmWidthBytes;
    FTopDown = TopDown;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth <= 0 || AHeight <= 0) {
        FCanvas.FreeHandle();
        FHandle.Reset();
        FBits = nullptr;
        FWidth = FHeight = FStride = 0;
    } else {
        Adopt(NewDIB(AWidth, AHeight), true);
        std::memset(FBits, 0xFF, static_cast<std::size_t>(FStride) * FHeight);
    }
    Changed();
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int Id) {
    Load(Instance, MAKEINTRESOURCEW(Id), std::to_wstring(Id));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name) {
    Load(Instance, Name.c_str(), Name);
}

// A resource of another depth is converted by GDI into a DIB section of 24 bits.
void TBitmap::Load(HINSTANCE Instance, const wchar_t* Resource, const std::wstring& Name) {
    TBitmapHandle loaded(static_cast<HBITMAP>(
        LoadImageW(Instance, Resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!loaded) throw EResNotFound(Name);
    DIBSECTION section{};
    GetObjectW(loaded.Get(), sizeof section, &section);
    // Bitmap resources are usually stored bottom-up, with a positive height.
    bool topDown = section.dsBmih.biHeight < 0;
    if (section.dsBm.bmBitsPixel != 24) {
        const int width = section.dsBm.bmWidth;
        const int height = section.dsBm.bmHeight;
        std::uint8_t* bits = nullptr;
        TBitmapHandle converted = NewDIB(width, height, &bits);
        BITMAPINFO info = Info24(width, height, true);
        const TWindowDC screen(nullptr);
        GetDIBits(screen.Get(), loaded.Get(), 0, height, bits, &info, DIB_RGB_COLORS);
        loaded = std::move(converted);
        topDown = true;
    }
    Adopt(std::move(loaded), topDown);
    Changed();
}

// Y must be in range and the picture not empty. In a bottom-up picture 10 rows high, row 0 starts
// at 9 * FStride.
std::uint8_t* TBitmap::Row(int Y) const {
    return FBits + static_cast<std::ptrdiff_t>(FTopDown ? Y : FHeight - 1 - Y) * FStride;
}

const std::uint8_t* TBitmap::ScanLine(int Y) const {
    if (!FBits || Y < 0 || Y >= FHeight) return nullptr;
    FlushDrawing();
    return Row(Y);
}

void TBitmap::FlushDrawing() const {
    if (FCanvas.HandleAllocated()) GdiFlush();
}

// Straight from the bits, so that the bitmap need not be selected into a second DC.
void TBitmap::Draw(TCanvas& Canvas, int X, int Y) const {
    HDC dc = Canvas.Handle();
    if (!dc || Empty()) return;
    FlushDrawing();
    // Describes the rows in the order they are stored, so a bottom-up picture is not drawn upside
    // down.
    const BITMAPINFO info = Info24(FWidth, FHeight, FTopDown);
    StretchDIBits(dc, X, Y, FWidth, FHeight, 0, 0, FWidth, FHeight, FBits, &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    if (Empty()) return copy;
    copy->Adopt(NewDIB(FWidth, FHeight), true);
    // The copy is top-down whatever the source is, so rows are matched by number instead of
    // copying the block whole.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(copy->Row(y), ScanLine(y), static_cast<std::size_t>(3) * FWidth);
    return copy;
}
