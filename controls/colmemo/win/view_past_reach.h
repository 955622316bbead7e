// How far the view lies scrolled sideways past where the edit control can scroll. The
// control scrolls no further than its own estimate of its widest line, and on a line it
// cannot shape (shown_lines.h) that estimate is the line's length in average character
// widths: a long line of wider characters reaches past it, out of the control's reach.
// There the memo goes on scrolling by itself and draws the lines itself. This holds by how
// many pixels, for as long as the control stays where it was when the view went past it.
#pragma once

#include <windows.h>

#include <functional>

class TViewPastReach {
  public:
    // Sends a message to the edit control itself, past the memo's own handling.
    using TControlCall = std::function<LRESULT(UINT Msg, WPARAM W, LPARAM L)>;

    // The control's own sideways scroll, in pixels.
    static int ControlOffset(HWND Edit);
    // The furthest the control scrolls with its scroll bar saying where it is.
    static int Reach(HWND Edit);
    // The pixels the view lies right of the control's scroll: none once the control has
    // scrolled elsewhere.
    int Extra(HWND Edit) const;
    // The view's sideways scroll: the control's and the extra.
    int Offset(HWND Edit) const { return ControlOffset(Edit) + Extra(Edit); }
    // The view scrolled sideways to Target pixels: the control as far as it goes (by a
    // thumb position in 16 bits and whole average character widths, Step pixels each),
    // the rest past it.
    void ScrollTo(HWND Edit, int Target, int Step, const TControlCall& Control);
    // The view past the control's reach when this was last asked.
    bool Past() const { return FExtra > 0; }

  private:
    mutable int FExtra = 0;
    mutable int FAt = -1;  // the control's scroll when the view went past it
};
