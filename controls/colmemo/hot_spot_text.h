// Which text of a line is hot-spot text, and what a click on it reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Tail is the line from the character under the pointer to its end: inside hot-spot text
// when an end marker follows on the line with no begin marker before it (when both
// markers are the same character, any later marker will do).
bool IsInsideHotSpot(std::wstring_view Tail, wchar_t BeginChar, wchar_t EndChar);

// The text a click at Column of LineText reports: from the nearest begin marker before
// the point to the first end marker from the point on, both left out; nothing when the
// point is not inside hot-spot text.
std::optional<std::wstring> HotSpotClickText(std::wstring_view LineText, int Column,
                                             wchar_t BeginChar, wchar_t EndChar);
