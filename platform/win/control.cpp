/*
 * Holds what all controls share, with or without a window of their own: parent, font, hint, bounds
 * and mouse events. Setters store the value and, for the font and hint, call a hook that derived
 * classes can act on. The free functions at the top turn Windows key states and mouse messages
 * into the shift states and buttons the events carry.
 */
#include "platform/win/control.h"

#include "platform/win/win_control.h"

TShiftState KeyboardShiftState() {
    TShiftState s = 0;
    // GetKeyState is negative while the key is down.
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

TShiftState MouseShiftState(WPARAM Flags) {
    TShiftState s = 0;
    if (Flags & MK_SHIFT) s |= ssShift;
    if (Flags & MK_CONTROL) s |= ssCtrl;
    // A mouse message's flags carry Shift and Ctrl but not Alt, so Alt is asked for separately.
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (Flags & MK_LBUTTON) s |= ssLeft;
    if (Flags & MK_RBUTTON) s |= ssRight;
    if (Flags & MK_MBUTTON) s |= ssMiddle;
    return s;
}

TMouseButton MouseButtonOf(UINT Msg) {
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

// WM_xBUTTONDOWN comes three before WM_xBUTTONDBLCLK.
UINT PressOf(UINT DoubleClick) {
    // Expects a message IsDoubleClick accepts. The distance is the same for each button:
    // WM_RBUTTONDBLCLK (0x206) gives WM_RBUTTONDOWN (0x204).
    return DoubleClick - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    FFont.OnChange = [this] {
        // A font changed by anyone but TakeParentFont ends the following of the parent's font.
        if (!FTakingParentFont) FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // Otherwise the parent would keep a pointer to a control that is gone.
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* Value) {
    if (Value == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    // Set before InsertControl, so the control already knows its parent there; the font is taken
    // last.
    FParent = Value;
    if (FParent) {
        FParent->InsertControl(this);
        if (FParentFont) TakeParentFont();
    }
}

void TControl::TakeParentFont() {
    if (!FParent) return;
    // Without the flag, the change made by Assign would clear FParentFont and the control would
    // stop following its parent.
    FTakingParentFont = true;
    FFont.Assign(FParent->Font());
    FTakingParentFont = false;
}

void TControl::SetParentFont(bool Value) {
    // Turning it off keeps the current font.
    FParentFont = Value;
    if (Value) TakeParentFont();
}

void TControl::SetHint(const std::wstring& Value) {
    if (Value == FHint) return;
    FHint = Value;
    HintChanged();
}

void TControl::SetShowHint(bool Value) {
    if (Value == FShowHint) return;
    FShowHint = Value;
    HintChanged();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

void TControl::Invalidate() {
    if (!FParent || !FParent->HandleAllocated()) return;
    // The area is in the parent's client coordinates: left 10 and width 50 give a right edge of
    // 60. Until the parent has a window there is nothing to repaint.
    const RECT bounds{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
    InvalidateRect(FParent->Handle(), &bounds, TRUE);
}

// Only stores the value, as SetEnabled and SetColor below do; nothing is redrawn here.
void TControl::SetVisible(bool Value) {
    FVisible = Value;
}
void TControl::SetEnabled(bool Value) {
    FEnabled = Value;
}
void TControl::SetColor(TColor Value) {
    FColor = Value;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
