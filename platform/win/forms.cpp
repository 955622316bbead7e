#include "platform/win/forms.h"

#include "platform/win/application.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FColor = clBtnFace;
    FLeft = CW_USEDEFAULT;
    FTop = CW_USEDEFAULT;
    FWidth = 320;
    FHeight = 240;
    Handle();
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
    Params.Style = WindowStyle();
    Params.ExStyle = WindowExStyle();
    Params.WndParent = nullptr;
}

// The window keeps its place and outer size; the client area follows the new frame.
void TForm::ApplyStyle() {
    if (!HandleAllocated()) return;
    HWND window = Handle();
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(WindowStyle()));
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(WindowExStyle()));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    ApplyStyle();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    ApplyStyle();
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    RECT r{0, 0, AWidth, AHeight};
    AdjustWindowRectEx(&r, WindowStyle(), FALSE, WindowExStyle());
    const int left = FLeft == CW_USEDEFAULT ? 0 : FLeft;
    const int top = FTop == CW_USEDEFAULT ? 0 : FTop;
    SetBounds(left, top, r.right - r.left, r.bottom - r.top);
    if (FPosition == poScreenCenter) CenterOnScreen();
}

int TForm::ClientWidth() {
    return ClientRect().Width();
}
int TForm::ClientHeight() {
    return ClientRect().Height();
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

void TForm::Show() {
    if (!FShownOnce && FPosition == poScreenCenter) CenterOnScreen();
    FShownOnce = true;
    SetVisible(true);
    HWND window = Handle();
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
}

void TForm::Close() {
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

void TForm::EndReading() {
    for (TComponent* component : Components())
        component->ClearState(csLoading | csReading);
    ClearState(csReading | csLoading);
}

void TForm::PaintBackground(HDC DC) {
    RECT r;
    GetClientRect(Handle(), &r);
    TBrush brush;
    brush.SetColor(FColor);
    FillRect(DC, &r, brush.Handle());
}

LRESULT TForm::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_ERASEBKGND:
            PaintBackground(reinterpret_cast<HDC>(W));
            return 1;
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return TWinControl::WndProc(Msg, W, L);
    }
}
