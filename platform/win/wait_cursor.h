// The wait cursor for a task that runs without handling messages, such as reading a large
// file into the edit control: shown while the object lives, the cursor before it after.
#pragma once

#include <windows.h>

class TWaitCursor {
  public:
    TWaitCursor() : FPrevious(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~TWaitCursor() { SetCursor(FPrevious); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

  private:
    HCURSOR FPrevious;
};
