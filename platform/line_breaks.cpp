/*
 * Finds the line breaks that are not CR LF and rewrites them, copying the stretches between them
 * unchanged.
 */
#include "platform/line_breaks.h"

namespace {

bool IsBreak(wchar_t C) {
    return C == L'\r' || C == L'\n';
}

// The first break at or after From that is not a CR LF, or the text's size.
std::size_t NextLoneBreak(std::wstring_view Text, std::size_t From) {
    for (std::size_t i = From; i < Text.size(); ++i) {
        if (!IsBreak(Text[i])) continue;
        // A pair is skipped whole, so its LF is not taken for a lone one. In "\r\r\n" only the
        // first CR is lone.
        if (Text[i] == L'\r' && i + 1 < Text.size() && Text[i + 1] == L'\n') {
            ++i;
            continue;
        }
        return i;
    }
    return Text.size();
}

}  // namespace

bool HasCrLfBreaksOnly(std::wstring_view Text) {
    return NextLoneBreak(Text, 0) == Text.size();
}

std::wstring WithCrLfBreaks(std::wstring_view Text) {
    std::wstring out;
    std::size_t from = 0;
    std::size_t lone = NextLoneBreak(Text, 0);
    if (lone == Text.size()) return std::wstring(Text);
    // Each lone break adds one character; the sixteenth is spare room for them.
    out.reserve(Text.size() + Text.size() / 16);
    while (lone < Text.size()) {
        out.append(Text.substr(from, lone - from));
        out += L"\r\n";
        from = lone + 1;
        lone = NextLoneBreak(Text, from);
    }
    out.append(Text.substr(from));
    return out;
}
