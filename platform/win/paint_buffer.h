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

    // A memory DC holding a Width x Height bitmap compatible with Screen, or nullptr; the
    // bitmap is kept while the size stays the same.
    HDC Prepare(HDC Screen, int Width, int Height);

  private:
    void Release();

    TMemoryDC FDC;
    TBitmapHandle FBitmap;
    int FWidth = 0;
    int FHeight = 0;
};
