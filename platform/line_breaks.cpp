#include "platform/line_breaks.h"

std::wstring WithCrLfBreaks(std::wstring_view Text) {
    std::wstring out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const wchar_t c = Text[i];
        if (c == L'\n' && (i == 0 || Text[i - 1] != L'\r')) {
            out += L"\r\n";
        } else if (c == L'\r' && (i + 1 == Text.size() || Text[i + 1] != L'\n')) {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}
