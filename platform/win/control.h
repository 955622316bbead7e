// A control: a rectangle on its parent with a font, a colour, a hint and mouse events.
// Windowed controls (win_control.h) and controls without a window (graphic_control.h)
// stand on it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/graphics_types.h"
#include "platform/win/graphics.h"

class TWinControl;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

// How a control takes the mouse; the controls without a window follow these flags.
enum TControlStyleFlag : unsigned {
    csCaptureMouse = 1,  // a press keeps the mouse until the last button is released
    csClickEvents = 2,   // a left press released over the control clicks it
    csDoubleClicks = 4,  // a double click is one; without, it is a second press
    csReplicatable = 8,  // may be drawn elsewhere as a copy of itself; only recorded
};
using TControlStyle = unsigned;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A window message as a handler gets it; Result is the answer.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// The shift state of a key message, read from the keyboard.
TShiftState KeyboardShiftState();
// The shift state of a mouse message's wParam.
TShiftState MouseShiftState(WPARAM Flags);
// The button of a WM_xBUTTONDOWN, WM_xBUTTONUP or WM_xBUTTONDBLCLK.
TMouseButton MouseButtonOf(UINT Msg);
bool IsDoubleClick(UINT Msg);
// The press a double click stands for.
UINT PressOf(UINT DoubleClick);

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    std::wstring ClassName() const override { return L"TControl"; }
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* Value);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    int Cursor() const { return FCursor; }
    void SetCursor(int Value) { FCursor = Value; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    // Repaints the control: its rectangle in its parent's window.
    virtual void Invalidate();
    // The text of the tooltip that a resting pointer shows over the control, when
    // ShowHint; so far only for controls without a window.
    const std::wstring& Hint() const { return FHint; }
    void SetHint(const std::wstring& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

  protected:
    virtual void FontChanged() {}
    virtual void HintChanged() {}
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentFont = true;
    int FCursor = 0;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    std::wstring FHint;
    bool FShowHint = false;

  private:
    friend class TWinControl;
    void TakeParentFont();

    TFont FFont;
    bool FTakingParentFont = false;
};
