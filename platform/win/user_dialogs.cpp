#include "platform/win/user_dialogs.h"

#include <shellapi.h>

#include "platform/win/save_dialog.h"
#include "platform/win/system_function.h"

namespace {
TUserDialogs gRealDialogs;
TUserDialogs* gDialogs = &gRealDialogs;
}  // namespace

void TUserDialogs::ShowErrorBox(HWND Owner, const std::wstring& Caption, const std::wstring& Text) {
    MessageBoxW(Owner, Text.c_str(), Caption.c_str(), MB_OK | MB_ICONSTOP);
}

TConfirmAnswer TUserDialogs::Confirm(HWND Owner, const std::wstring& Text) {
    return ShowConfirmBox(Owner, Text);
}

void TUserDialogs::Inform(HWND Owner, const std::wstring& Text) {
    MessageBoxW(Owner, Text.c_str(), L"Information", MB_OK | MB_ICONINFORMATION);
}

bool TUserDialogs::ExecuteSaveDialog(HWND Owner, TSaveDialog& Dialog) {
    return Dialog.ShowSystemDialog(Owner);
}

int TUserDialogs::ShellExecuteFile(HWND Owner, const std::wstring& File,
                                   const std::wstring& Directory) {
    static auto* const execute =
        SystemFunction<decltype(ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (!execute) return SE_ERR_DLLNOTFOUND;
    const HINSTANCE result =
        execute(Owner, nullptr, File.c_str(), nullptr,
                      Directory.empty() ? nullptr : Directory.c_str(), SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

TUserDialogs& UserDialogs() {
    return *gDialogs;
}

void SetUserDialogs(TUserDialogs* Dialogs) {
    // Null selects the static object, so UserDialogs() has something to dereference after a test
    // restores the default.
    gDialogs = Dialogs ? Dialogs : &gRealDialogs;
}
