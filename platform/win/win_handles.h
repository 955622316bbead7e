// Owning wrappers for Windows handles: move-only, each frees what it holds.
#pragma once

#include <windows.h>

#include <utility>

// An owned handle, freed as its Traits say: move-only, freed when it goes or is reset.
// Traits give the handle type (THandle), the value that holds nothing (Empty), whether a
// value is a handle (IsValid) and how one is freed (Free, true when that went well).
template <class Traits>
class TUniqueHandle {
  public:
    using THandle = typename Traits::THandle;

    TUniqueHandle() = default;
    explicit TUniqueHandle(THandle Handle) : FHandle(Handle) {}
    ~TUniqueHandle() { Close(); }
    TUniqueHandle(TUniqueHandle&& Other) noexcept : FHandle(Other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
        if (this != &Other) Reset(Other.Release());
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    THandle Get() const { return FHandle; }
    bool Valid() const { return Traits::IsValid(FHandle); }
    explicit operator bool() const { return Valid(); }
    // Hands the handle over, for an owner that takes it (SetWindowRgn).
    THandle Release() { return std::exchange(FHandle, Traits::Empty()); }
    void Reset(THandle Handle = Traits::Empty()) {
        Close();
        FHandle = Handle;
    }
    // Frees the handle now; true when that went well (or there was none).
    bool Close() {
        const THandle handle = Release();
        return !Traits::IsValid(handle) || Traits::Free(handle);
    }

  private:
    THandle FHandle = Traits::Empty();
};

// A GDI object (font, brush, pen, bitmap, region) deleted with DeleteObject.
template <class H>
struct TGdiObjectTraits {
    using THandle = H;
    static H Empty() { return nullptr; }
    static bool IsValid(H Handle) { return Handle != nullptr; }
    static bool Free(H Handle) { return DeleteObject(Handle) != 0; }
};

using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;
using TBrushHandle = TUniqueHandle<TGdiObjectTraits<HBRUSH>>;
using TPenHandle = TUniqueHandle<TGdiObjectTraits<HPEN>>;
using TBitmapHandle = TUniqueHandle<TGdiObjectTraits<HBITMAP>>;
using TRegionHandle = TUniqueHandle<TGdiObjectTraits<HRGN>>;

// An icon, destroyed with DestroyIcon.
struct TIconTraits {
    using THandle = HICON;
    static HICON Empty() { return nullptr; }
    static bool IsValid(HICON Handle) { return Handle != nullptr; }
    static bool Free(HICON Handle) { return DestroyIcon(Handle) != 0; }
};
using TIconHandle = TUniqueHandle<TIconTraits>;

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

// A memory DC from CreateCompatibleDC, deleted with DeleteDC. A bitmap selected into it is
// taken out again first, so that it can be freed or selected elsewhere.
class TMemoryDC {
  public:
    TMemoryDC() = default;
    // Compatible with that DC; nullptr: with the screen.
    explicit TMemoryDC(HDC Compatible) { Create(Compatible); }
    ~TMemoryDC() { Reset(); }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;

    // False when the system made no DC.
    bool Create(HDC Compatible) {
        Reset();
        FDC = CreateCompatibleDC(Compatible);
        return FDC != nullptr;
    }
    HDC Get() const { return FDC; }
    explicit operator bool() const { return FDC != nullptr; }
    void SelectBitmap(HBITMAP Bitmap) {
        const HGDIOBJ old = SelectObject(FDC, Bitmap);
        if (!FOldBitmap) FOldBitmap = old;
    }
    void Reset() {
        if (!FDC) return;
        if (FOldBitmap) SelectObject(FDC, FOldBitmap);
        DeleteDC(FDC);
        FDC = nullptr;
        FOldBitmap = nullptr;
    }

  private:
    HDC FDC = nullptr;
    HGDIOBJ FOldBitmap = nullptr;  // the DC's own bitmap, while another is selected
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

// A kernel handle (file) closed with CloseHandle; a failed CreateFileW gives
// INVALID_HANDLE_VALUE, other calls nullptr.
struct TKernelTraits {
    using THandle = HANDLE;
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE Handle) {
        return Handle != INVALID_HANDLE_VALUE && Handle != nullptr;
    }
    static bool Free(HANDLE Handle) { return CloseHandle(Handle) != 0; }
};
using TKernelHandle = TUniqueHandle<TKernelTraits>;

// A directory search (FindFirstFileW and its kin) ended with FindClose.
struct TFindTraits {
    using THandle = HANDLE;
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE Handle) { return Handle != INVALID_HANDLE_VALUE; }
    static bool Free(HANDLE Handle) { return FindClose(Handle) != 0; }
};
using TFindHandle = TUniqueHandle<TFindTraits>;
