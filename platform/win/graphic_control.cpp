/*
 * Gives a control painting and mouse input through its parent. The parent's DC is lent to the
 * canvas for one paint, and mouse capture is recorded in the parent. Changes of place, parent or
 * visibility invalidate the control and have the parent bring its hint up to date. Mouse messages
 * are split into presses, releases and moves, and FClicked links a press to the release that
 * completes a click.
 */
#include "platform/win/graphic_control.h"

#include <windowsx.h>

#include <utility>

#include "platform/win/win_control.h"

namespace {

// Unbinds a canvas from a DC it was lent for one paint.
class TLentDC {
  public:
    TLentDC(TCanvas& Canvas, HDC DC) : FCanvas(Canvas) { FCanvas.SetHandle(DC); }
    // Runs also when Paint throws, so the canvas never keeps a DC past its paint.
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
    // Invalidated on both sides of the change: first where the control was, then where it is now.
    Invalidate();
    TControl::SetParent(Value);
    Invalidate();
    HintChanged();
}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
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
    // A control without the capture returns here when asked to release it, so it cannot take it
    // from a sibling.
    if (!FParent || Value == MouseCapture()) return;
    FParent->SetCaptureControl(Value ? this : nullptr);
}

void TGraphicControl::PaintOn(HDC DC) {
    const TLentDC lent(FCanvas, DC);
    Paint();
}

void TGraphicControl::MouseMessage(TMessage& Message) {
    // The coordinates are read as signed: during a capture the mouse may be left of or above the
    // control, and -1 must not become 65535.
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
            Press(MouseButtonOf(Message.Msg), shift, x, y, IsDoubleClick(Message.Msg));
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            Release(MouseButtonOf(Message.Msg), Message.WParam, shift, x, y);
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
    // Keys holds the buttons still down, so with left and right pressed, releasing one keeps the
    // capture until the other is up.
    if (!(Keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) SetMouseCapture(false);
    // The exchange comes before the bounds tests, so a left release outside also forgets the
    // press. At a width of 20, X = 19 clicks and X = 20 does not.
    if (Button == mbLeft && std::exchange(FClicked, false) && X >= 0 && Y >= 0 && X < FWidth &&
        Y < FHeight) {
        Click();
    }
    MouseUp(Button, Shift, X, Y);
}
