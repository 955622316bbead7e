/*
 * One pass copies the text, looking one character back in the source: "\n\n" becomes "\r\n\r\n".
 */
#include "platform/line_breaks.h"

std::wstring WithCrLfBreaks(std::wstring_view Text) {
    std::wstring out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == L'\n' && (i == 0 || Text[i - 1] != L'\r')) out += L'\r';
        out += Text[i];
    }
    return out;
}
