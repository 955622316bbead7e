#include "platform/win/user_dialogs.h"

namespace {
TUserDialogs gRealDialogs;
TUserDialogs* gDialogs = &gRealDialogs;
}  // namespace

void TUserDialogs::ShowErrorBox(HWND Owner, const std::wstring& Caption, const std::wstring& Text) {
    MessageBoxW(Owner, Text.c_str(), Caption.c_str(), MB_OK | MB_ICONSTOP);
}

TUserDialogs& UserDialogs() {
    return *gDialogs;
}

void SetUserDialogs(TUserDialogs* Dialogs) {
    gDialogs = Dialogs ? Dialogs : &gRealDialogs;
}
