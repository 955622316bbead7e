// Helpers for tests on the real controls under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win/application.h"
#include "platform/win/user_dialogs.h"

// Stands in for the user: records every box the program shows.
class TRecordingDialogs : public TUserDialogs {
  public:
    TRecordingDialogs() { SetUserDialogs(this); }
    ~TRecordingDialogs() override { SetUserDialogs(nullptr); }
    void ShowErrorBox(HWND, const std::wstring& Caption, const std::wstring& Text) override {
        ErrorBoxes.push_back(Caption + L": " + Text);
    }
    std::vector<std::wstring> ErrorBoxes;
};

// Lets the windows handle what is waiting (paints, notifications).
inline void PumpMessages() {
    for (int i = 0; i < 3; ++i) {
        Application->ProcessMessages();
        Sleep(10);
    }
}
