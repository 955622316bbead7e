// The system's modeless Find dialog. Its owner form passes the dialog's notifications
// here; the application's message loop gives it its keys (Tab, Enter, Escape).
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/classes.h"

enum TFindOption : unsigned { frDown = 1u << 0, frMatchCase = 1u << 1, frWholeWord = 1u << 2 };
using TFindOptions = unsigned;

class TFindDialog : public TComponent {
  public:
    explicit TFindDialog(TComponent* AOwner);
    ~TFindDialog() override;
    std::wstring ClassName() const override { return L"TFindDialog"; }

    std::wstring FindText() const;
    void SetFindText(const std::wstring& Value);
    TFindOptions Options() const;
    // Takes effect when the dialog is next opened.
    void SetOptions(TFindOptions Value);
    // The dialog's window while it is open.
    HWND DialogHandle() const { return FDialog; }

    // Shows the dialog owned by Owner, or brings it forward when it is open.
    void Execute(HWND Owner);
    void CloseDialog();

    // The message the dialog sends its owner; Notify takes it.
    static UINT Message();
    static void Notify(LPARAM L);

    // Find Next was pressed: FindText and Options hold what to look for.
    TNotifyEvent OnFind;

  private:
    FINDREPLACEW FRecord{};
    std::vector<wchar_t> FText;
    HWND FDialog = nullptr;
    static TFindOptions FlagOptions(DWORD Flags);

    // As the dialog starts, and as it was at its last Find Next.
    TFindOptions FOptions = frDown;
};
