#include "controls/colmemo/win/view_past_reach.h"

#include <algorithm>
#include <climits>

int TViewPastReach::ControlOffset(HWND Edit) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_POS;
    return GetScrollInfo(Edit, SB_HORZ, &scroll) ? scroll.nPos : 0;
}

// The control's line scrolls go on past its scroll bar's last position by a view's width,
// where the bar no longer says where it is: the memo takes the control no further.
int TViewPastReach::Reach(HWND Edit) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    if (!GetScrollInfo(Edit, SB_HORZ, &bar)) return INT_MAX;
    return std::max(0, bar.nMax - std::max(1, static_cast<int>(bar.nPage)) + 1);
}

int TViewPastReach::Extra(HWND Edit) const {
    if (FExtra > 0 && ControlOffset(Edit) != FAt) FExtra = 0;
    return FExtra;
}

void TViewPastReach::ScrollTo(HWND Edit, int Target, int Step, const TControlCall& Control) {
    FExtra = 0;
    const int to = std::clamp(Target, 0, Reach(Edit));
    if (ControlOffset(Edit) != to) {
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
