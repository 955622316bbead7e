// Everything that asks or tells the user goes through here, so that tests can answer
// in the user's place and see what was asked. The program uses the real dialogs.
#pragma once

#include <windows.h>

#include <string>

class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;
    // The application's standard error box.
    virtual void ShowErrorBox(HWND Owner, const std::wstring& Caption, const std::wstring& Text);
};

// The dialogs in use: the real ones unless a test has put its own in place.
TUserDialogs& UserDialogs();
// Puts Dialogs in place (nullptr: the real ones again); the caller keeps it alive.
void SetUserDialogs(TUserDialogs* Dialogs);
