#include "platform/win/forms.h"

#include <algorithm>

#include "platform/win/application.h"
#include "platform/win/find_dialog.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FColor = clBtnFace;
    FLeft = CW_USEDEFAULT;
    FTop = CW_USEDEFAULT;
    FWidth = 320;
    FHeight = 240;
}

TForm::~TForm() = default;

DWORD TForm::WindowStyle() const {
    DWORD style = WS_CLIPCHILDREN;
    switch (FBorderStyle) {
        case bsNone:
            style |= WS_POPUP;
            break;
        case bsSingle:
        case bsToolWindow:
            style |= WS_CAPTION | WS_BORDER;
            break;
        case bsSizeable:
        case bsSizeToolWin:
            style |= WS_CAPTION | WS_THICKFRAME;
            break;
        case bsDialog:
            style |= WS_CAPTION | DS_MODALFRAME;
            break;
    }
    if (FBorderStyle != bsNone && (FBorderIcons & biSystemMenu)) {
        style |= WS_SYSMENU;
        if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow &&
            FBorderStyle != bsSizeToolWin) {
            if (FBorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
            if (FBorderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
        }
    }
    if (FVisible) style |= WS_VISIBLE;
    return style;
}

DWORD TForm::WindowExStyle() const {
    DWORD ex = WS_EX_APPWINDOW;
    if (FBorderStyle == bsDialog) ex |= WS_EX_DLGMODALFRAME;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) ex |= WS_EX_TOOLWINDOW;
    return ex;
}

void TForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.ProgramIcon = true;
    Params.Style = WindowStyle();
    Params.ExStyle = WindowExStyle();
    Params.WndParent = nullptr;
}

// The frame as the window would be made now, derived forms' styles included.
void TForm::FrameStyles(DWORD& Style, DWORD& ExStyle) {
    TCreateParams params;
    CreateParams(params);
    Style = params.Style;
    ExStyle = params.ExStyle;
}

TRect TForm::FrameInsets() {
    DWORD style, exStyle;
    FrameStyles(style, exStyle);
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return TRect{-r.left, -r.top, r.right, r.bottom};
}

// The frame changes in place, as on a window made anew with it but keeping the controls
// on it: the window's top-left and its client size stay, and a window region goes, as a
// new window would have none (a region cut for the old frame would cut the new one).
void TForm::ApplyStyle() {
    if (!HandleAllocated()) return;
    HWND window = Handle();
    RECT frame;
    GetClientRect(window, &frame);
    DWORD style, exStyle;
    FrameStyles(style, exStyle);
    const DWORD visible = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE;
    SetWindowRgn(window, nullptr, FALSE);
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>((style & ~WS_VISIBLE) | visible));
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The client area is painted anew, not copied: what a region hid was never painted,
    // and under Wine the copy then leaves a strip of wrong pixels beside the region.
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    const TRect before = FrameInsets();
    FBorderStyle = Value;
    FrameChanged(before);
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    const TRect before = FrameInsets();
    FBorderIcons = Value;
    FrameChanged(before);
}

// A form whose window is not made yet keeps its client size too: its size takes the new
// frame in place of the old one around the same client area.
void TForm::FrameChanged(const TRect& Before) {
    if (HandleAllocated()) {
        ApplyStyle();
        return;
    }
    const TRect after = FrameInsets();
    FWidth += (after.Left + after.Right) - (Before.Left + Before.Right);
    FHeight += (after.Top + after.Bottom) - (Before.Top + Before.Bottom);
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    const TRect frame = FrameInsets();
    const int left = FLeft == CW_USEDEFAULT ? 0 : FLeft;
    const int top = FTop == CW_USEDEFAULT ? 0 : FTop;
    SetBounds(left, top, AWidth + frame.Left + frame.Right, AHeight + frame.Top + frame.Bottom);
    if (FPosition == poScreenCenter) CenterOnScreen();
}

// Without a window, the client area is what the frame would leave of the form's size.
int TForm::ClientWidth() {
    if (HandleAllocated()) return ClientRect().Width();
    const TRect frame = FrameInsets();
    return std::max(0, FWidth - frame.Left - frame.Right);
}
int TForm::ClientHeight() {
    if (HandleAllocated()) return ClientRect().Height();
    const TRect frame = FrameInsets();
    return std::max(0, FHeight - frame.Top - frame.Bottom);
}

void TForm::SetPosition(TPosition Value) {
    FPosition = Value;
    if (Value == poScreenCenter) CenterOnScreen();
}

void TForm::CenterOnScreen() {
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    SetBounds((screenW - FWidth) / 2, (screenH - FHeight) / 2, FWidth, FHeight);
}

// A form shown before the application's main form is up comes up without being activated,
// and the main form then comes up in front of it and active: no form is activated and left
// again on the way (under Wine each activation moves the X focus and the focus of the
// form's controls). It still comes up at once, before the main form, as a window manager
// gives the focus and the front to the window that came up last. A form shown once the
// main form is up comes to the front, active.
void TForm::Show() {
    if (!FShownOnce && FPosition == poScreenCenter) CenterOnScreen();
    FShownOnce = true;
    const TForm* const mainForm = Application ? Application->MainForm() : nullptr;
    const bool wasShown = HandleAllocated() && IsWindowVisible(Handle());
    if (mainForm && mainForm != this && !mainForm->Visible()) {
        HWND window = HandleNeeded();
        TControl::SetVisible(true);
        if (!wasShown) {
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        return;
    }
    SetVisible(true);
    HWND window = HandleNeeded();
    // Showing a hidden window has put it on top already.
    if (wasShown) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (!CloseQuery()) return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

void TForm::DoCreate() {
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

void TForm::BeginReading() {
    SetState(csReading | csLoading);
}

namespace {

// The windows of the windowed controls on Parent that have none yet, each made with those
// on it.
void MakeMissingWindows(const TWinControl& Parent) {
    for (TControl* child : Parent.Controls()) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (!windowed) continue;
        if (windowed->HandleAllocated()) {
            MakeMissingWindows(*windowed);
        } else {
            windowed->HandleNeeded();
        }
    }
}

}  // namespace

// The controls put on a form with a window while it was read have none yet.
void TForm::EndReading() {
    for (TComponent* component : Components())
        component->ClearState(csLoading | csReading);
    ClearState(csReading | csLoading);
    if (HandleAllocated()) MakeMissingWindows(*this);
}

TWinControl* TForm::ActiveControl() {
    if (!FActiveWindow || !HandleAllocated() || !IsChild(Handle(), FActiveWindow)) return nullptr;
    return FindControl(FActiveWindow);
}

void TForm::ControlFocused(TWinControl& Control) {
    FActiveWindow = Control.Handle();
}

void TForm::RememberFocus() {
    for (HWND focus = GetFocus(); focus && focus != Handle(); focus = GetParent(focus)) {
        if (FindControl(focus) && IsChild(Handle(), focus)) {
            FActiveWindow = focus;
            return;
        }
    }
}

bool TForm::RestoreFocus() {
    TWinControl* control = ActiveControl();
    if (!control || !IsWindowVisible(control->Handle()) || !IsWindowEnabled(control->Handle()))
        control = FindNextControl(nullptr, true);
    if (!control) return false;
    ::SetFocus(control->Handle());
    return GetFocus() != nullptr;
}

// The paint draws the whole face with the controls on it, so there is nothing to erase.
LRESULT TForm::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == TFindDialog::Message()) {
        TFindDialog::Notify(L);
        return 0;
    }
    switch (Msg) {
        case WM_ACTIVATE:
            return WMActivate(TMessage{Msg, W, L, 0}, LOWORD(W), HIWORD(W) != 0);
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return WMPaint();
        case WM_CLOSE:
            return WMClose();
        case WM_QUERYENDSESSION:
            return WMQueryEndSession();
        default:
            return TWinControl::WndProc(Msg, W, L);
    }
}

// The system would give an activated form the focus itself, where typing goes nowhere:
// it goes back to the control that had it, as a dialog does.
LRESULT TForm::WMActivate(const TMessage& Message, WORD State, bool Minimized) {
    if (State == WA_INACTIVE) {
        RememberFocus();
    } else if (!Minimized && RestoreFocus()) {
        return 0;
    }
    return TWinControl::WndProc(Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TForm::WMPaint() {
    PaintWithControls();
    return 0;
}

LRESULT TForm::WMClose() {
    Close();
    return 0;
}

// The session is ending: a form that must not close yet says so.
LRESULT TForm::WMQueryEndSession() {
    return CloseQuery() ? TRUE : FALSE;
}
