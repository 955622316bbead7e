// Controls without a window of their own (images, speed buttons): their parent paints
// them in its own paint, back to front, and passes them the mouse messages over them.
#pragma once

#include "platform/win/control.h"

class TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    std::wstring ClassName() const override { return L"TGraphicControl"; }
    void SetParent(TWinControl* Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;

    // The canvas Paint draws on: the parent's paint, its origin at this control's
    // top-left and clipped to its bounds. It has a DC only while Paint runs.
    TCanvas& Canvas() { return FCanvas; }

    // Whether this control holds the mouse: its parent then has the capture and passes it
    // every mouse message.
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // The entry of the mouse messages the parent passes on: WM_LBUTTONDOWN, WM_RBUTTONDOWN
    // and WM_MBUTTONDOWN, their WM_*BUTTONUP and WM_*BUTTONDBLCLK, and WM_MOUSEMOVE, with
    // WParam as Windows gives it and LParam holding the point in this control's
    // coordinates. A double click without csDoubleClicks arrives as a second press.
    //
    // The base handling of a press takes the mouse (csCaptureMouse) and fires MouseDown;
    // that of a double click fires DblClick (csClickEvents), then MouseDown with ssDouble;
    // that of a release lets go of the mouse once no button is down, clicks after a left
    // press released over the control (csClickEvents), then fires MouseUp; that of a move
    // fires MouseMove.
    //
    // A derived control that handles a message calls this first. It may let go of the
    // mouse inside (ReleaseCapture) and even start the system's move loop from there
    // (WM_SYSCOMMAND SC_MOVE | HTCAPTION to its form): losing the capture clears the
    // parent's hold for this control, and no click follows.
    virtual void MouseMessage(TMessage& Message);

  protected:
    // Draws the control on Canvas.
    virtual void Paint() {}
    // The pointer came over the control, or went off it.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    void HintChanged() override;

  private:
    friend class TWinControl;
    void PaintOn(HDC DC);
    void Press(TMouseButton Button, TShiftState Shift, int X, int Y, bool Twice);
    void Release(TMouseButton Button, WPARAM Keys, TShiftState Shift, int X, int Y);
    // The parent lost the capture while this control held the mouse.
    void CaptureLost() { FClicked = false; }

    TCanvas FCanvas;
    bool FClicked = false;
};
