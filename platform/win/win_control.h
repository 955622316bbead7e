// A windowed control, tied to its window: the window is made when the control has a
// parent window (or HandleNeeded asks for it), and messages reach the control's WndProc,
// which hands each to one handler with its parameters unpacked. It paints the controls
// without a window that lie on it and passes them the mouse.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/control.h"
#include "platform/win/paint_buffer.h"

class TGraphicControl;
class TControlHints;

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    std::wstring ClassName() const override { return L"TWinControl"; }
    // The window; nullptr while the control has none.
    HWND Handle() const { return FHandle; }
    // The window, made now (with its parent's, when that has none yet) if there is none.
    HWND HandleNeeded();
    bool HandleAllocated() const { return FHandle != nullptr; }
    LRESULT Perform(UINT Msg, WPARAM W, LPARAM L);
    void SetParent(TWinControl* Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetColor(TColor Value) override;
    const std::vector<TControl*>& Controls() const { return FControls; }
    TRect ClientRect() const;
    void SetFocus();
    bool Focused() const;
    std::wstring Caption() const;
    void SetCaption(const std::wstring& Value);
    void Invalidate() override;
    void Update();
    // The control after Current in this control's tab order (before it, unless GoForward),
    // going round: depth first through the controls in the order they were put on their
    // parents, taking only shown, enabled windows with WS_TABSTOP. nullptr when there is
    // no other.
    TWinControl* FindNextControl(TWinControl* Current, bool GoForward);
    // Gives that control the focus; false when there is none.
    bool SelectNext(TWinControl* Current, bool GoForward);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // The control whose window this is: only windows of the layer's own classes, made by
    // the layer in this process, have one; nullptr for every other window.
    static TWinControl* FindControl(HWND Window);

  protected:
    struct TCreateParams {
        // A system class (EDIT), which the layer superclasses; else the layer's own class.
        const wchar_t* WindowClass = nullptr;
        // The layer's own class whose windows have the program's icon (see LayerClass).
        bool ProgramIcon = false;
        DWORD Style = 0;
        DWORD ExStyle = 0;
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        HWND WndParent = nullptr;
        std::wstring Caption;
    };
    virtual void CreateParams(TCreateParams& Params);
    // Makes the window, and then the windows of the windowed controls on it. Raises
    // EInvalidOperation for a child window without a parent window, EOSError when the
    // system does not make the window.
    virtual void CreateWnd();
    // Makes the window anew, for styles that take effect only at creation.
    virtual void RecreateWnd();
    // Work that needs the new window: called once it exists.
    virtual void HandleCreated() {}

    // One message, handed to its handler below; what none handles goes to the window's
    // own procedure. The mouse messages over a visible, enabled control without a window
    // (or while one holds the mouse) go to that control's MouseMessage instead.
    virtual LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L);
    LRESULT DefaultHandler(UINT Msg, WPARAM W, LPARAM L);
    LRESULT DefaultHandler(const TMessage& Message) {
        return DefaultHandler(Message.Msg, Message.WParam, Message.LParam);
    }
    // The window's own procedure is at work on a message. A system control may then be
    // between two steps of its own, as when a notification it sends comes back here.
    bool InDefaultHandler() const { return FDefaultHandlerDepth > 0; }

    // Notifications of this control's window reach its parent, which passes them back
    // here; each returns true when handled, else the parent's default handling follows.
    // WM_COMMAND.
    virtual bool CommandNotify(WORD Code) { return (void)Code, false; }
    // WM_NOTIFY; Result is what the parent answers.
    virtual bool NotifyMessage(NMHDR& Header, LRESULT& Result) {
        return (void)Header, (void)Result, false;
    }
    // WM_DRAWITEM of an owner-drawn control (menus stay with the parent).
    virtual bool DrawItem(DRAWITEMSTRUCT& Item) { return (void)Item, false; }
    // WM_MEASUREITEM, found by the control ID (menus stay with the parent).
    virtual bool MeasureItem(MEASUREITEMSTRUCT& Item) { return (void)Item, false; }
    // WM_HSCROLL or WM_VSCROLL (Msg) of a scroll bar or other control, with its scroll
    // code and its position as the message carries it (16 bits, signed).
    virtual bool ScrollNotify(UINT Msg, WORD Code, int Pos) {
        return (void)Msg, (void)Code, (void)Pos, false;
    }
    // The brush for WM_CTLCOLOR*: sets the DC's colours from Color and Font.
    virtual HBRUSH CtlColor(HDC DC);
    // Called before the window handles a key; a Key set to 0 is not handled.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    void FontChanged() override;
    // A windowed control on this one took the focus; the default tells the parent, up to
    // the form, which remembers it.
    virtual void ControlFocused(TWinControl& Control);

    // WM_PAINT of a window that paints itself (forms, panels): PaintFace, then the
    // controls without a window back to front, each clipped to its bounds, all into an
    // off-screen buffer that reaches the screen in one copy.
    void PaintWithControls();
    // The window's own face; the default fills it with Color.
    virtual void PaintFace(HDC DC);

    std::wstring FCaption;

  private:
    friend class TControl;
    friend class TGraphicControl;
    static LRESULT CALLBACK StdWndProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    LRESULT Dispatch(HWND Window, UINT Msg, WPARAM W, LPARAM L);

    // The handlers of WndProc. Message is the message as it came, for passing it on.
    // Notifications of a control on this one go back to that control.
    LRESULT WMCommand(const TMessage& Message, HWND From, WORD Code);
    LRESULT WMCtlColor(const TMessage& Message, HWND From, HDC DC);
    LRESULT WMNotify(const TMessage& Message, NMHDR& Header);
    LRESULT WMDrawItem(const TMessage& Message, DRAWITEMSTRUCT& Item);
    LRESULT WMMeasureItem(const TMessage& Message, MEASUREITEMSTRUCT& Item);
    LRESULT WMScroll(const TMessage& Message, HWND From, WORD Code, int Pos);
    LRESULT WMKeyDown(const TMessage& Message, WORD Key);
    LRESULT WMKeyUp(const TMessage& Message, WORD Key);
    LRESULT WMButtonDown(const TMessage& Message, TMouseButton Button, bool Twice, WPARAM Keys,
                         int X, int Y);
    LRESULT WMButtonUp(const TMessage& Message, TMouseButton Button, WPARAM Keys, int X, int Y);
    LRESULT WMMouseMove(const TMessage& Message, WPARAM Keys, int X, int Y);
    LRESULT WMMouseLeave(const TMessage& Message);
    LRESULT WMSetFocus(const TMessage& Message);
    LRESULT WMCaptureChanged(const TMessage& Message, HWND NewCapture);
    LRESULT WMSetCursor(const TMessage& Message, HWND Over, WORD HitTest);
    LRESULT WMWindowPosChanged(const TMessage& Message);

    void WindowDestroyed(HWND Window);
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void UpdateBounds();
    // The layer's control with that window lying anywhere on this one, and the windowed
    // control on this one with that control ID.
    TWinControl* DescendantWithWindow(HWND Window) const;
    TWinControl* ChildWithID(WORD ID) const;
    // An ID no windowed control on this one has.
    WORD FreeChildID() const;
    void PaintControls(HDC DC, const RECT& Update);
    // The topmost visible, enabled control without a window at a client point.
    TGraphicControl* GraphicControlAt(int X, int Y) const;
    // Passes a mouse message on to the control holding the mouse or under the pointer;
    // false when there is none.
    bool RouteMouse(const TMessage& Message);
    // The control that holds the mouse (nullptr: none); this window has the capture while
    // one does.
    void SetCaptureControl(TGraphicControl* Control);
    // The control without a window under the pointer learns that the pointer came or went.
    void TrackHover(int X, int Y);
    void SetHoverControl(TGraphicControl* Control);
    // Puts a control's hint on this window's tooltips as its settings and place say.
    void SyncHint(TGraphicControl& Control);

    HWND FHandle = nullptr;
    // The ID of a child window, unique among the windows on the same parent.
    WORD FControlID = 0;
    // The procedure of the class the layer's class stands on: EDIT's, or DefWindowProcW.
    WNDPROC FDefWndProc = DefWindowProcW;
    int FDefaultHandlerDepth = 0;
    std::vector<TControl*> FControls;
    TBrush FBrush;
    TGraphicControl* FCaptureControl = nullptr;
    TGraphicControl* FHoverControl = nullptr;
    std::unique_ptr<TControlHints> FHints;
    TPaintBuffer FBackBuffer;
};
