// The document the benchmarks type into: HTML lines of the kind the editor holds,
// repeated to the wanted size, with CR LF line breaks.
#pragma once

#include <string>

inline std::wstring BenchDocument(std::size_t Size) {
    static const wchar_t* const kLines[] = {
        L"<HTML><HEAD><TITLE>A page</TITLE></HEAD>",
        L"<BODY BGCOLOR=#ffffff> <CENTER><P>Some text and <A HREF=\"x.html\">a link</A></P>",
        L"    plain words, more plain words, <BR> and a line break</CENTER>",
        L"<p>paragraph text in lower case tags</p> <br> <a href=\"y\">y</a></BODY>",
    };
    std::wstring text;
    text.reserve(Size + 128);
    for (std::size_t i = 0; text.size() < Size; ++i) {
        text += kLines[i % 4];
        text += L"\r\n";
    }
    return text;
}
