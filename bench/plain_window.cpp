// The start-up benchmark's baseline: the least a Windows program does to show a window,
// one plain overlapping window of the editor's size. Ends once it is painted.
#include <windows.h>

#include "bench/painted.h"

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = Instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"PlainWindow";
    if (!RegisterClassW(&wc)) return 1;
    HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"Plain window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 520, nullptr, nullptr, Instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    bench::RunUntilPainted(1);
    ExitProcess(0);
}
