/*
 * Looks up cursors by number; a number never set gives nullptr.
 */
#include "platform/win/screen.h"

HCURSOR TScreen::Cursor(int Index) const {
    const auto it = FCursors.find(Index);
    return it == FCursors.end() ? nullptr : it->second;
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}
