// How keys treat letter case: only a to z change, whatever the character set.
#pragma once

inline wchar_t UpCaseChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
}
