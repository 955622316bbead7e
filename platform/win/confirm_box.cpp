/*
 * Builds a dialog template in memory, runs it as a modal dialog and turns the id it ends with into
 * a TConfirmAnswer. ShowConfirmBox adds the icon, the text and two buttons with empty rectangles
 * and hands text and owner over as the creation parameter. BoxProc receives them at WM_INITDIALOG,
 * fills the icon and text and calls Layout, which measures the text and then places every part and
 * the box itself. The template and the TBoxData are locals of ShowConfirmBox, which suffices
 * because the dialog call does not return while the box is up.
 */
#include "platform/win/confirm_box.h"

#include <algorithm>
#include <vector>

#include "platform/win/application.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

namespace {

constexpr int kIconId = 100;
constexpr int kTextId = 101;
// Predefined codes of the system's classes; in a dialog item, 0xFFFF followed by such a code takes
// the place of a class name.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

// A dialog template laid out as DialogBoxIndirect reads it. The words live in memory from
// operator new, aligned for any type, and every item is padded to a DWORD boundary.
class TDialogTemplate {
  public:
    // The fields must come in exactly this order. Point size and font are read only when Style has
    // DS_SETFONT, so the caller has to include it.
    TDialogTemplate(DWORD Style, const wchar_t* Title, WORD PointSize, const wchar_t* Font) {
        PutDword(Style);
        PutDword(0);
        // Two DWORDs make four words, so the item count lies at index 4. An index stays good when
        // the vector grows, which a pointer would not.
        FCountAt = FWords.size();
        FWords.push_back(0);
        for (int i = 0; i < 4; ++i)
            FWords.push_back(0);  // x, y, cx, cy: the dialog sizes itself to its text
        FWords.push_back(0);      // no menu
        FWords.push_back(0);      // the standard dialog class
        PutString(Title);
        FWords.push_back(PointSize);
        PutString(Font);
    }

    void AddItem(DWORD Style, WORD Class, WORD Id, const wchar_t* Text) {
        // Two words make a DWORD, so an odd number of words gets one more: 17 become 18. Without
        // it the dialog manager would read the item from the wrong place.
        if (FWords.size() % 2) FWords.push_back(0);
        PutDword(Style | WS_CHILD | WS_VISIBLE);
        PutDword(0);
        for (int i = 0; i < 4; ++i)
            FWords.push_back(0);
        FWords.push_back(Id);
        FWords.push_back(0xFFFF);
        FWords.push_back(Class);
        PutString(Text);
        FWords.push_back(0);  // no creation data
        ++FWords[FCountAt];
    }

    // The pointer holds only until the next AddItem, which may move the words.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FWords.data()); }

  private:
    void PutDword(DWORD Value) {
        // Low word first, as a DWORD lies in memory on Windows.
        FWords.push_back(LOWORD(Value));
        FWords.push_back(HIWORD(Value));
    }
    void PutString(const wchar_t* Text) {
        for (; *Text; ++Text)
            FWords.push_back(static_cast<WORD>(*Text));
        FWords.push_back(0);
    }

    std::vector<WORD> FWords;
    std::size_t FCountAt = 0;
};

struct TBoxData {
    const std::wstring* Text;
    HWND Owner;
};

// Converts dialog units to pixels: the width comes back in right, the height in bottom. They scale
// differently with the font: at base units of 6 by 13, 8 by 8 units become 12 by 13 pixels.
RECT DialogUnits(HWND Dialog, int Width, int Height) {
    RECT r{0, 0, Width, Height};
    MapDialogRect(Dialog, &r);
    return r;
}

void Place(HWND Dialog, int Id, int X, int Y, int Width, int Height) {
    SetWindowPos(GetDlgItem(Dialog, Id), nullptr, X, Y, Width, Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the box out around its text, measured in the dialog's font, and centres it on its
// owner (on the screen without one), inside the work area.
void Layout(HWND Dialog, const TBoxData& Data) {
    const RECT margin = DialogUnits(Dialog, 8, 8);
    const RECT button = DialogUnits(Dialog, 50, 14);
    const RECT gap = DialogUnits(Dialog, 4, 4);
    const int buttonWidth = button.right;
    const int buttonHeight = button.bottom;
    const int iconSize = GetSystemMetrics(SM_CXICON);

    const HMONITOR monitor =
        MonitorFromWindow(Data.Owner ? Data.Owner : Dialog, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{sizeof info, {}, {}, 0};
    GetMonitorInfoW(monitor, &info);
    const RECT work = info.rcWork;

    // Half the work area is the widest a line may get before it wraps; DrawTextW then sets right
    // and bottom to what the text needs.
    RECT text{0, 0, (work.right - work.left) / 2, 0};
    {
        TWindowDC dc(Dialog);
        // The text must be measured in the font the static control will draw with, or the box
        // would not fit it.
        TSelectObject font(dc.Get(),
                           reinterpret_cast<HGDIOBJ>(SendMessageW(Dialog, WM_GETFONT, 0, 0)));
        // DT_NOPREFIX matches the control's SS_NOPREFIX, so an ampersand is measured and shown as
        // a character.
        DrawTextW(dc.Get(), Data.Text->c_str(), static_cast<int>(Data.Text->size()), &text,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }

    const int textLeft = margin.right + iconSize + margin.right;
    const int textHeight = std::max<int>(text.bottom, iconSize);
    const int buttonsWidth = 2 * buttonWidth + gap.right;
    // With a margin of 12, an icon of 32 and a text 200 wide, the text starts at 56 and the client
    // is 256 + 12 = 268 wide. Buttons of 75 with a gap of 6 take 156 and start at 56.
    const int clientWidth = std::max<int>(textLeft + text.right, buttonsWidth) + margin.right;
    const int buttonsTop = margin.bottom + textHeight + margin.bottom;
    const int clientHeight = buttonsTop + buttonHeight + margin.bottom;

    Place(Dialog, kIconId, margin.right, margin.bottom, iconSize, iconSize);
    // A text lower than the icon is centred beside it: 16 against 32 moves it down by 8.
    Place(Dialog, kTextId, textLeft, margin.bottom + (textHeight - text.bottom) / 2, text.right,
          text.bottom);
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
    Place(Dialog, IDYES, buttonsLeft, buttonsTop, buttonWidth, buttonHeight);
    Place(Dialog, IDNO, buttonsLeft + buttonWidth + gap.right, buttonsTop, buttonWidth,
          buttonHeight);

    // Turns the client size into the window size by adding caption and borders for the dialog's
    // actual styles.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT around = work;
    if (Data.Owner) GetWindowRect(Data.Owner, &around);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // forbids; a box wider than the work area starts at its left edge.
    const int x = std::clamp<int>((around.left + around.right - width) / 2, work.left,
                                  std::max<int>(work.left, work.right - width));
    const int y = std::clamp<int>((around.top + around.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
    SetWindowPos(Dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND Dialog, UINT Msg, WPARAM W, LPARAM L) {
    try {
        switch (Msg) {
            case WM_INITDIALOG: {
                const auto& data = *reinterpret_cast<const TBoxData*>(L);
                SendDlgItemMessageW(Dialog, kIconId, STM_SETICON,
                                    reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
                SetDlgItemTextW(Dialog, kTextId, data.Text->c_str());
                Layout(Dialog, data);
                // TRUE lets the system put the focus on the first tab stop, the Yes button.
                return TRUE;
            }
            case WM_COMMAND:
                // Escape comes as IDCANCEL.
                switch (LOWORD(W)) {
                    case IDYES:
                        EndDialog(Dialog, IDYES);
                        return TRUE;
                    case IDNO:
                    case IDCANCEL:
                        EndDialog(Dialog, IDNO);
                        return TRUE;
                }
                return FALSE;
            case WM_CLOSE:
                // The close button; the dialog's own handling would make it an Escape.
                EndDialog(Dialog, IDCLOSE);
                return TRUE;
        }
    } catch (...) {
        // A box whose setup failed is closed rather than shown half filled, and the caller gets
        // None. No exception may pass through the system's dialog code.
        if (Msg == WM_INITDIALOG) EndDialog(Dialog, IDCLOSE);
        if (Application) Application->HandleException(Application);
    }
    return FALSE;
}

}  // namespace

TConfirmAnswer ShowConfirmBox(HWND Owner, const std::wstring& Text) {
    TDialogTemplate box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, L"Confirm",
                        8, L"MS Shell Dlg");
    box.AddItem(SS_ICON, kStaticClass, kIconId, L"");
    box.AddItem(SS_LEFT | SS_NOPREFIX, kStaticClass, kTextId, L"");
    // BS_DEFPUSHBUTTON is what makes Enter answer Yes. The order of the AddItem calls is also the
    // tab order.
    box.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kButtonClass, IDYES, L"&Yes");
    box.AddItem(BS_PUSHBUTTON | WS_TABSTOP, kButtonClass, IDNO, L"&No");
    TBoxData data{&Text, Owner};
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), Owner,
                                                   BoxProc, reinterpret_cast<LPARAM>(&data));
    switch (answer) {
        case IDYES:
            return TConfirmAnswer::Yes;
        case IDNO:
            return TConfirmAnswer::No;
        case IDCLOSE:
            return TConfirmAnswer::None;
    }
    // 0 for a bad owner, -1 for any other failure.
    RaiseLastOSError();
}
