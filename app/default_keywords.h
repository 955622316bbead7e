// The keyword file, the entries it gets when it is missing, and the longest key it may give.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "controls/colmemo/color_rules.h"

inline constexpr const wchar_t* KeywordFileTitle = L"Tagloom.dat";

// Written in this order, each followed by CR LF: 185 bytes in all.
inline constexpr std::array<const wchar_t*, 13> DefaultKeywords = {
    L"<HTML>;blue",    L"</HTML>;blue",   L"<BODY>;blue",     L"</BODY>; blue", L"<HEAD>; green",
    L"</HEAD>; green", L"<CENTER>; blue", L"</CENTER>; blue", L"<P>; purple",   L"</P>; purple",
    L"<BR>; purple",   L"<A HREF; Red",   L"</A>; Red",
};

// Entries whose key is longer are refused when the keyword file is read. No real key
// comes near it, while a file with LF line ends reads as one entry: a key of millions of
// characters, which would take about 50 bytes a character to compile.
inline constexpr std::size_t MaxKeyLength = 1000;

inline bool KeyTooLong(std::wstring_view Entry) {
    return KeywordKey(Entry).size() > MaxKeyLength;
}
