// The screen's table of cursors: controls name a cursor by number, 0 being the
// window's own.
#pragma once

#include <windows.h>

#include <map>

class TScreen {
  public:
    HCURSOR Cursor(int Index) const;
    void SetCursor(int Index, HCURSOR Cursor) { FCursors[Index] = Cursor; }

  private:
    std::map<int, HCURSOR> FCursors;
};

// The one table, made on first use (also while the program's units start up).
TScreen& Screen();
