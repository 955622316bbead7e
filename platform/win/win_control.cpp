#include "platform/win/win_control.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "platform/sysutils.h"
#include "platform/win/application.h"
#include "platform/win/control_hints.h"
#include "platform/win/graphic_control.h"
#include "platform/win/layer_class.h"
#include "platform/win/os_error.h"
#include "platform/win/screen.h"

namespace {

// The control whose window CreateWindowExW is making on this thread. A window is bound to
// a control only when its creation parameter is this control, so a window of a layer's
// class made by anyone else stays without one.
thread_local TWinControl* gCreating = nullptr;

bool TakesInput(HWND Window) {
    const LONG style = GetWindowLongW(Window, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The tab stops inside Parent in tab order, with Current among them wherever it is.
void CollectTabStops(const TWinControl& Parent, const TWinControl* Current,
                     std::vector<TWinControl*>& TabStops) {
    for (TControl* child : Parent.Controls()) {
        auto* control = dynamic_cast<TWinControl*>(child);
        if (!control || !control->HandleAllocated()) continue;
        HWND window = control->Handle();
        const bool tabStop = TakesInput(window) && (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP);
        if (control == Current || tabStop) TabStops.push_back(control);
        if (TakesInput(window)) CollectTabStops(*control, Current, TabStops);
    }
}

bool Contains(const TControl& Control, int X, int Y) {
    return X >= Control.Left() && Y >= Control.Top() && X < Control.Left() + Control.Width() &&
           Y < Control.Top() + Control.Height();
}

}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    for (TControl* child : FControls)
        child->FParent = nullptr;
    FControls.clear();
    if (FHandle) DestroyWindow(FHandle);
}

// Class atoms are shared by the session, so a window of another program's copy of the
// layer has the same class: only windows of this process are looked at.
TWinControl* TWinControl::FindControl(HWND Window) {
    DWORD process = 0;
    if (!Window || !GetWindowThreadProcessId(Window, &process) ||
        process != GetCurrentProcessId()) {
        return nullptr;
    }
    const TLayerClass* layerClass = LayerClassOf(Window);
    if (!layerClass) return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Window, layerClass->ControlSlot));
}

HWND TWinControl::HandleNeeded() {
    if (!FHandle) CreateWnd();
    return FHandle;
}

LRESULT TWinControl::Perform(UINT Msg, WPARAM W, LPARAM L) {
    return SendMessageW(HandleNeeded(), Msg, W, L);
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (FVisible) Params.Style |= WS_VISIBLE;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->HandleNeeded() : nullptr;
    Params.Caption = FCaption;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // Asking for the parent's window makes it with its children, this one among them.
    if (FHandle) return;
    const bool child = params.Style & WS_CHILD;
    if (child && !params.WndParent) {
        throw EInvalidOperation(L"Control '" + Name + L"' has no parent window");
    }
    const TLayerClass* layerClass = LayerClass(params.WindowClass, StdWndProc, params.ProgramIcon);
    if (!layerClass) RaiseLastOSError();
    FDefWndProc = layerClass->DefWndProc;
    HMENU id = child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(FControlID)) : nullptr;
    TWinControl* const outer = gCreating;
    gCreating = this;
    // A window refused by its own WM_NCCREATE or WM_CREATE leaves the error code alone.
    SetLastError(ERROR_SUCCESS);
    HWND window = CreateWindowExW(params.ExStyle, layerClass->Name.c_str(), params.Caption.c_str(),
                                  params.Style, params.X, params.Y, params.Width, params.Height,
                                  params.WndParent, id, GetModuleHandleW(nullptr), this);
    gCreating = outer;
    if (!window) RaiseLastOSError();
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    HandleCreated();
    for (TControl* child : FControls) {
        if (auto* win = dynamic_cast<TWinControl*>(child); win && !win->FHandle) win->CreateWnd();
        if (auto* graphic = dynamic_cast<TGraphicControl*>(child)) SyncHint(*graphic);
    }
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    DestroyWindow(FHandle);
    CreateWnd();
}

// The procedure of every window of the layer's classes. The control is bound at
// WM_NCCREATE, so every message of the window but the few before it reaches the control.
LRESULT CALLBACK TWinControl::StdWndProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    const TLayerClass* layerClass = LayerClassOf(Window);
    if (!layerClass) return DefWindowProcW(Window, Msg, W, L);
    auto* control =
        reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Window, layerClass->ControlSlot));
    if (!control && Msg == WM_NCCREATE && gCreating &&
        reinterpret_cast<const CREATESTRUCTW*>(L)->lpCreateParams == gCreating) {
        control = std::exchange(gCreating, nullptr);
        SetWindowLongPtrW(Window, layerClass->ControlSlot, reinterpret_cast<LONG_PTR>(control));
        control->FHandle = Window;
    }
    if (!control) return CallWindowProcW(layerClass->DefWndProc, Window, Msg, W, L);
    return control->Dispatch(Window, Msg, W, L);
}

// Every message from Windows enters here: no exception goes back across.
LRESULT TWinControl::Dispatch(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    LRESULT result = 0;
    try {
        result = WndProc(Msg, W, L);
    } catch (...) {
        // A window left invalid would paint, and throw, again at once and for ever.
        if (Msg == WM_PAINT) ValidateRect(Window, nullptr);
        if (Application) Application->HandleException(this);
    }
    if (Msg == WM_NCDESTROY) WindowDestroyed(Window);
    return result;
}

void TWinControl::WindowDestroyed(HWND Window) {
    if (const TLayerClass* layerClass = LayerClassOf(Window)) {
        SetWindowLongPtrW(Window, layerClass->ControlSlot, 0);
    }
    if (FHandle == Window) {
        FHandle = nullptr;
        FCaptureControl = nullptr;
        FHoverControl = nullptr;
        FHints.reset();  // its tooltip went with the window it belonged to
    }
}

LRESULT TWinControl::DefaultHandler(UINT Msg, WPARAM W, LPARAM L) {
    if (!FHandle) return 0;
    ++FDefaultHandlerDepth;
    const LRESULT result = CallWindowProcW(FDefWndProc, FHandle, Msg, W, L);
    --FDefaultHandlerDepth;
    return result;
}

HBRUSH TWinControl::CtlColor(HDC DC) {
    SetTextColor(DC, ColorToRGB(Font().Color()));
    SetBkColor(DC, ColorToRGB(FColor));
    FBrush.SetColor(FColor);
    return FBrush.Handle();
}

LRESULT TWinControl::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    const TMessage m{Msg, W, L, 0};
    const HWND from = reinterpret_cast<HWND>(L);
    const int x = GET_X_LPARAM(L);
    const int y = GET_Y_LPARAM(L);
    switch (Msg) {
        case WM_COMMAND:
            return WMCommand(m, from, HIWORD(W));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return WMCtlColor(m, from, reinterpret_cast<HDC>(W));
        case WM_NOTIFY:
            return WMNotify(m, *reinterpret_cast<NMHDR*>(L));
        case WM_DRAWITEM:
            return WMDrawItem(m, *reinterpret_cast<DRAWITEMSTRUCT*>(L));
        case WM_MEASUREITEM:
            return WMMeasureItem(m, *reinterpret_cast<MEASUREITEMSTRUCT*>(L));
        case WM_HSCROLL:
        case WM_VSCROLL:
            return WMScroll(m, from, LOWORD(W), static_cast<short>(HIWORD(W)));
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return WMKeyDown(m, static_cast<WORD>(W));
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return WMKeyUp(m, static_cast<WORD>(W));
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return WMButtonDown(m, MouseButtonOf(Msg), IsDoubleClick(Msg), W, x, y);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            return WMButtonUp(m, MouseButtonOf(Msg), W, x, y);
        case WM_MOUSEMOVE:
            return WMMouseMove(m, W, x, y);
        case WM_MOUSELEAVE:
            return WMMouseLeave(m);
        case WM_SETFOCUS:
            return WMSetFocus(m);
        case WM_CAPTURECHANGED:
            return WMCaptureChanged(m, from);
        case WM_SETCURSOR:
            return WMSetCursor(m, reinterpret_cast<HWND>(W), LOWORD(L));
        case WM_WINDOWPOSCHANGED:
            return WMWindowPosChanged(m);
        default:
            return DefaultHandler(m);
    }
}

LRESULT TWinControl::WMCommand(const TMessage& Message, HWND From, WORD Code) {
    if (TWinControl* child = DescendantWithWindow(From); child && child->CommandNotify(Code)) {
        return 0;
    }
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMCtlColor(const TMessage& Message, HWND From, HDC DC) {
    if (TWinControl* child = DescendantWithWindow(From)) {
        return reinterpret_cast<LRESULT>(child->CtlColor(DC));
    }
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMNotify(const TMessage& Message, NMHDR& Header) {
    LRESULT result = 0;
    if (TWinControl* child = DescendantWithWindow(Header.hwndFrom);
        child && child->NotifyMessage(Header, result)) {
        return result;
    }
    return DefaultHandler(Message);
}

// Menus stay with the parent.
LRESULT TWinControl::WMDrawItem(const TMessage& Message, DRAWITEMSTRUCT& Item) {
    if (TWinControl* child =
            Item.CtlType == ODT_MENU ? nullptr : DescendantWithWindow(Item.hwndItem);
        child && child->DrawItem(Item)) {
        return TRUE;
    }
    return DefaultHandler(Message);
}

// The item's control is found by its ID: the message carries no window.
LRESULT TWinControl::WMMeasureItem(const TMessage& Message, MEASUREITEMSTRUCT& Item) {
    if (TWinControl* child =
            Item.CtlType == ODT_MENU ? nullptr : ChildWithID(static_cast<WORD>(Item.CtlID));
        child && child->MeasureItem(Item)) {
        return TRUE;
    }
    return DefaultHandler(Message);
}

// Without a window, the message is this window's own scroll bar's.
LRESULT TWinControl::WMScroll(const TMessage& Message, HWND From, WORD Code, int Pos) {
    if (TWinControl* child = From ? DescendantWithWindow(From) : nullptr;
        child && child->ScrollNotify(Message.Msg, Code, Pos)) {
        return 0;
    }
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMKeyDown(const TMessage& Message, WORD Key) {
    KeyDown(Key, KeyboardShiftState());
    if (Key == 0) return 0;
    return DefaultHandler(Message.Msg, Key, Message.LParam);
}

LRESULT TWinControl::WMKeyUp(const TMessage& Message, WORD Key) {
    KeyUp(Key, KeyboardShiftState());
    if (Key == 0) return 0;
    return DefaultHandler(Message.Msg, Key, Message.LParam);
}

LRESULT TWinControl::WMButtonDown(const TMessage& Message, TMouseButton Button, bool Twice,
                                  WPARAM Keys, int X, int Y) {
    if (FHints) FHints->Relay(Message.Msg, Message.WParam, Message.LParam);
    if (RouteMouse(Message)) return 0;
    const LRESULT result = DefaultHandler(Message);
    if (Twice && Button == mbLeft) DblClick();
    MouseDown(Button, MouseShiftState(Keys) | (Twice ? TShiftState{ssDouble} : TShiftState{0}), X,
              Y);
    return result;
}

LRESULT TWinControl::WMButtonUp(const TMessage& Message, TMouseButton Button, WPARAM Keys, int X,
                                int Y) {
    if (FHints) FHints->Relay(Message.Msg, Message.WParam, Message.LParam);
    if (RouteMouse(Message)) return 0;
    const LRESULT result = DefaultHandler(Message);
    MouseUp(Button, MouseShiftState(Keys), X, Y);
    return result;
}

LRESULT TWinControl::WMMouseMove(const TMessage& Message, WPARAM Keys, int X, int Y) {
    if (FHints) FHints->Relay(Message.Msg, Message.WParam, Message.LParam);
    TrackHover(X, Y);
    if (RouteMouse(Message)) return 0;
    const LRESULT result = DefaultHandler(Message);
    MouseMove(MouseShiftState(Keys), X, Y);
    return result;
}

LRESULT TWinControl::WMMouseLeave(const TMessage& Message) {
    SetHoverControl(nullptr);
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMSetFocus(const TMessage& Message) {
    if (FParent) FParent->ControlFocused(*this);
    return DefaultHandler(Message);
}

// Whoever takes the capture (the control holding the mouse itself, to start the system's
// move loop), the control lets go of the mouse.
LRESULT TWinControl::WMCaptureChanged(const TMessage& Message, HWND NewCapture) {
    if (NewCapture != FHandle && FCaptureControl) {
        std::exchange(FCaptureControl, nullptr)->CaptureLost();
    }
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMSetCursor(const TMessage& Message, HWND Over, WORD HitTest) {
    if (HitTest == HTCLIENT && Over == FHandle && FCursor != 0) {
        if (HCURSOR cursor = Screen().Cursor(FCursor)) {
            ::SetCursor(cursor);
            return TRUE;
        }
    }
    return DefaultHandler(Message);
}

LRESULT TWinControl::WMWindowPosChanged(const TMessage& Message) {
    const LRESULT result = DefaultHandler(Message);
    UpdateBounds();
    return result;
}

void TWinControl::ControlFocused(TWinControl& Control) {
    if (FParent) FParent->ControlFocused(Control);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::FontChanged() {
    if (FHandle) {
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
    }
    for (TControl* child : FControls) {
        if (child->ParentFont()) child->TakeParentFont();
    }
}

void TWinControl::InsertControl(TControl* Control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(Control)) windowed->FControlID = FreeChildID();
    FControls.push_back(Control);
}

// Only the layer's own windows are looked at: a child made by others, or by the system
// for a control (a tree view's tooltip), has no control.
// A control tells the window it was made on, which is not always its parent's today (an
// edit control keeps notifying the parent it had when it was made): a control anywhere
// on this one counts.
TWinControl* TWinControl::DescendantWithWindow(HWND Window) const {
    TWinControl* child = FindControl(Window);
    for (const TWinControl* above = child ? child->FParent : nullptr; above;
         above = above->FParent) {
        if (above == this) return child;
    }
    return nullptr;
}

TWinControl* TWinControl::ChildWithID(WORD ID) const {
    for (TControl* control : FControls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(control);
            windowed && windowed->FControlID == ID) {
            return windowed;
        }
    }
    return nullptr;
}

WORD TWinControl::FreeChildID() const {
    int highest = 0;
    for (TControl* control : FControls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            highest = std::max<int>(highest, windowed->FControlID);
        }
    }
    if (highest < 0xFFFF) return static_cast<WORD>(highest + 1);
    for (int id = 1; id <= 0xFFFF; ++id) {
        if (!ChildWithID(static_cast<WORD>(id))) return static_cast<WORD>(id);
    }
    return 0;
}

void TWinControl::RemoveControl(TControl* Control) {
    if (Control == FCaptureControl) SetCaptureControl(nullptr);
    if (Control == FHoverControl) FHoverControl = nullptr;
    if (FHints) FHints->SetTool(reinterpret_cast<UINT_PTR>(Control), RECT{}, L"");
    std::erase(FControls, Control);
}

void TWinControl::SetParent(TWinControl* Value) {
    TControl::SetParent(Value);
    if (FHandle) {
        SetWindowLongPtrW(FHandle, GWLP_ID, FControlID);
        ::SetParent(FHandle, Value ? Value->HandleNeeded() : nullptr);
    } else if (Value && Value->HandleAllocated() && !InState(csLoading)) {
        // While its form's layout is read the window waits for the form's EndReading, to
        // be made once, with the bounds and styles the layout gives it.
        CreateWnd();
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FHandle) MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight, TRUE);
}

void TWinControl::UpdateBounds() {
    RECT r;
    if (!FHandle || !GetWindowRect(FHandle, &r)) return;
    if (HWND parent = GetAncestor(FHandle, GA_PARENT);
        parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    TControl::SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::SetVisible(bool Value) {
    TControl::SetVisible(Value);
    if (FHandle) ShowWindow(FHandle, Value ? SW_SHOW : SW_HIDE);
}

void TWinControl::SetEnabled(bool Value) {
    TControl::SetEnabled(Value);
    if (FHandle) EnableWindow(FHandle, Value);
}

void TWinControl::SetColor(TColor Value) {
    TControl::SetColor(Value);
    Invalidate();
}

TRect TWinControl::ClientRect() const {
    RECT r{0, 0, FWidth, FHeight};
    if (FHandle) GetClientRect(FHandle, &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}

void TWinControl::SetFocus() {
    ::SetFocus(HandleNeeded());
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

std::wstring TWinControl::Caption() const {
    return FCaption;
}

void TWinControl::SetCaption(const std::wstring& Value) {
    FCaption = Value;
    if (FHandle) SetWindowTextW(FHandle, Value.c_str());
}

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool GoForward) {
    std::vector<TWinControl*> tabStops;
    CollectTabStops(*this, Current, tabStops);
    const auto at = std::find(tabStops.begin(), tabStops.end(), Current);
    if (at == tabStops.end()) {
        if (tabStops.empty()) return nullptr;
        return GoForward ? tabStops.front() : tabStops.back();
    }
    if (tabStops.size() < 2) return nullptr;
    const std::size_t count = tabStops.size();
    const std::size_t index = static_cast<std::size_t>(at - tabStops.begin());
    return tabStops[(index + (GoForward ? 1 : count - 1)) % count];
}

bool TWinControl::SelectNext(TWinControl* Current, bool GoForward) {
    TWinControl* next = FindNextControl(Current, GoForward);
    if (!next) return false;
    next->SetFocus();
    return true;
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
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
    HDC buffer = FBackBuffer.Prepare(paint.Get(), client.right, client.bottom);
    HDC target = buffer ? buffer : paint.Get();
    {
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
        if (!IntersectRect(&shown, &bounds, &Update)) continue;
        const TSavedDC saved(DC);
        IntersectClipRect(DC, bounds.left, bounds.top, bounds.right, bounds.bottom);
        OffsetViewportOrgEx(DC, bounds.left, bounds.top, nullptr);
        control->PaintOn(DC);
    }
}

TGraphicControl* TWinControl::GraphicControlAt(int X, int Y) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        auto* control = dynamic_cast<TGraphicControl*>(*it);
        if (control && control->Visible() && control->Enabled() && Contains(*control, X, Y)) {
            return control;
        }
    }
    return nullptr;
}

bool TWinControl::RouteMouse(const TMessage& Message) {
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    TGraphicControl* control = FCaptureControl ? FCaptureControl : GraphicControlAt(x, y);
    if (!control) return false;
    const UINT msg = IsDoubleClick(Message.Msg) && !(control->ControlStyle() & csDoubleClicks)
                         ? PressOf(Message.Msg)
                         : Message.Msg;
    TMessage message{msg, Message.WParam, MAKELPARAM(x - control->Left(), y - control->Top()), 0};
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
        TrackMouseEvent(&track);
    }
}

void TWinControl::SetHoverControl(TGraphicControl* Control) {
    if (Control == FHoverControl) return;
    if (TGraphicControl* left = std::exchange(FHoverControl, Control)) left->MouseLeave();
    if (Control) Control->MouseEnter();
}

void TWinControl::SyncHint(TGraphicControl& Control) {
    if (!FHandle) return;  // made with the window
    const bool shows = Control.ShowHint() && !Control.Hint().empty() && Control.Visible();
    if (!shows && !FHints) return;
    if (!FHints) FHints = std::make_unique<TControlHints>(FHandle);
    const RECT bounds{Control.Left(), Control.Top(), Control.Left() + Control.Width(),
                      Control.Top() + Control.Height()};
    FHints->SetTool(reinterpret_cast<UINT_PTR>(&Control), bounds, shows ? Control.Hint() : L"");
}

void TWinControl::SetCaptureControl(TGraphicControl* Control) {
    if (!FHandle) return;
    if (Control) {
        if (GetCapture() != FHandle) SetCapture(FHandle);
        FCaptureControl = Control;
    } else {
        FCaptureControl = nullptr;
        if (GetCapture() == FHandle) ReleaseCapture();
    }
}
