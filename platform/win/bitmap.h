// Bitmaps: 24-bit DIB sections whose pixels are read and written in their own bits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/graphic.h"
#include "platform/win/win_handles.h"

class TBitmap;

// The canvas of a bitmap. Drawing goes through a memory DC holding the bitmap, made when
// first asked for; Pixels reads the bitmap's bits themselves.
class TBitmapCanvas : public TCanvas {
  public:
    explicit TBitmapCanvas(TBitmap& Bitmap) : FBitmap(Bitmap) {}
    ~TBitmapCanvas() override;

    // The pixel's colour; -1 (GDI's CLR_INVALID) outside the bitmap.
    TColor Pixels(int X, int Y) const;
    // Outside the bitmap nothing changes.
    void SetPixels(int X, int Y, TColor Value);
    // Gives the memory DC back, so that the bitmap can be replaced.
    void FreeHandle();

  protected:
    void CreateHandle() override;

  private:
    TBitmap& FBitmap;
    TMemoryDC FMemoryDC;
};

class TBitmap : public TGraphic {
  public:
    TBitmap() = default;
    ~TBitmap() override;

    std::wstring ClassName() const override { return L"TBitmap"; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Empty() const override { return !FHandle; }
    void Draw(TCanvas& Canvas, int X, int Y) const override;
    std::unique_ptr<TGraphic> Clone() const override;

    // A white picture of that size in place of this one; empty for a size of 0.
    void SetSize(int AWidth, int AHeight);
    // The bitmap resource, in 24 bits whatever its own depth, in place of this picture.
    // Raises EResNotFound, keeping this picture, when the module has no such bitmap.
    void LoadFromResourceID(HINSTANCE Instance, int Id);
    void LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name);

    HBITMAP Handle() const { return FHandle.Get(); }
    TBitmapCanvas& Canvas() { return FCanvas; }
    // Row Y as blue, green, red bytes for each pixel, row 0 being the top whatever the
    // order of the bits; nullptr outside the picture. Valid until the picture changes.
    const std::uint8_t* ScanLine(int Y) const;

  private:
    friend class TBitmapCanvas;
    void Load(HINSTANCE Instance, const wchar_t* Resource, const std::wstring& Name);
    // Takes a 24-bit DIB section as the picture. Wine reports every DIB section's height
    // as positive, so the order of its rows comes from where it was made.
    void Adopt(TBitmapHandle Handle, bool TopDown);
    std::uint8_t* Row(int Y) const;
    // Drawing on the canvas may wait in GDI's batch; the bits are read after it.
    void FlushDrawing() const;

    TBitmapHandle FHandle;
    std::uint8_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FStride = 0;
    bool FTopDown = false;
    TBitmapCanvas FCanvas{*this};
};
