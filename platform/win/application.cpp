#include "platform/win/application.h"

#include <commctrl.h>

#include <new>

#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/user_dialogs.h"

TApplication* Application = nullptr;

namespace {

std::wstring Widen(const char* text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(n - 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    return out;
}

std::wstring CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return L"Out of memory";
    } catch (const std::exception& e) {
        return Widen(e.what());
    } catch (...) {
        return L"Unknown error";
    }
}

// Clears a flag when the scope ends, also by an exception.
struct TClearOnExit {
    bool& Flag;
    ~TClearOnExit() { Flag = false; }
};

}  // namespace

// The common controls' classes are registered once, before any window is made; a class
// that could not be, fails the first window of it.
TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES |
                                                     ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
}

TApplication::~TApplication() {
    // Forms go in reverse order of creation, while the application can still report.
    while (!FForms.empty())
        FForms.pop_back();
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
    TForm* form = Form.get();
    FForms.push_back(std::move(Form));
    if (!FMainForm) FMainForm = form;
    form->DoCreate();
}

int TApplication::Execute(const std::function<void()>& Body) {
    try {
        Body();
        return 0;
    } catch (...) {
        HandleException(this);
        return 1;
    }
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    while (!FTerminated && HandleMessage()) {
    }
}

bool TApplication::HandleMessage() {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        FTerminated = true;
        return false;
    }
    Deliver(msg);
    return true;
}

void TApplication::Deliver(MSG& Msg) {
    if (FModelessDialog && IsDialogMessageW(FModelessDialog, &Msg)) return;
    if (MoveFocusOnTab(Msg)) return;
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
}

// Tab and Shift+Tab move the focus through a form's controls in their tab order, as in a
// dialog, from every control that does not take Tab itself (a multi-line edit takes all
// keys; the memo moves on by itself when it does not want tabs). A control such as the
// combo box has the focus in a child window of the system's, so the control is looked up
// from the focused window up.
bool TApplication::MoveFocusOnTab(const MSG& Msg) {
    if (Msg.message != WM_KEYDOWN || Msg.wParam != VK_TAB || !Msg.hwnd) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    // Asked without the message: given one, Wine's edit control takes itself to be in a
    // dialog from then on and drops the tabs typed into a multi-line edit.
    const LRESULT wants = SendMessageW(Msg.hwnd, WM_GETDLGCODE, Msg.wParam, 0);
    if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    TWinControl* control = nullptr;
    for (HWND window = Msg.hwnd; window && !control; window = GetParent(window))
        control = TWinControl::FindControl(window);
    if (!control) return false;
    TWinControl* form = control;
    while (form->Parent())
        form = form->Parent();
    return form->SelectNext(control, GetKeyState(VK_SHIFT) >= 0);
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            return;
        }
        Deliver(msg);
    }
}

void TApplication::Terminate() {
    if (FTerminated) return;
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::HandleException(TObject*) {
    ShowException(CurrentExceptionMessage());
}

// As the class library does, a message gets a full stop unless it ends in punctuation.
// The box's own message loop can run into further failures, such as a paint that
// throws again under it; the box that is up stands for them.
void TApplication::ShowException(const std::wstring& Message) {
    if (FShowingException) return;
    FShowingException = true;
    const TClearOnExit showing{FShowingException};
    std::wstring text = Message;
    if (!text.empty() && text.back() > L'.') text += L'.';
    HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : nullptr;
    UserDialogs().ShowErrorBox(owner, Title, text);
}
