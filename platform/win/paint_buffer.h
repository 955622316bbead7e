// An off-screen bitmap to paint a window into before one copy reaches the screen.
#pragma once

#include <windows.h>

#include "platform/win/win_handles.h"

class TPaintBuffer {
  public:
    TPaintBuffer() = default;
    ~TPaintBuffer();
    TPaintBuffer(const TPaintBuffer&) = delete;
    TPaintBuffer& operator=(const TPaintBuffer&) = delete;

    // A memory DC of at least Width x Height compatible with Screen, or nullptr; the
    // bitmap is kept and made anew only when the size changes.
    HDC Prepare(HDC Screen, int Width, int Height);

  private:
    void Release();

    TMemoryDC FDC;
    TBitmapHandle FBitmap;
    int FWidth = 0;
    int FHeight = 0;
};
