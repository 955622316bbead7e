// The edit control's whole text for reading: locked in place where the control hands
// out its buffer, copied out where it does not or must not.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// How the text may be read. Asking for the control's buffer (EM_GETHANDLE) unlocks it
// for good under Wine: a control that is between two steps of its own work (inside a
// notification it sends) would go on without its text. Read a copy then.
enum class TTextAccess { Buffer, Copy };

class TEditText {
  public:
    TEditText(HWND Edit, TTextAccess Access);
    ~TEditText();
    TEditText(const TEditText&) = delete;
    TEditText& operator=(const TEditText&) = delete;
    std::wstring_view Text() const { return FText; }

  private:
    HLOCAL FHandle = nullptr;
    const wchar_t* FLocked = nullptr;
    std::wstring FCopy;
    std::wstring_view FText;
};
