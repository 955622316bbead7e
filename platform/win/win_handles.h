// Owning wrappers for Windows handles: move-only, each frees what it holds.
#pragma once

#include <windows.h>

#include <utility>

// A GDI object (font, brush, pen, bitmap, region) deleted with DeleteObject.
template <class H>
class TGdiHandle {
  public:
    TGdiHandle() = default;
    explicit TGdiHandle(H handle) : FHandle(handle) {}
    ~TGdiHandle() { Reset(); }
    TGdiHandle(TGdiHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
    TGdiHandle& operator=(TGdiHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            FHandle = std::exchange(other.FHandle, nullptr);
        }
        return *this;
    }
    TGdiHandle(const TGdiHandle&) = delete;
    TGdiHandle& operator=(const TGdiHandle&) = delete;

    H Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }
    // Hands the handle over, for an owner that takes it (SetWindowRgn).
    H Release() { return std::exchange(FHandle, nullptr); }
    void Reset(H handle = nullptr) {
        if (FHandle) DeleteObject(FHandle);
        FHandle = handle;
    }

  private:
    H FHandle = nullptr;
};

using TFontHandle = TGdiHandle<HFONT>;
using TBrushHandle = TGdiHandle<HBRUSH>;
using TPenHandle = TGdiHandle<HPEN>;
using TBitmapHandle = TGdiHandle<HBITMAP>;
using TRegionHandle = TGdiHandle<HRGN>;

// An icon, destroyed with DestroyIcon.
class TIconHandle {
  public:
    TIconHandle() = default;
    explicit TIconHandle(HICON handle) : FHandle(handle) {}
    ~TIconHandle() { Reset(); }
    TIconHandle(TIconHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
    TIconHandle& operator=(TIconHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            FHandle = std::exchange(other.FHandle, nullptr);
        }
        return *this;
    }
    TIconHandle(const TIconHandle&) = delete;
    TIconHandle& operator=(const TIconHandle&) = delete;

    HICON Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }
    void Reset(HICON handle = nullptr) {
        if (FHandle) DestroyIcon(FHandle);
        FHandle = handle;
    }

  private:
    HICON FHandle = nullptr;
};

// A window's device context from GetDC, released with ReleaseDC.
class TWindowDC {
  public:
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
    ~TWindowDC() {
        if (FDC) ReleaseDC(FWindow, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }

  private:
    HWND FWindow;
    HDC FDC;
};

// Selects an object into a DC and puts the previous one back.
class TSelectObject {
  public:
    TSelectObject(HDC dc, HGDIOBJ object) : FDC(dc), FOld(SelectObject(dc, object)) {}
    ~TSelectObject() { SelectObject(FDC, FOld); }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

  private:
    HDC FDC;
    HGDIOBJ FOld;
};

// A DC's state (clip, origin, selected objects, colours), put back as it was.
class TSavedDC {
  public:
    explicit TSavedDC(HDC dc) : FDC(dc), FSaved(SaveDC(dc)) {}
    ~TSavedDC() { RestoreDC(FDC, FSaved); }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

  private:
    HDC FDC;
    int FSaved;
};

// The DC of a window's paint from BeginPaint, ended with EndPaint.
class TPaintDC {
  public:
    explicit TPaintDC(HWND window) : FWindow(window), FDC(BeginPaint(window, &FPaint)) {}
    ~TPaintDC() { EndPaint(FWindow, &FPaint); }
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    HDC Get() const { return FDC; }
    // The rectangle that needs painting.
    const RECT& Rect() const { return FPaint.rcPaint; }

  private:
    HWND FWindow;
    PAINTSTRUCT FPaint{};
    HDC FDC;
};

// A kernel handle (file) closed with CloseHandle.
class TKernelHandle {
  public:
    TKernelHandle() = default;
    explicit TKernelHandle(HANDLE handle) : FHandle(handle) {}
    ~TKernelHandle() { Close(); }
    TKernelHandle(TKernelHandle&& other) noexcept
        : FHandle(std::exchange(other.FHandle, INVALID_HANDLE_VALUE)) {}
    TKernelHandle& operator=(TKernelHandle&& other) noexcept {
        if (this != &other) {
            Close();
            FHandle = std::exchange(other.FHandle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    TKernelHandle(const TKernelHandle&) = delete;
    TKernelHandle& operator=(const TKernelHandle&) = delete;

    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    // True when the handle closed cleanly (or there was none).
    bool Close() {
        if (!Valid()) return true;
        return CloseHandle(std::exchange(FHandle, INVALID_HANDLE_VALUE)) != 0;
    }

  private:
    HANDLE FHandle = INVALID_HANDLE_VALUE;
};

// A directory search (FindFirstFileW and its kin) ended with FindClose.
class TFindHandle {
  public:
    explicit TFindHandle(HANDLE Search) : FSearch(Search) {}
    ~TFindHandle() {
        if (Valid()) FindClose(FSearch);
    }
    TFindHandle(const TFindHandle&) = delete;
    TFindHandle& operator=(const TFindHandle&) = delete;

    bool Valid() const { return FSearch != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return FSearch; }

  private:
    HANDLE FSearch;
};
