// The system's Save As dialog, which keeps what the user chose for its next use.
#pragma once

#include <windows.h>

#include <string>

#include "platform/classes.h"

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0,
    ofHideReadOnly = 1u << 1,
    ofEnableSizing = 1u << 2,
    // Without it the dialog leaves the process in the directory of the chosen file.
    ofNoChangeDir = 1u << 3,
};
using TOpenOptions = unsigned;

class TSaveDialog : public TComponent {
  public:
    explicit TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}
    std::wstring ClassName() const override { return L"TSaveDialog"; }

    // "Description|*.ext|Description|*.ext|..." pairs.
    const std::wstring& Filter() const { return FFilter; }
    void SetFilter(const std::wstring& Value) { FFilter = Value; }
    // 1-based position of the chosen pair in Filter.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const std::wstring& FileName() const { return FFileName; }
    void SetFileName(const std::wstring& Value) { FFileName = Value; }
    const std::wstring& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::wstring& Value) { FInitialDir = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // Asks the user through UserDialogs(); true when a name was chosen, which FileName
    // and FilterIndex then hold.
    bool Execute(HWND Owner);
    // Shows the system's dialog itself, as the real user dialogs do.
    bool ShowSystemDialog(HWND Owner);

  private:
    std::wstring FFilter;
    int FFilterIndex = 1;
    std::wstring FFileName;
    std::wstring FInitialDir;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
};
