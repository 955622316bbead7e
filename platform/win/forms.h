// Forms: the program's top-level windows.
#pragma once

#include "platform/win/win_control.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIconFlag : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

enum TPosition { poDesigned, poScreenCenter };

// A form's window is made when first needed (shown, its handle asked for, a control on
// it making its own window), so that a derived form's CreateParams shapes it.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::wstring ClassName() const override { return L"TForm"; }
    // Width and Height are the window's outer size; the client size is what the frame
    // leaves inside it, also before the window is made.
    void SetClientSize(int AWidth, int AHeight);
    int ClientWidth();
    int ClientHeight();
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    // On a form with a window, the frame changes in place: the window and the controls on
    // it stay, so do its top-left corner and its client size, and its window region goes.
    // The same for the border icons.
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    // poScreenCenter centres the form now and whenever it is first shown.
    void SetPosition(TPosition Value);

    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnCloseQuery first; then the main form ends the application and any other form
    // is hidden.
    void Close();
    // Whether the form may close: OnCloseQuery's answer, yes without one.
    bool CloseQuery();

    // Runs OnCreate; an exception from it is shown in the error box and creation goes on.
    void DoCreate();
    // While the layout is built, the form and every component it makes are loading: a
    // windowed control put on a window meanwhile gets its own at EndReading (or when it is
    // first needed), made once with the layout's bounds and styles.
    void BeginReading();
    void EndReading();

    // The control that has the focus while the form is active, and gets it back when the
    // form is activated again; nullptr before any has had it.
    TWinControl* ActiveControl();

    TNotifyEvent OnCreate;
    // Asked before the form closes, by whatever means; CanClose false keeps it open.
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  protected:
    // The window shows the program's icon (the executable's first icon, 1) in its caption
    // and the taskbar.
    void CreateParams(TCreateParams& Params) override;
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    void ControlFocused(TWinControl& Control) override;

  private:
    DWORD WindowStyle() const;
    DWORD WindowExStyle() const;
    void FrameStyles(DWORD& Style, DWORD& ExStyle);
    // The frame's width on each side of the client area.
    TRect FrameInsets();
    void ApplyStyle();
    void FrameChanged(const TRect& Before);
    void CenterOnScreen();
    // The focus as the form is left: a control the system made inside one of ours (the
    // edit of a combo box) counts as that one of ours.
    void RememberFocus();
    // Gives the focus to the active control, or to the first in tab order when there is
    // none that can take it; false when no control on the form can.
    bool RestoreFocus();

    // The handlers of WndProc; Message is the message as it came, for passing it on.
    LRESULT WMActivate(const TMessage& Message, WORD State, bool Minimized);
    LRESULT WMPaint();
    LRESULT WMClose();
    LRESULT WMQueryEndSession();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = poDesigned;
    bool FShownOnce = false;
    // The active control's window: a control freed with its window is no longer found.
    HWND FActiveWindow = nullptr;
};
