// For the opening benchmarks: the least a program does to show a file, in a bare EDIT
// control, and waiting for windows to be painted.
#pragma once

#include <windows.h>

#include <string>

#include "bench/painted.h"

namespace bench {

// Handles messages until the window and its children have nothing left to paint.
inline void PaintNow(HWND Window) {
    RedrawWindow(Window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    while (!Painted(Window)) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

inline std::string ReadWhole(const std::wstring& Path) {
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The baseline: the file into a bare EDIT control made as the memo is.
class TBareEdit {
  public:
    explicit TBareEdit(HWND Memo)
        : TBareEdit(static_cast<DWORD>(GetWindowLongW(Memo, GWL_STYLE)),
                    static_cast<DWORD>(GetWindowLongW(Memo, GWL_EXSTYLE)), WindowBounds(Memo),
                    reinterpret_cast<HFONT>(SendMessageW(Memo, WM_GETFONT, 0, 0))) {}
    TBareEdit(DWORD Style, DWORD ExStyle, RECT Bounds, HFONT Font) {
        FWindow =
            CreateWindowExW(ExStyle, L"EDIT", L"", (Style & ~WS_CHILD) | WS_POPUP, Bounds.left,
                            Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        SendMessageW(FWindow, EM_SETLIMITTEXT, 0, 0);
        ShowWindow(FWindow, SW_SHOWNOACTIVATE);
    }
    ~TBareEdit() { DestroyWindow(FWindow); }
    TBareEdit(const TBareEdit&) = delete;
    TBareEdit& operator=(const TBareEdit&) = delete;

    void Open(const std::wstring& Path) {
        const std::string bytes = ReadWhole(Path);
        const int size = static_cast<int>(bytes.size());
        std::wstring text(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(),
                            static_cast<int>(text.size()));
        SendMessageW(FWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        InvalidateRect(FWindow, nullptr, TRUE);
        PaintNow(FWindow);
    }
    HWND Window() const { return FWindow; }

  private:
    static RECT WindowBounds(HWND Window) {
        RECT bounds{};
        GetWindowRect(Window, &bounds);
        return bounds;
    }

    HWND FWindow = nullptr;
};

}  // namespace bench
