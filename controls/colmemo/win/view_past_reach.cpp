#include "controls/colmemo/win/view_past_reach.h"

#include <algorithm>

int TViewPastReach::ControlOffset(HWND Edit) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_POS;
    return GetScrollInfo(Edit, SB_HORZ, &scroll) ? scroll.nPos : 0;
}

int TViewPastReach::Extra(HWND Edit) const {
    if (FExtra > 0 && ControlOffset(Edit) != FAt) FExtra = 0;
    return FExtra;
}

// The control goes no further than its scroll bar's last position: its line scrolls would
// take it on by a view's width, where the bar no longer says where it is.
void TViewPastReach::ScrollTo(HWND Edit, int Target, int Step, const TControlCall& Control) {
    FExtra = 0;
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    int to = Target;
    if (GetScrollInfo(Edit, SB_HORZ, &bar)) {
        const int last = bar.nMax - std::max(1, static_cast<int>(bar.nPage)) + 1;
        to = std::clamp(Target, 0, std::max(0, last));
    }
    if (bar.nPos != to) {
        if (to <= 0x7FFF || Step <= 0) {
            Control(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::min(to, 0x7FFF)), 0);
        } else {
            Control(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to % Step), 0);
            Control(EM_LINESCROLL, static_cast<WPARAM>(to / Step), 0);
        }
    }
    FAt = ControlOffset(Edit);
    if (Target > FAt) FExtra = Target - FAt;
}
