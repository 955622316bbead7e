// Shared by the start-up benchmark's programs: handles messages until every window of
// the thread is shown and painted.
#pragma once

#include <windows.h>

namespace bench {

inline BOOL CALLBACK NoteUnpaintedChild(HWND Child, LPARAM Painted) {
    if (!GetUpdateRect(Child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(Painted) = false;
    return FALSE;
}

// Whether Window and all its children have nothing left to paint.
inline bool Painted(HWND Window) {
    if (GetUpdateRect(Window, nullptr, FALSE)) return false;
    bool painted = true;
    EnumChildWindows(Window, NoteUnpaintedChild, reinterpret_cast<LPARAM>(&painted));
    return painted;
}

struct TPaintState {
    int Shown = 0;
    bool Painted = true;
};

inline BOOL CALLBACK NoteWindow(HWND Window, LPARAM State) {
    auto& s = *reinterpret_cast<TPaintState*>(State);
    if (!IsWindowVisible(Window)) return TRUE;
    ++s.Shown;
    if (!Painted(Window)) s.Painted = false;
    return TRUE;
}

// Handles messages until Count windows of the thread are visible and, with the queue
// empty (Windows sends WM_PAINT only then), none of them has anything left to paint.
inline void RunUntilPainted(int Count) {
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        TPaintState state;
        EnumThreadWindows(GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&state));
        if (state.Shown >= Count && state.Painted) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace bench
