// The caret and the view on the lines the edit control cannot shape (shown_lines.h). Wine's
// control places every character of such a line at the line's start: its caret stays there
// whatever the column, a click and Up or Down land on the line's start, and every move of
// the caret scrolls the view back to the line's start. The memo measures those lines itself
// (TEditLayout). After the control has handled a message that moves the caret, this puts the
// caret where its character is, on the character under the mouse or above or below the one
// it left, and scrolls sideways as the control does on the lines it shapes: the caret a
// third of the view in from the left edge when it went out on the left, two thirds when it
// went out on the right. Where the control cannot scroll that far, the view goes on past
// its reach (TViewPastReach).
//
// Typing and moving along such a line, the control would scroll the view to the line's
// start and this back again, each time drawing the scroll bars and the whole view anew.
// When that is foreseen, the control works unseen (its window without WS_VISIBLE, which
// leaves out the drawing and the scrolling of the window's pixels), and what changed is
// drawn once afterwards: the scroll bars that changed, and the lines the control would
// have drawn again.
#pragma once

#include <windows.h>

#include "controls/colmemo/win/edit_layout.h"
#include "controls/colmemo/win/edit_text.h"
#include "controls/colmemo/win/view_past_reach.h"

class TUnshapedCaret {
  public:
    using TControlCall = TViewPastReach::TControlCall;
    // View is where the memo keeps the part of the sideways scroll past the control's reach.
    TUnshapedCaret(TControlCall Control, TViewPastReach& View);

    // Before the memo handles a message, the control not at work: true when After is to
    // follow it. Messages sent while one is handled are left to the first.
    bool Before(HWND Edit, UINT Msg, WPARAM W, LPARAM L);
    // The control is about to handle the key now, after the memo's own handlers.
    void ControlBegins();
    void After(TTextAccess Access);
    // After has not come (the message ended in an exception): the control is seen again.
    void Abandon();
    // The control works unseen: nothing is to be drawn on it meanwhile.
    bool Unseen() const { return FUnseen; }
    // Between Before and the end of After: the messages this sends itself on the way are
    // not the control's work.
    bool Working() const { return FActive; }

  private:
    enum class TKind { None, Typing, Key, Vertical, Mouse, Program, PlaceOnly };
    struct TSelection {
        DWORD Start = 0;
        DWORD End = 0;
        bool operator==(const TSelection&) const = default;
        bool Empty() const { return Start == End; }
    };
    // What the screen shows of the view.
    struct TView {
        int Offset = 0;  // the sideways scroll in pixels, past the control's reach too
        int FirstLine = 0;
        SCROLLINFO Horizontal{};
        SCROLLINFO Vertical{};
        // Scrolled past the control's own scroll.
        bool PastReach() const { return Offset != Horizontal.nPos; }
    };

    static TKind KindOf(UINT Msg, WPARAM W);
    TView ReadView() const;
    int Offset() const;
    TSelection ReadSelection() const;
    // The caret's end of a selection: the end away from the anchor the last message left.
    int CaretOf(const TSelection& Selection) const;
    bool CaretStaysOnUnshapedLine(const TSelection& Selection, int TextLength) const;
    bool GoesOntoUnshapedLine();
    void BeginUnseen();
    // The view scrolled sideways to Target pixels.
    void ScrollTo(int Target);
    // Where the control scrolls sideways for a caret X pixels from the line's start, from
    // the view at From.
    int Follow(int From, int X) const;
    // The character the mouse or the vertical key puts the caret on, when the control put
    // it elsewhere: the caret and the anchor of the selection to make.
    bool Retarget(int& Caret, int& Anchor);
    // The window seen again, and what the control did unseen drawn: the scroll bars it
    // changed, the lines it would have drawn.
    void EndUnseen(int CaretRowTop);
    // True when a part of the client area was made invalid.
    bool InvalidateChanges(const TView& Now, bool ControlUnseen, int CaretRowTop);
    // The rows of the lines from the one holding FromIndex to the one holding ToIndex;
    // false when none is in view.
    bool InvalidateRows(int FromIndex, int ToIndex) const;

    TControlCall FControl;
    TViewPastReach& FView;
    HWND FEdit = nullptr;
    TEditLayout FLayout{&FView};
    bool FActive = false;  // between Before and After
    TKind FKind = TKind::None;
    UINT FMsg = 0;
    WPARAM FW = 0;
    LPARAM FL = 0;
    bool FForeseen = false;  // the control is to work unseen
    bool FUnseen = false;
    bool FControlUnseen = false;  // the control itself worked unseen, not only this
    bool FCaretHidden = false;

    // The state before the message.
    TView FViewBefore;
    TSelection FSelectionBefore;
    int FTextLengthBefore = 0;
    int FLineCountBefore = 0;
    POINT FCaretBefore{};
    bool FBeforeOnUnshapedLine = false;
    // What the screen showed when the unseen work began.
    TView FScreen;

    // Where the last message left the caret: on a line the control cannot shape, at this
    // index of a text of this length, the selection's anchor there.
    bool FOnUnshapedLine = false;
    int FPlacedIndex = -1;
    int FPlacedTextLength = -1;
    int FAnchor = -1;
};
