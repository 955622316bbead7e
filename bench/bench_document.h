// The document the benchmarks type into, and the rule the editor makes of its default
// keyword file: HTML lines of the kind the editor holds,
// repeated to the wanted size, with CR LF line breaks.
#pragma once

#include <string>

#include "app/default_keywords.h"
#include "controls/colmemo/color_rules.h"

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

inline void AddEditorRule(TDrawRules& Rules) {
    TColorRule* rule = Rules.Add();
    rule->SetKeyDrawingType(dtKeyShow);
    for (const wchar_t* line : DefaultKeywords)
        rule->Keywords().Add(line);
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    rule->SetKeyCase(false);
}
