// The keyword file and the entries it gets when it is missing.
#pragma once

#include <array>

inline constexpr const wchar_t* KeywordFileTitle = L"Tagloom.dat";

// Written in this order, each followed by CR LF: 185 bytes in all.
inline constexpr std::array<const wchar_t*, 13> DefaultKeywords = {
    L"<HTML>;blue",    L"</HTML>;blue",   L"<BODY>;blue",     L"</BODY>; blue", L"<HEAD>; green",
    L"</HEAD>; green", L"<CENTER>; blue", L"</CENTER>; blue", L"<P>; purple",   L"</P>; purple",
    L"<BR>; purple",   L"<A HREF; Red",   L"</A>; Red",
};
