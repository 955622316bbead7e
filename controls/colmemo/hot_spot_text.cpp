/*
 * Tests from one line's text whether a point lies in hot-spot text, then joins what surrounds the
 * point into the clicked text.
 */
#include "controls/colmemo/hot_spot_text.h"

bool IsInsideHotSpot(std::wstring_view Tail, wchar_t BeginChar, wchar_t EndChar) {
    const std::size_t end = Tail.find(EndChar);
    if (end == std::wstring_view::npos) return false;
    const std::size_t begin = Tail.find(BeginChar);
    // With equal markers begin equals end, so only the last test accepts the point.
    return begin == std::wstring_view::npos || begin > end || BeginChar == EndChar;
}

std::optional<std::wstring> HotSpotClickText(std::wstring_view LineText, int Column,
                                             wchar_t BeginChar, wchar_t EndChar) {
    if (Column < 0 || static_cast<std::size_t>(Column) > LineText.size()) return std::nullopt;
    const std::wstring_view tail = LineText.substr(Column);
    if (!IsInsideHotSpot(tail, BeginChar, EndChar)) return std::nullopt;
    const std::wstring_view second = tail.substr(0, tail.find(EndChar));
    std::wstring_view head = LineText.substr(0, Column);
    // For "a[bc]" with markers [ and ], column 3 cuts "a[b" to "b", and second is "c".
    if (const std::size_t begin = head.rfind(BeginChar); begin != std::wstring_view::npos) {
        head = head.substr(begin + 1);
    }
    std::wstring text(head);
    text += second;
    return text;
}
