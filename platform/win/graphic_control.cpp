/*
 * Gives controls without a window their painting and mouse input through the window of their
 * parent. A paint runs from PaintWithControls through PaintFace and PaintControls to PaintOn,
 * which lends the control's canvas a DC for the length of Paint. A mouse message enters at
 * RouteMouse, which picks the control holding the mouse or the topmost one under the point, and
 * MouseMessage turns it into Press, Release or MouseMove. The parent keeps who holds the mouse and
 * who is hovered; the control keeps only FClicked, a left press still waiting for its release.
 */
#include "platform/win/graphic_control.h"

#include <windowsx.h>

#include <utility>

#include "platform/win/control_hints.h"

namespace {

TMouseButton ButtonOf(UINT Msg) {
    switch (Msg) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

bool IsDoubleClick(UINT Msg) {
    return Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
}

// The press a double click stands for: WM_xBUTTONDOWN comes three before WM_xBUTTONDBLCLK.
UINT PressOf(UINT DoubleClick) {
    // The difference is 2 for each button: WM_RBUTTONDBLCLK (0x0206) becomes WM_RBUTTONDOWN
    // (0x0204).
    return DoubleClick - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
}

// The right and bottom edges are outside: Left 10 and Width 5 cover 10 to 14, and a control of
// zero size contains no point.
bool Contains(const TControl& Control, int X, int Y) {
    return X >= Control.Left() && Y >= Control.Top() && X < Control.Left() + Control.Width() &&
           Y < Control.Top() + Control.Height();
}

// Unbinds a canvas from a DC it was lent for one paint.
class TLentDC {
  public:
    TLentDC(TCanvas& Canvas, HDC DC) : FCanvas(Canvas) { FCanvas.SetHandle(DC); }
    // Runs also when Paint throws, so the canvas never keeps a DC past the paint it was lent for.
    ~TLentDC() { FCanvas.SetHandle(nullptr); }
    TLentDC(const TLentDC&) = delete;
    TLentDC& operator=(const TLentDC&) = delete;

  private:
    TCanvas& FCanvas;
};

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

// The parent repaints where the control was.
TGraphicControl::~TGraphicControl() {
    Invalidate();
}

void TGraphicControl::SetParent(TWinControl* Value) {
    if (Value == FParent) return;
    // Marks the area in the old parent; the call after the change marks it in the new one.
    Invalidate();
    TControl::SetParent(Value);
    Invalidate();
    HintChanged();
}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // The old bounds must be marked before they are overwritten, the new ones after; with one call
    // alone a move would leave the old image or miss the new place.
    Invalidate();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
    HintChanged();
}

void TGraphicControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    TControl::SetVisible(Value);
    Invalidate();
    HintChanged();
}

void TGraphicControl::HintChanged() {
    // SyncHint reads bounds, visibility and text back from the control, so this has to be called
    // after the change, not before.
    if (FParent) FParent->SyncHint(*this);
}

void TGraphicControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    TControl::SetEnabled(Value);
    Invalidate();
}

bool TGraphicControl::MouseCapture() const {
    return FParent && FParent->FCaptureControl == this;
}

void TGraphicControl::SetMouseCapture(bool Value) {
    // A control that doesn't hold the mouse returns here when asked to let go, so it can't take
    // the hold from a sibling.
    if (!FParent || Value == MouseCapture()) return;
    FParent->SetCaptureControl(Value ? this : nullptr);
}

void TGraphicControl::PaintOn(HDC DC) {
    const TLentDC lent(FCanvas, DC);
    Paint();
}

void TGraphicControl::MouseMessage(TMessage& Message) {
    // The macros keep the sign: with the mouse held, a point left of the control is -3, where
    // LOWORD would give 65533.
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    const TShiftState shift = MouseShiftState(Message.WParam);
    switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            Press(ButtonOf(Message.Msg), shift, x, y, IsDoubleClick(Message.Msg));
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            Release(ButtonOf(Message.Msg), Message.WParam, shift, x, y);
            break;
        case WM_MOUSEMOVE:
            MouseMove(shift, x, y);
            break;
        default:
            break;
    }
}

// As the class library does, only a left double click is a double click event, and it
// clicks no more at its release.
void TGraphicControl::Press(TMouseButton Button, TShiftState Shift, int X, int Y, bool Twice) {
    // The capture and FClicked are set before MouseDown runs, so a handler that loses the capture
    // can still have the pending click cancelled by CaptureLost.
    if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
    if (Button == mbLeft && (FControlStyle & csClickEvents)) {
        if (Twice) {
            DblClick();
        } else {
            FClicked = true;
        }
    }
    MouseDown(Button, Shift | (Twice ? TShiftState{ssDouble} : TShiftState{0}), X, Y);
}

void TGraphicControl::Release(TMouseButton Button, WPARAM Keys, TShiftState Shift, int X, int Y) {
    // Keys no longer includes the button just released. With left and right down, releasing left
    // leaves MK_RBUTTON set and the mouse stays held until the right one goes up too.
    if (!(Keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) SetMouseCapture(false);
    // The exchange comes before the bounds test, so a release outside also uses up the press. A
    // right release stops at the first test and leaves a pending left press alone.
    if (Button == mbLeft && std::exchange(FClicked, false) && X >= 0 && Y >= 0 && X < FWidth &&
        Y < FHeight) {
        Click();
    }
    MouseUp(Button, Shift, X, Y);
}

void TWinControl::PaintFace(HDC DC) {
    RECT client;
    GetClientRect(FHandle, &client);
    TBrush face;
    face.SetColor(FColor);
    FillRect(DC, &client, face.Handle());
}

void TWinControl::PaintWithControls() {
    const TPaintDC paint(FHandle);
    const RECT& update = paint.Rect();
    RECT client;
    GetClientRect(FHandle, &client);
    // The buffer is asked for at client size, so drawing uses the same coordinates with or without
    // it; when there is none, painting goes straight to the window.
    HDC buffer = FBackBuffer.Prepare(paint.Get(), client.right, client.bottom);
    HDC target = buffer ? buffer : paint.Get();
    {
        // Limits the clip to this block, so it is undone before the finished area is copied to the
        // window in one step.
        const TSavedDC saved(target);
        IntersectClipRect(target, update.left, update.top, update.right, update.bottom);
        PaintFace(target);
        PaintControls(target, update);
    }
    if (buffer) {
        BitBlt(paint.Get(), update.left, update.top, update.right - update.left,
               update.bottom - update.top, buffer, update.left, update.top, SRCCOPY);
    }
}

void TWinControl::PaintControls(HDC DC, const RECT& Update) {
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        auto* control = dynamic_cast<TGraphicControl*>(FControls[i]);
        if (!control || !control->Visible()) continue;
        const RECT bounds{control->Left(), control->Top(), control->Left() + control->Width(),
                          control->Top() + control->Height()};
        RECT shown;
        // IntersectRect also fails for an empty rectangle, so a control without width or height is
        // not painted.
        if (!IntersectRect(&shown, &bounds, &Update)) continue;
        const TSavedDC saved(DC);
        // The clip must be set before the origin moves, since both use logical coordinates: for a
        // control at Left 30, clipping after the shift would start at 60 in the parent.
        IntersectClipRect(DC, bounds.left, bounds.top, bounds.right, bounds.bottom);
        OffsetViewportOrgEx(DC, bounds.left, bounds.top, nullptr);
        control->PaintOn(DC);
    }
}

TGraphicControl* TWinControl::GraphicControlAt(int X, int Y) const {
    // Walks against the painting order, so of overlapping controls the one drawn last gets the
    // mouse. Disabled and hidden ones are passed over and the control beneath can answer.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        auto* control = dynamic_cast<TGraphicControl*>(*it);
        if (control && control->Visible() && control->Enabled() && Contains(*control, X, Y)) {
            return control;
        }
    }
    return nullptr;
}

bool TWinControl::RouteMouse(UINT Msg, WPARAM W, LPARAM L) {
    const int x = GET_X_LPARAM(L);
    const int y = GET_Y_LPARAM(L);
    // A control holding the mouse gets the message wherever the pointer is.
    TGraphicControl* control = FCaptureControl ? FCaptureControl : GraphicControlAt(x, y);
    if (!control) return false;
    const UINT msg =
        IsDoubleClick(Msg) && !(control->ControlStyle() & csDoubleClicks) ? PressOf(Msg) : Msg;
    // Turns the point into control coordinates: 110 over a control at Left 100 becomes 10. A
    // negative result such as -5 is packed as 0xFFFB and read back as -5 by GET_X_LPARAM.
    TMessage message{msg, W, MAKELPARAM(x - control->Left(), y - control->Top()), 0};
    control->MouseMessage(message);
    return true;
}

void TWinControl::TrackHover(int X, int Y) {
    TGraphicControl* under = GraphicControlAt(X, Y);
    if (under == FHoverControl) return;
    SetHoverControl(under);
    if (under && FHandle) {
        // WM_MOUSELEAVE comes when the pointer leaves the window.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FHandle, 0};
        // Windows drops the request once it has sent WM_MOUSELEAVE, so it is made again for each
        // newly hovered control.
        TrackMouseEvent(&track);
    }
}

void TWinControl::SetHoverControl(TGraphicControl* Control) {
    if (Control == FHoverControl) return;
    // FHoverControl already names the new control when the handlers run, and the old control hears
    // MouseLeave before the new one hears MouseEnter.
    if (TGraphicControl* left = std::exchange(FHoverControl, Control)) left->MouseLeave();
    if (Control) Control->MouseEnter();
}

void TWinControl::SyncHint(TGraphicControl& Control) {
    if (!FHandle) return;  // made with the window
    const bool shows = Control.ShowHint() && !Control.Hint().empty() && Control.Visible();
    // Without a hint to show, no TControlHints is made; one that exists must still hear that a
    // hint went away.
    if (!shows && !FHints) return;
    if (!FHints) FHints = std::make_unique<TControlHints>(FHandle);
    const RECT bounds{Control.Left(), Control.Top(), Control.Left() + Control.Width(),
                      Control.Top() + Control.Height()};
    // The control's address is the tool's id, so later calls for the same control address the same
    // tool.
    FHints->SetTool(reinterpret_cast<UINT_PTR>(&Control), bounds, shows ? Control.Hint() : L"");
}

void TWinControl::SetCaptureControl(TGraphicControl* Control) {
    if (!FHandle) return;
    if (Control) {
        // Passing the hold between controls of one window needs no new SetCapture, only a new
        // FCaptureControl.
        if (GetCapture() != FHandle) SetCapture(FHandle);
        FCaptureControl = Control;
    } else {
        // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that
        // message should find no control holding the mouse.
        FCaptureControl = nullptr;
        if (GetCapture() == FHandle) ReleaseCapture();
    }
}
