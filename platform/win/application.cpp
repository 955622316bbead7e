#include "platform/win/application.h"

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

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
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
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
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
void TApplication::ShowException(const std::wstring& Message) {
    std::wstring text = Message;
    if (!text.empty() && text.back() > L'.') text += L'.';
    HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : nullptr;
    UserDialogs().ShowErrorBox(owner, Title, text);
}
