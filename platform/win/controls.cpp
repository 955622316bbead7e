#include "platform/win/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/sysutils.h"
#include "platform/win/application.h"
#include "platform/win/control_hints.h"
#include "platform/win/graphic_control.h"
#include "platform/win/os_error.h"
#include "platform/win/screen.h"

namespace {

// A window class of the layer: its own, or a superclass of a system class registered once.
// Its windows have one pointer more in their extra bytes than the class it stands on, and
// that last pointer holds the window's control. Only windows of these classes are ever
// read as controls; user data and properties are left to others.
struct TLayerClass {
    std::wstring SystemName;  // empty for the layer's own class
    std::wstring Name;
    ATOM Atom = 0;
    // The procedure of the class underneath; it does the system control's real work whenever
    // DefaultHandler is called.
    WNDPROC DefWndProc = nullptr;
    int ControlSlot = 0;  // offset of the control's pointer in the window's extra bytes
};

// Kept for the program's life; a deque keeps each in its place as others are added.
std::deque<TLayerClass>& LayerClasses() {
    static std::deque<TLayerClass> classes;
    return classes;
}

const TLayerClass* LayerClassOf(HWND Window) {
    // The atom identifies the class without fetching and comparing its name for every message.
    const ATOM atom = static_cast<ATOM>(GetClassLongW(Window, GCW_ATOM));
    for (const TLayerClass& layerClass : LayerClasses()) {
        if (layerClass.Atom == atom) return &layerClass;
    }
    return nullptr;
}

// The class for a system class (nullptr: the layer's own), registered on first use with
// Proc as its procedure; nullptr when the system class does not exist.
const TLayerClass* LayerClass(const wchar_t* SystemName, WNDPROC Proc) {
    const std::wstring system = SystemName ? SystemName : L"";
    for (const TLayerClass& layerClass : LayerClasses()) {
        // Class names ignore case, so "edit" and "EDIT" share one entry. The layer's own class is
        // found by its empty name.
        if (lstrcmpiW(layerClass.SystemName.c_str(), system.c_str()) == 0) return &layerClass;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (SystemName) {
        // On failure the last error stays for CreateWnd, which raises it.
        if (!GetClassInfoExW(nullptr, SystemName, &wc)) return nullptr;
        wc.style &= ~CS_GLOBALCLASS;
    } else {
        // Without CS_DBLCLKS the window would get no double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    }
    TLayerClass entry;
    entry.SystemName = system;
    entry.Name = L"Velmora" + (SystemName ? system : std::wstring(L"Control"));
    entry.DefWndProc = wc.lpfnWndProc;
    // Read before the extra bytes grow: a class with 8 of its own gets its slot at offset 8 and,
    // in a 64-bit program, 16 bytes in all. The bytes below the slot belong to the system class.
    entry.ControlSlot = wc.cbWndExtra;
    wc.cbWndExtra += sizeof(LONG_PTR);
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = entry.Name.c_str();
    entry.Atom = RegisterClassExW(&wc);
    if (!entry.Atom) return nullptr;
    return &LayerClasses().emplace_back(std::move(entry));
}

// The control whose window CreateWindowExW is making on this thread. A window is bound to
// a control only when its creation parameter is this control, so a window of a layer's
// class made by anyone else stays without one.
thread_local TWinControl* gCreating = nullptr;

// Looks at the window's own style bits only; a hidden or disabled parent is dealt with by
// CollectTabStops, which does not descend into it.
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
        // Current is listed even if it is no tab stop, so that FindNextControl knows where to go
        // on from. A control comes before its children, and siblings come in the order of
        // Controls.
        if (control == Current || tabStop) TabStops.push_back(control);
        if (TakesInput(window)) CollectTabStops(*control, Current, TabStops);
    }
}

}  // namespace

TShiftState KeyboardShiftState() {
    TShiftState s = 0;
    // A negative state means the key is down, as of the message now being handled.
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

TShiftState MouseShiftState(WPARAM Flags) {
    TShiftState s = 0;
    if (Flags & MK_SHIFT) s |= ssShift;
    if (Flags & MK_CONTROL) s |= ssCtrl;
    // The flags of a mouse message do not include Alt, so it is asked of the keyboard.
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (Flags & MK_LBUTTON) s |= ssLeft;
    if (Flags & MK_RBUTTON) s |= ssRight;
    if (Flags & MK_MBUTTON) s |= ssMiddle;
    return s;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // A change made directly to the font ends its following of the parent's; one that comes from
    // TakeParentFont does not. Either way FontChanged runs.
    FFont.OnChange = [this] {
        if (!FTakingParentFont) FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* Value) {
    if (Value == FParent) return;
    // The old parent is left first, so that it drops its references to the control. The font can
    // be taken only once FParent is the new one.
    if (FParent) FParent->RemoveControl(this);
    FParent = Value;
    if (FParent) {
        FParent->InsertControl(this);
        if (FParentFont) TakeParentFont();
    }
}

void TControl::TakeParentFont() {
    if (!FParent) return;
    // Tells the OnChange handler that the parent is the source; otherwise this assignment would
    // switch FParentFont off.
    FTakingParentFont = true;
    FFont.Assign(FParent->Font());
    FTakingParentFont = false;
}

void TControl::SetParentFont(bool Value) {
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
    // A control without a window draws on its parent, so its bounds are already in the parent's
    // client coordinates.
    const RECT bounds{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
    InvalidateRect(FParent->Handle(), &bounds, TRUE);
}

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

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children still alive here lose their parent but are not deleted; with FParent null, their
    // destructors will not call back into this one.
    for (TControl* child : FControls)
        child->FParent = nullptr;
    FControls.clear();
    // Messages sent during this call reach TWinControl's own methods, not overrides, as the
    // derived parts are already gone. Child windows are destroyed too, and their controls forget
    // their handles.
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
    // Null for a window of the layer's class that was never bound to a control, or no longer is.
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Window, layerClass->ControlSlot));
}

HWND TWinControl::Handle() {
    // Any call may create the window, and with it the parent's. Code that only wants to know about
    // an existing window tests FHandle or HandleAllocated.
    if (!FHandle) CreateWnd();
    return FHandle;
}

LRESULT TWinControl::Perform(UINT Msg, WPARAM W, LPARAM L) {
    return SendMessageW(Handle(), Msg, W, L);
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Assigned, not added to: overrides call this first and then put in their own bits.
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (FVisible) Params.Style |= WS_VISIBLE;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // May create the parent's window, whose CreateWnd goes on to create its children.
    Params.WndParent = FParent ? FParent->Handle() : nullptr;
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
    const TLayerClass* layerClass = LayerClass(params.WindowClass, StdWndProc);
    if (!layerClass) RaiseLastOSError();
    // Set before CreateWindowExW, because messages sent during creation already reach
    // DefaultHandler.
    FDefWndProc = layerClass->DefWndProc;
    // For a child window this argument is its id, for others a menu handle.
    HMENU id = child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(FControlID)) : nullptr;
    // Creating a window can lead to creating another on the way, so the previous value is kept and
    // put back.
    TWinControl* const outer = gCreating;
    gCreating = this;
    // A window refused by its own WM_NCCREATE or WM_CREATE leaves the error code alone.
    SetLastError(ERROR_SUCCESS);
    HWND window = CreateWindowExW(params.ExStyle, layerClass->Name.c_str(), params.Caption.c_str(),
                                  params.Style, params.X, params.Y, params.Width, params.Height,
                                  params.WndParent, id, GetModuleHandleW(nullptr), this);
    gCreating = outer;
    if (!window) RaiseLastOSError();
    // Sent before HandleCreated, so that overrides can adjust what the font has set, such as the
    // item height of a combo.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    HandleCreated();
    // Children that already have a window are left alone. Graphic controls never get one, so their
    // hints are entered in this window's tooltip instead.
    for (TControl* child : FControls) {
        if (auto* win = dynamic_cast<TWinControl*>(child); win && !win->FHandle) win->CreateWnd();
        if (auto* graphic = dynamic_cast<TGraphicControl*>(child)) SyncHint(*graphic);
    }
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    // By the time this returns, WM_DESTROY has let overrides save their state and WM_NCDESTROY has
    // cleared FHandle, here and in the children whose windows went along. CreateWnd then makes
    // them all again.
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
        // Emptied at once, so that a window made while this one is still being created cannot be
        // bound to the same control.
        control = std::exchange(gCreating, nullptr);
        SetWindowLongPtrW(Window, layerClass->ControlSlot, reinterpret_cast<LONG_PTR>(control));
        // CreateWindowExW has not returned yet, but handlers of the creation messages already need
        // the handle; without it, Handle would start a second window.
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
    // The last message of a window. The control is released only after WndProc, whose default
    // handling still needs FHandle.
    if (Msg == WM_NCDESTROY) WindowDestroyed(Window);
    return result;
}

void TWinControl::WindowDestroyed(HWND Window) {
    // The slot is emptied first, so that neither FindControl nor StdWndProc reaches the control
    // through the old window.
    if (const TLayerClass* layerClass = LayerClassOf(Window)) {
        SetWindowLongPtrW(Window, layerClass->ControlSlot, 0);
    }
    // Guards a newer window: the end of an old one must not wipe the handle of its successor.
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

// The colours apply behind the text and the brush to the rest. The brush stays the control's own,
// as Windows does not delete the one returned.
HBRUSH TWinControl::CtlColor(HDC DC) {
    SetTextColor(DC, ColorToRGB(Font().Color()));
    SetBkColor(DC, ColorToRGB(FColor));
    FBrush.SetColor(FColor);
    return FBrush.Handle();
}

LRESULT TWinControl::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_COMMAND:
            if (TWinControl* child = DescendantWithWindow(reinterpret_cast<HWND>(L));
                child && child->CommandNotify(HIWORD(W))) {
                return 0;
            }
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            if (TWinControl* child = DescendantWithWindow(reinterpret_cast<HWND>(L))) {
                return reinterpret_cast<LRESULT>(child->CtlColor(reinterpret_cast<HDC>(W)));
            }
            break;
        case WM_NOTIFY: {
            NMHDR& header = *reinterpret_cast<NMHDR*>(L);
            LRESULT result = 0;
            if (TWinControl* child = DescendantWithWindow(header.hwndFrom);
                child && child->NotifyMessage(header, result)) {
                return result;
            }
            break;
        }
        case WM_DRAWITEM: {
            DRAWITEMSTRUCT& item = *reinterpret_cast<DRAWITEMSTRUCT*>(L);
            if (TWinControl* child =
                    item.CtlType == ODT_MENU ? nullptr : DescendantWithWindow(item.hwndItem);
                child && child->DrawItem(item)) {
                return TRUE;
            }
            break;
        }
        case WM_MEASUREITEM: {
            MEASUREITEMSTRUCT& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(L);
            if (TWinControl* child =
                    item.CtlType == ODT_MENU ? nullptr : ChildWithID(static_cast<WORD>(item.CtlID));
                child && child->MeasureItem(item)) {
                return TRUE;
            }
            break;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (TWinControl* child = L ? DescendantWithWindow(reinterpret_cast<HWND>(L)) : nullptr;
                child && child->ScrollNotify(Msg, LOWORD(W), static_cast<short>(HIWORD(W)))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            WORD key = static_cast<WORD>(W);
            KeyDown(key, KeyboardShiftState());
            if (key == 0) return 0;
            return DefaultHandler(Msg, key, L);
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            WORD key = static_cast<WORD>(W);
            KeyUp(key, KeyboardShiftState());
            if (key == 0) return 0;
            return DefaultHandler(Msg, key, L);
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: {
            if (FHints) FHints->Relay(Msg, W, L);
            if (RouteMouse(Msg, W, L)) return 0;
            const LRESULT result = DefaultHandler(Msg, W, L);
            const TMouseButton button = Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK ? mbLeft
                                        : Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONDBLCLK
                                            ? mbRight
                                            : mbMiddle;
            const bool twice =
                Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
            if (twice && button == mbLeft) DblClick();
            MouseDown(button, MouseShiftState(W) | (twice ? TShiftState{ssDouble} : TShiftState{0}),
                      GET_X_LPARAM(L), GET_Y_LPARAM(L));
            return result;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            if (FHints) FHints->Relay(Msg, W, L);
            if (RouteMouse(Msg, W, L)) return 0;
            const LRESULT result = DefaultHandler(Msg, W, L);
            const TMouseButton button = Msg == WM_LBUTTONUP   ? mbLeft
                                        : Msg == WM_RBUTTONUP ? mbRight
                                                              : mbMiddle;
            MouseUp(button, MouseShiftState(W), GET_X_LPARAM(L), GET_Y_LPARAM(L));
            return result;
        }
        case WM_MOUSEMOVE: {
            if (FHints) FHints->Relay(Msg, W, L);
            TrackHover(GET_X_LPARAM(L), GET_Y_LPARAM(L));
            if (RouteMouse(Msg, W, L)) return 0;
            const LRESULT result = DefaultHandler(Msg, W, L);
            MouseMove(MouseShiftState(W), GET_X_LPARAM(L), GET_Y_LPARAM(L));
            return result;
        }
        case WM_MOUSELEAVE:
            SetHoverControl(nullptr);
            break;
        case WM_SETFOCUS:
            if (FParent) FParent->ControlFocused(*this);
            break;
        // Whoever takes the capture (the control holding the mouse itself, to start the
        // system's move loop), the control lets go of the mouse.
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(L) != FHandle && FCaptureControl) {
                std::exchange(FCaptureControl, nullptr)->CaptureLost();
            }
            break;
        case WM_SETCURSOR:
            if (LOWORD(L) == HTCLIENT && reinterpret_cast<HWND>(W) == FHandle && FCursor != 0) {
                if (HCURSOR cursor = Screen().Cursor(FCursor)) {
                    ::SetCursor(cursor);
                    return TRUE;
                }
            }
            break;
        case WM_WINDOWPOSCHANGED: {
            const LRESULT result = DefaultHandler(Msg, W, L);
            UpdateBounds();
            return result;
        }
        default:
            break;
    }
    return DefaultHandler(Msg, W, L);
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
        // The assignment triggers the child's own FontChanged, so a new font travels down through
        // all levels that follow their parent.
        if (child->ParentFont()) child->TakeParentFont();
    }
}

void TWinControl::InsertControl(TControl* Control) {
    // The id is chosen before the control joins the list, so its id from a former parent does not
    // count.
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
    // The walk starts at the parent, so this window's own control does not count as its
    // descendant.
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
    // Ids 1, 2 and 5 give 6. Gaps are filled only once 65535 is in use; the search would then give
    // 3. The result is 0 when every id is taken.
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
    // Drops every reference this window holds to the control: capture, hover, tooltip tool and
    // list entry. FParent of the control is left to the caller.
    if (Control == FCaptureControl) SetCaptureControl(nullptr);
    if (Control == FHoverControl) FHoverControl = nullptr;
    // The control's address is the tool's id, and the empty text removes the tool.
    if (FHints) FHints->SetTool(reinterpret_cast<UINT_PTR>(Control), RECT{}, L"");
    std::erase(FControls, Control);
}

void TWinControl::SetParent(TWinControl* Value) {
    // Goes first because it chooses the id for the new parent, which an existing window is then
    // given.
    TControl::SetParent(Value);
    if (FHandle) {
        SetWindowLongPtrW(FHandle, GWLP_ID, FControlID);
        ::SetParent(FHandle, Value ? Value->Handle() : nullptr);
    } else if (Value && Value->HandleAllocated()) {
        // If the parent has no window yet, this one is created together with the parent's.
        CreateWnd();
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The resulting WM_WINDOWPOSCHANGED runs UpdateBounds, so the fields end up with the size the
    // window really took.
    if (FHandle) MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight, TRUE);
}

void TWinControl::UpdateBounds() {
    RECT r;
    if (!FHandle || !GetWindowRect(FHandle, &r)) return;
    if (HWND parent = GetAncestor(FHandle, GA_PARENT);
        parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    // Only stores the values; the virtual SetBounds would move the window again.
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

TRect TWinControl::ClientRect() {
    // Without a window the full size stands in, as there are no borders to subtract yet.
    RECT r{0, 0, FWidth, FHeight};
    if (FHandle) GetClientRect(FHandle, &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}

void TWinControl::SetFocus() {
    ::SetFocus(Handle());
}

bool TWinControl::Focused() {
    return FHandle && GetFocus() == FHandle;
}

std::wstring TWinControl::Caption() const {
    return FCaption;
}

void TWinControl::SetCaption(const std::wstring& Value) {
    // Stored in any case, because CreateParams takes the caption for a new window from here.
    FCaption = Value;
    if (FHandle) SetWindowTextW(FHandle, Value.c_str());
}

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool GoForward) {
    std::vector<TWinControl*> tabStops;
    CollectTabStops(*this, Current, tabStops);
    const auto at = std::find(tabStops.begin(), tabStops.end(), Current);
    // A Current that is null or lies outside this control starts the search at the first stop, or
    // at the last when going back.
    if (at == tabStops.end()) {
        if (tabStops.empty()) return nullptr;
        return GoForward ? tabStops.front() : tabStops.back();
    }
    // The one entry is Current itself, so there is nowhere to go.
    if (tabStops.size() < 2) return nullptr;
    const std::size_t count = tabStops.size();
    const std::size_t index = static_cast<std::size_t>(at - tabStops.begin());
    // Wraps at both ends. Going back adds count - 1, because the index is unsigned: from 0 of 3,
    // (0 + 2) % 3 is 2, the last one.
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
    // Paints at once, but only if part of the window is invalid.
    if (FHandle) UpdateWindow(FHandle);
}
