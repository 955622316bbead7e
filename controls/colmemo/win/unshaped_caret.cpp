#include "controls/colmemo/win/unshaped_caret.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <cstdint>
#include <utility>

namespace {

// The control's timer that moves the caret on while the mouse, its button down, is
// outside the view.
constexpr WPARAM kDragTimer = 0;

bool SameBar(const SCROLLINFO& A, const SCROLLINFO& B) {
    return A.nMin == B.nMin && A.nMax == B.nMax && A.nPage == B.nPage && A.nPos == B.nPos;
}

}  // namespace

TUnshapedCaret::TUnshapedCaret(TControlCall Control, TViewPastReach& View)
    : FControl(std::move(Control)), FView(View) {}

TUnshapedCaret::TKind TUnshapedCaret::KindOf(UINT Msg, WPARAM W) {
    switch (Msg) {
        case WM_CHAR:
            return (W >= L' ' && W != 0x7F) || W == L'\b' ? TKind::Typing : TKind::Program;
        case WM_KEYDOWN:
            switch (W) {
                case VK_UP:
                case VK_DOWN:
                case VK_PRIOR:
                case VK_NEXT:
                    return TKind::Vertical;
                case VK_LEFT:
                case VK_RIGHT:
                case VK_HOME:
                case VK_END:
                case VK_DELETE:
                    return TKind::Key;
                case VK_INSERT:
                    return TKind::Program;
                default:
                    return TKind::None;
            }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return TKind::Mouse;
        case WM_MOUSEMOVE:
            return W & MK_LBUTTON ? TKind::Mouse : TKind::None;
        case WM_TIMER:
            return W == kDragTimer ? TKind::Mouse : TKind::None;
        case EM_SETSEL:
        case EM_SCROLLCARET:
        case EM_REPLACESEL:
        case EM_UNDO:
        case WM_UNDO:
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
            return TKind::Program;
        case WM_SETFOCUS:
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case EM_LINESCROLL:
            return TKind::PlaceOnly;
        default:
            return TKind::None;
    }
}

TUnshapedCaret::TView TUnshapedCaret::ReadView() const {
    TView view;
    view.Horizontal.cbSize = view.Vertical.cbSize = sizeof(SCROLLINFO);
    view.Horizontal.fMask = view.Vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!GetScrollInfo(FEdit, SB_HORZ, &view.Horizontal)) view.Horizontal.nPos = 0;
    if (!GetScrollInfo(FEdit, SB_VERT, &view.Vertical)) view.Vertical.nPos = 0;
    view.Offset = view.Horizontal.nPos + FView.Extra(FEdit);
    view.FirstLine = static_cast<int>(FControl(EM_GETFIRSTVISIBLELINE, 0, 0));
    return view;
}

int TUnshapedCaret::Offset() const {
    return FView.Offset(FEdit);
}

TUnshapedCaret::TSelection TUnshapedCaret::ReadSelection() const {
    TSelection selection;
    FControl(EM_GETSEL, reinterpret_cast<WPARAM>(&selection.Start),
             reinterpret_cast<LPARAM>(&selection.End));
    return selection;
}

// The control reports a selection's ends in order; its caret is the end that moved.
int TUnshapedCaret::CaretOf(const TSelection& Selection) const {
    if (Selection.Empty()) return static_cast<int>(Selection.Start);
    if (static_cast<int>(Selection.Start) == FAnchor) return static_cast<int>(Selection.End);
    if (static_cast<int>(Selection.End) == FAnchor) return static_cast<int>(Selection.Start);
    return static_cast<int>(Selection.End);
}

bool TUnshapedCaret::CaretStaysOnUnshapedLine(const TSelection& Selection, int TextLength) const {
    return FOnUnshapedLine && FPlacedIndex == CaretOf(Selection) && FPlacedTextLength == TextLength;
}

// The line the mouse is over, or the one Up or Down goes to, is one the control cannot
// shape.
bool TUnshapedCaret::GoesOntoUnshapedLine() {
    FLayout.Begin(FEdit, 0, TTextAccess::Buffer);
    std::optional<TEditLayout::TLineSpot> spot;
    if (FLayout.Measures() && FLayout.LineHeight() > 0 && FKind == TKind::Mouse) {
        const RECT format = FLayout.FormatRect();
        const int y = std::clamp<int>(GET_Y_LPARAM(FL), format.top, format.bottom - 1);
        spot = FLayout.LineNumbered(FLayout.FirstVisibleLine() +
                                    (y - format.top) / FLayout.LineHeight());
    } else if (FLayout.Measures() && (FW == VK_UP || FW == VK_DOWN)) {
        if (const auto from = FLayout.LineHolding(CaretOf(FSelectionBefore)))
            spot = FLayout.LineNumbered(from->Line + (FW == VK_UP ? -1 : 1));
    }
    FLayout.End();
    return spot && spot->Unshaped;
}

bool TUnshapedCaret::Before(HWND Edit, UINT Msg, WPARAM W, LPARAM L) {
    if (FActive) return false;
    const TKind kind = KindOf(Msg, W);
    if (kind == TKind::None) return false;
    if (Msg == WM_MOUSEMOVE && GetCapture() != Edit) return false;
    FEdit = Edit;
    FActive = true;
    FKind = kind;
    FMsg = Msg;
    FW = W;
    FL = L;
    FViewBefore = ReadView();
    FSelectionBefore = ReadSelection();
    FTextLengthBefore = static_cast<int>(FControl(WM_GETTEXTLENGTH, 0, 0));
    FLineCountBefore = static_cast<int>(FControl(EM_GETLINECOUNT, 0, 0));
    FBeforeOnUnshapedLine = CaretStaysOnUnshapedLine(FSelectionBefore, FTextLengthBefore);
    if (kind == TKind::Vertical && !GetCaretPos(&FCaretBefore)) FCaretBefore = POINT{};
    // The control scrolls back only from a view scrolled sideways.
    const bool retargetsMouse = Msg == WM_LBUTTONDOWN || Msg == WM_MOUSEMOVE;
    const bool mayGoUnseen = kind == TKind::Typing || kind == TKind::Key ||
                             kind == TKind::Vertical || kind == TKind::Mouse || Msg == EM_SETSEL ||
                             Msg == EM_SCROLLCARET;
    // A click that gives the control the focus makes its caret: that is left to be seen.
    FForeseen = mayGoUnseen && FViewBefore.Offset > 0;
    if (retargetsMouse) {
        FForeseen = FForeseen && GetFocus() == Edit &&
                    (FViewBefore.PastReach() || GoesOntoUnshapedLine());
    } else if (kind == TKind::Vertical) {
        FForeseen = FForeseen && (FBeforeOnUnshapedLine || GoesOntoUnshapedLine());
    } else {
        FForeseen = FForeseen && FBeforeOnUnshapedLine;
    }
    // A key goes to the memo's handlers first, which may do anything; the control only
    // after them.
    if (FForeseen && kind != TKind::Key && kind != TKind::Vertical) ControlBegins();
    return true;
}

void TUnshapedCaret::ControlBegins() {
    if (!FActive || !FForeseen || FUnseen) return;
    BeginUnseen();
    FControlUnseen = true;
}

// What waits to be painted is painted first: showing the window again leaves its frame to
// be drawn anew, which EndUnseen takes back.
void TUnshapedCaret::BeginUnseen() {
    if (FUnseen) return;
    UpdateWindow(FEdit);
    FScreen = ReadView();
    if (!FCaretHidden) FCaretHidden = HideCaret(FEdit) != FALSE;
    SetWindowLongW(FEdit, GWL_STYLE, GetWindowLongW(FEdit, GWL_STYLE) & ~WS_VISIBLE);
    FUnseen = true;
}

void TUnshapedCaret::ScrollTo(int Target) {
    FView.ScrollTo(FEdit, Target, FLayout.AveCharWidth(), FControl);
}

// As the control does for a caret out of view, its scroll rounded to whole characters.
int TUnshapedCaret::Follow(int From, int X) const {
    const RECT format = FLayout.FormatRect();
    const int width = format.right - format.left;
    const int step = std::max(1, FLayout.AveCharWidth());
    const int x = format.left - From + X;
    int shift = 0;
    if (x < format.left) shift = x - format.left - width / 3 / step * step;
    if (x > format.right) shift = x - format.left - 2 * width / 3 / step * step;
    return std::max(0, From + shift);
}

bool TUnshapedCaret::Retarget(int& Caret, int& Anchor) {
    const RECT format = FLayout.FormatRect();
    const int lineLeftBefore = format.left - FViewBefore.Offset;
    const TSelection selection = ReadSelection();
    int target = Caret;
    bool extends = !selection.Empty();
    if (FMsg == WM_LBUTTONDOWN || FMsg == WM_MOUSEMOVE) {
        // The control takes the point inside the formatting rectangle, on the view it had.
        if (FLayout.LineHeight() <= 0) return false;
        const int x = std::clamp<int>(GET_X_LPARAM(FL), format.left, format.right - 1);
        const int y = std::clamp<int>(GET_Y_LPARAM(FL), format.top, format.bottom - 1);
        const auto spot =
            FLayout.LineNumbered(FViewBefore.FirstLine + (y - format.top) / FLayout.LineHeight());
        // Past the control's reach it places the caret on no line where it is drawn.
        if (!spot || (!spot->Unshaped && !FViewBefore.PastReach())) return false;
        target = spot->Start + FLayout.ColumnAt(*spot, x - lineLeftBefore);
        extends = FMsg == WM_MOUSEMOVE || (FW & MK_SHIFT);
    } else if (FKind == TKind::Vertical) {
        // Straight above or below the caret as it stood, from a line or to a line the
        // control cannot shape.
        const auto spot = FLayout.LineHolding(Caret);
        if (!spot || (!spot->Unshaped && !FBeforeOnUnshapedLine)) return false;
        const int before = FBeforeOnUnshapedLine ? FPlacedIndex : CaretOf(FSelectionBefore);
        if (FControl(EM_LINEFROMCHAR, static_cast<WPARAM>(before), 0) ==
            FControl(EM_LINEFROMCHAR, static_cast<WPARAM>(Caret), 0)) {
            return false;
        }
        target = spot->Start + FLayout.ColumnAt(*spot, FCaretBefore.x - lineLeftBefore);
    } else {
        return false;
    }
    const int anchor = extends ? Anchor : target;
    if (target == Caret && anchor == Anchor) return false;
    Caret = target;
    Anchor = anchor;
    return true;
}

void TUnshapedCaret::After(TTextAccess Access) {
    if (!FActive) return;
    if (!FUnseen) FScreen = ReadView();
    const TSelection selection = ReadSelection();
    int caret = CaretOf(selection);
    int anchor = caret == static_cast<int>(selection.Start) ? static_cast<int>(selection.End)
                                                            : static_cast<int>(selection.Start);
    bool placed = false;
    bool onUnshapedLine = false;
    POINT at{};
    int rowTop = -1;
    // The control puts its caret at the line's start on such a line, its x in 16 bits.
    POINT now{};
    RECT format{};
    FControl(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto low = [](int X) { return static_cast<std::uint16_t>(X); };
    const bool suspect = FUnseen || FBeforeOnUnshapedLine ||
                         (GetCaretPos(&now) &&
                          low(now.x) == low(format.left - TViewPastReach::ControlOffset(FEdit)));
    if (suspect && GetFocus() == FEdit) {
        FLayout.Begin(FEdit, 0, Access);
        if (FLayout.Measures() && Retarget(caret, anchor)) {
            BeginUnseen();
            ScrollTo(FViewBefore.Offset);
            FControl(EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
            FLayout.End();
            FLayout.Begin(FEdit, 0, Access);
        }
        const auto spot = FLayout.LineHolding(caret);
        // Leaving such a line for one the control shapes, far along: the control takes the
        // caret's x in 16 bits and may leave the caret out of view.
        const bool leaving =
            spot && !spot->Unshaped && FBeforeOnUnshapedLine && FKind != TKind::PlaceOnly;
        if (spot && (spot->Unshaped || leaving)) {
            const int x = FLayout.ColumnX(*spot, caret - spot->Start);
            const int from = spot->Unshaped ? FViewBefore.Offset : Offset();
            int target = FKind == TKind::PlaceOnly ? Offset() : Follow(from, x);
            // On a line it shapes the control places its caret itself, by its own scroll:
            // the view stays within the control's reach there.
            if (!spot->Unshaped) target = std::min(target, TViewPastReach::Reach(FEdit));
            if (target != Offset()) {
                BeginUnseen();
                ScrollTo(target);
                placed = true;
            }
            placed = placed || spot->Unshaped;
            at = POINT{FLayout.FormatRect().left - Offset() + x, spot->Y};
            rowTop = spot->Y;
            onUnshapedLine = spot->Unshaped;
        }
    }
    FOnUnshapedLine = onUnshapedLine;
    FPlacedIndex = caret;
    FPlacedTextLength = static_cast<int>(FControl(WM_GETTEXTLENGTH, 0, 0));
    FAnchor = anchor;
    EndUnseen(rowTop);
    FLayout.End();
    if (placed) SetCaretPos(at.x, at.y);
    if (FCaretHidden) ShowCaret(FEdit);
    FCaretHidden = false;
    FActive = false;
}

void TUnshapedCaret::EndUnseen(int CaretRowTop) {
    FForeseen = false;
    if (!FUnseen) return;
    SetWindowLongW(FEdit, GWL_STYLE, GetWindowLongW(FEdit, GWL_STYLE) | WS_VISIBLE);
    FUnseen = false;
    const bool controlUnseen = std::exchange(FControlUnseen, false);
    const TView now = ReadView();
    // A scroll bar the control set unseen is set again from what the screen shows, so that
    // it draws itself as when the control sets it.
    const std::pair<int, const SCROLLINFO*> bars[] = {{SB_HORZ, &now.Horizontal},
                                                      {SB_VERT, &now.Vertical}};
    for (const auto& [bar, info] : bars) {
        const SCROLLINFO& shown = bar == SB_HORZ ? FScreen.Horizontal : FScreen.Vertical;
        if (SameBar(shown, *info)) continue;
        SCROLLINFO set = shown;
        set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        SetScrollInfo(FEdit, bar, &set, FALSE);
        set = *info;
        set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        SetScrollInfo(FEdit, bar, &set, TRUE);
    }
    const bool invalidated = InvalidateChanges(now, controlUnseen, CaretRowTop);
    // Of the frame that the window shown again would draw, only the scroll bars changed,
    // and they are drawn. Its drawing is taken back with a part of the client area made
    // valid: none when a part waits to be painted, else a pixel made invalid for it.
    RECT pixel{0, 0, invalidated ? 0 : 1, invalidated ? 0 : 1};
    if (!invalidated) InvalidateRect(FEdit, &pixel, FALSE);
    RedrawWindow(FEdit, &pixel, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
}

// The lines the control would have drawn again, had it been seen: all when the view
// moved, the changed line from margin to margin, and those whose selection changed.
bool TUnshapedCaret::InvalidateChanges(const TView& Now, bool ControlUnseen, int CaretRowTop) {
    RECT client{};
    GetClientRect(FEdit, &client);
    if (Now.Offset != FScreen.Offset || Now.FirstLine != FScreen.FirstLine) {
        InvalidateRect(FEdit, &client, FALSE);
        return true;
    }
    bool invalidated = false;
    if (ControlUnseen) {
        const int length = static_cast<int>(FControl(WM_GETTEXTLENGTH, 0, 0));
        const int lines = static_cast<int>(FControl(EM_GETLINECOUNT, 0, 0));
        if (length != FTextLengthBefore || lines != FLineCountBefore) {
            if (lines != FLineCountBefore || !FSelectionBefore.Empty() || CaretRowTop < 0 ||
                FLayout.LineHeight() <= 0) {
                InvalidateRect(FEdit, &client, FALSE);
                return true;
            }
            const RECT row{client.left, CaretRowTop, client.right,
                           CaretRowTop + FLayout.LineHeight()};
            InvalidateRect(FEdit, &row, FALSE);
            invalidated = true;
        }
    }
    const TSelection selection = ReadSelection();
    if (selection != FSelectionBefore && (!selection.Empty() || !FSelectionBefore.Empty())) {
        invalidated |=
            InvalidateRows(static_cast<int>(std::min(selection.Start, FSelectionBefore.Start)),
                           static_cast<int>(std::max(selection.End, FSelectionBefore.End)));
    }
    return invalidated;
}

bool TUnshapedCaret::InvalidateRows(int FromIndex, int ToIndex) const {
    RECT client{};
    GetClientRect(FEdit, &client);
    RECT format{};
    FControl(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int height = FLayout.LineHeight();
    const int first = static_cast<int>(FControl(EM_GETFIRSTVISIBLELINE, 0, 0));
    const auto lineOf = [this](int Index) {
        return static_cast<int>(FControl(EM_LINEFROMCHAR, static_cast<WPARAM>(Index), 0));
    };
    RECT rows = client;
    if (height > 0) {
        rows.top = format.top + (lineOf(FromIndex) - first) * height;
        rows.bottom = format.top + (lineOf(ToIndex) - first + 1) * height;
    }
    if (!IntersectRect(&rows, &rows, &client)) return false;
    InvalidateRect(FEdit, &rows, FALSE);
    return true;
}

void TUnshapedCaret::Abandon() {
    if (!IsWindow(FEdit)) FUnseen = FCaretHidden = false;
    if (FUnseen) {
        SetWindowLongW(FEdit, GWL_STYLE, GetWindowLongW(FEdit, GWL_STYLE) | WS_VISIBLE);
        RedrawWindow(FEdit, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
    if (FCaretHidden) ShowCaret(FEdit);
    FUnseen = FControlUnseen = FCaretHidden = FForeseen = FActive = false;
    FOnUnshapedLine = false;
    FLayout.End();
}
