// Helpers for tests on the real controls under Wine.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/application.h"
#include "platform/win/forms.h"
#include "platform/win/save_dialog.h"
#include "platform/win/user_dialogs.h"

// Stands in for the user: records every box the program shows and the shell calls, and
// answers the questions from the answers queued; a question without one fails the test.
class TRecordingDialogs : public TUserDialogs {
  public:
    struct TSaveAnswer {
        std::wstring FileName;
        int FilterIndex = 1;
    };
    // The dialog's settings when it was run.
    struct TSaveCall {
        HWND Owner;
        std::wstring FileName;
        int FilterIndex;
        std::wstring InitialDir;
    };
    struct TShellCall {
        HWND Owner;
        std::wstring File;
        std::wstring Directory;
    };

    TRecordingDialogs() { SetUserDialogs(this); }
    ~TRecordingDialogs() override { SetUserDialogs(nullptr); }
    void ShowErrorBox(HWND, const std::wstring& Caption, const std::wstring& Text) override {
        ErrorBoxes.push_back(Caption + L": " + Text);
    }
    TConfirmAnswer Confirm(HWND, const std::wstring& Text) override {
        Confirmations.push_back(Text);
        if (ConfirmAnswers.empty()) {
            ADD_FAILURE() << "no answer queued for the question";
            return TConfirmAnswer::None;
        }
        const TConfirmAnswer answer = ConfirmAnswers.front();
        ConfirmAnswers.pop_front();
        return answer;
    }
    void Inform(HWND, const std::wstring& Text) override { Informations.push_back(Text); }
    // An empty answer cancels the dialog.
    bool ExecuteSaveDialog(HWND Owner, TSaveDialog& Dialog) override {
        SaveCalls.push_back({Owner, Dialog.FileName(), Dialog.FilterIndex(), Dialog.InitialDir()});
        if (SaveAnswers.empty()) {
            ADD_FAILURE() << "no answer queued for the Save As dialog";
            return false;
        }
        const std::optional<TSaveAnswer> answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        if (!answer) return false;
        Dialog.SetFileName(answer->FileName);
        Dialog.SetFilterIndex(answer->FilterIndex);
        return true;
    }
    int ShellExecuteFile(HWND Owner, const std::wstring& File,
                         const std::wstring& Directory) override {
        ShellCalls.push_back({Owner, File, Directory});
        return ShellResult;
    }

    std::vector<std::wstring> ErrorBoxes;
    std::deque<TConfirmAnswer> ConfirmAnswers;
    std::vector<std::wstring> Confirmations;
    std::vector<std::wstring> Informations;
    std::deque<std::optional<TSaveAnswer>> SaveAnswers;
    std::vector<TSaveCall> SaveCalls;
    std::vector<TShellCall> ShellCalls;
    int ShellResult = 42;
};

// A folder of its own under the temporary folder, the process's current folder while it
// lives; removed at the end with the files and empty folders a test left in it.
class TWorkingFolder {
  public:
    explicit TWorkingFolder(const std::wstring& Prefix) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        FPath = std::wstring(temp) + Prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(Counter()++);
        CreateDirectoryW(FPath.c_str(), nullptr);
        wchar_t previous[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, previous);
        FPrevious = previous;
        SetCurrentDirectoryW(FPath.c_str());
    }
    ~TWorkingFolder() {
        SetCurrentDirectoryW(FPrevious.c_str());
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(In(L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = In(found.cFileName);
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    DeleteFileW(name.c_str());
                } else if (found.cFileName[0] != L'.') {
                    RemoveDirectoryW(name.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(FPath.c_str());
    }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

    const std::wstring& Path() const { return FPath; }
    std::wstring In(const std::wstring& Name) const { return FPath + L"\\" + Name; }

  private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::wstring FPath;
    std::wstring FPrevious;
};

// Puts Text on the clipboard as Unicode text.
inline void PutOnClipboard(HWND Owner, const std::wstring& Text) {
    ASSERT_TRUE(OpenClipboard(Owner));
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(wchar_t));
    std::copy(Text.c_str(), Text.c_str() + Text.size() + 1,
              static_cast<wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// The file name field of the explorer-style Save As dialog: an edit of its own or the
// edit inside a combo box of the same id (dlgs.h's edt1 and cmb13).
inline BOOL CALLBACK FindFileNameEdit(HWND Child, LPARAM Found) {
    wchar_t name[16] = {};
    GetClassNameW(Child, name, 16);
    const int id = GetDlgCtrlID(Child);
    if (std::wstring(name) != L"Edit" || (id != 0x480 && id != 0x47c)) return TRUE;
    *reinterpret_cast<HWND*>(Found) = Child;
    return FALSE;
}

inline HWND FileNameEdit(HWND Dialog) {
    HWND edit = nullptr;
    EnumChildWindows(Dialog, FindFileNameEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// Lets the windows handle what is waiting: dispatches the queue's messages (posted ones,
// paints, notifications, what they lead to) until it is empty. A queue that never empties
// (a control that keeps posting to itself) ends the pumping after two seconds.
inline void PumpMessages() {
    const ULONGLONG deadline = GetTickCount64() + 2000;
    do {
        Application->ProcessMessages();
    } while (MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
                 WAIT_OBJECT_0 &&
             GetTickCount64() < deadline);
}

// Pumps messages until Done answers true or TimeoutMs have passed, waiting for the next
// message in between; answers whether Done came true.
template <typename TCondition>
bool PumpUntil(TCondition Done, DWORD TimeoutMs = 5000) {
    const ULONGLONG deadline = GetTickCount64() + TimeoutMs;
    for (;;) {
        Application->ProcessMessages();
        if (Done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const auto wait = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10));
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Keys pressed and let go in order (the first, a modifier, held over the others), through
// the input queue and the message loop as the keyboard's.
inline void PressKeys(const std::vector<WORD>& Keys) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD Key, bool Up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = Key;
        input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    const WORD first = Keys.front();
    const bool held = first == VK_SHIFT || first == VK_CONTROL;
    if (held) add(first, false);
    for (WORD key : Keys) {
        if (held && key == first) continue;
        add(key, false);
        add(key, true);
    }
    if (held) add(first, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Every key handled before the next step, none left for a later test.
    for (int i = 0; i < 100 && GetQueueStatus(QS_INPUT); ++i)
        PumpMessages();
    PumpMessages();
}

// A plain 400 x 300 form on the screen, painted: the window that controls under test lie on.
inline std::unique_ptr<TForm> ShownForm() {
    auto form = std::make_unique<TForm>(Application);
    form->SetClientSize(400, 300);
    form->Show();
    PumpMessages();
    return form;
}

// The pixels of a rectangle of a window (its whole client area by default) as they are on
// the screen.
class TWindowPixels {
  public:
    explicit TWindowPixels(HWND Window) : TWindowPixels(Window, ClientRect(Window)) {}
    TWindowPixels(HWND Window, RECT Rect)
        : FWidth(Rect.right - Rect.left), FHeight(Rect.bottom - Rect.top) {
        HDC dc = GetDC(Window);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, FWidth, FHeight);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, FWidth, FHeight, dc, Rect.left, Rect.top, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = FWidth;
        info.bmiHeader.biHeight = -FHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        FBits.resize(static_cast<std::size_t>(FWidth) * FHeight);
        GetDIBits(memory, bitmap, 0, FHeight, FBits.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(Window, dc);
    }
    std::size_t Size() const { return FBits.size(); }
    int Width() const { return FWidth; }
    COLORREF At(std::size_t I) const {
        const DWORD p = FBits[I];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
    int Count(COLORREF Color) const {
        int n = 0;
        for (std::size_t i = 0; i < FBits.size(); ++i)
            n += At(i) == Color;
        return n;
    }

  private:
    static RECT ClientRect(HWND Window) {
        RECT client{};
        GetClientRect(Window, &client);
        return client;
    }

    int FWidth = 0;
    int FHeight = 0;
    std::vector<DWORD> FBits;
};
