// The edit control's whole text for reading: locked in place where the control hands
// out its buffer, copied out where it does not.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class TEditText {
  public:
    explicit TEditText(HWND Edit);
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
