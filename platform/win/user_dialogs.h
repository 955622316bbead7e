// Everything that asks or tells the user, or calls the shell, goes through here, so that
// tests can answer in the user's place and see what was asked. The program uses the real
// dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win/confirm_box.h"

class TSaveDialog;

class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;
    // The application's standard error box.
    virtual void ShowErrorBox(HWND Owner, const std::wstring& Caption, const std::wstring& Text);
    // The question box "Confirm" with Yes and No.
    virtual TConfirmAnswer Confirm(HWND Owner, const std::wstring& Text);
    // The message box "Information" with OK.
    virtual void Inform(HWND Owner, const std::wstring& Text);
    // Runs the Save As dialog; true when the user chose a name, which the dialog then holds.
    virtual bool ExecuteSaveDialog(HWND Owner, TSaveDialog& Dialog);
    // Opens File with the program the shell has for its type, in Directory; the shell's
    // result code (above 32 for success).
    virtual int ShellExecuteFile(HWND Owner, const std::wstring& File,
                                 const std::wstring& Directory);
};

// The dialogs in use: the real ones unless a test has put its own in place.
TUserDialogs& UserDialogs();
// Puts Dialogs in place (nullptr: the real ones again); the caller keeps it alive.
void SetUserDialogs(TUserDialogs* Dialogs);
