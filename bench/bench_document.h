// The page the benchmarks work on and the rules they colour it with. The page is a real
// one from the corpus beside the repository when it is there, otherwise one made by
// page_generator.h; either way its lines end in CR LF, as in the memo. Documents of a
// given size are the page repeated to that size (RepeatedTo).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/default_keywords.h"
#include "bench/page_generator.h"
#include "controls/colmemo/color_rules.h"

namespace bench {

inline constexpr const char* CorpusPageName = "leaflet_reference-0.7.7_crlf.html";

struct TBenchPage {
    std::wstring Text;
    std::string Source;  // what the page is, for the report
    bool FromCorpus = false;
};

// UTF-8 (a BOM passed over) to UTF-16 code units, a malformed byte standing for itself
// as in Latin-1; every line break becomes CR LF.
inline std::wstring PageText(const std::string& Bytes) {
    std::wstring wide;
    wide.reserve(Bytes.size());
    std::size_t i = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto byte = [&](std::size_t At) { return static_cast<unsigned char>(Bytes[At]); };
    while (i < Bytes.size()) {
        const unsigned lead = byte(i);
        const int more = lead < 0x80                   ? 0
                         : lead >= 0xC2 && lead < 0xE0 ? 1
                         : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xF0 && lead < 0xF5 ? 3
                                                       : -1;
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        bool ok = more >= 0 && i + static_cast<std::size_t>(more) < Bytes.size();
        char32_t c = ok && more > 0 ? lead & (0x3Fu >> more) : lead;
        for (int k = 1; ok && k <= more; ++k) {
            ok = (byte(i + k) & 0xC0) == 0x80;
            c = c << 6 | (byte(i + k) & 0x3F);
        }
        ok = ok && c >= kLeast[more] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!ok) {
            wide += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        if (c > 0xFFFF) {
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    std::wstring text;
    text.reserve(wide.size() + wide.size() / 32);
    for (std::size_t k = 0; k < wide.size(); ++k) {
        if (wide[k] == L'\r') {
            text += L"\r\n";
            if (k + 1 < wide.size() && wide[k + 1] == L'\n') ++k;
        } else if (wide[k] == L'\n') {
            text += L"\r\n";
        } else {
            text += wide[k];
        }
    }
    return text;
}

// The corpus folder: VELMORA_CORPUS when it is set, else Built.
inline std::filesystem::path CorpusDir(const char* Built) {
    if (const char* overridden = std::getenv("VELMORA_CORPUS")) return overridden;
    return Built;
}

// Where: a file, or "generated". Empty: the corpus page at CorpusDir, else a generated
// one. A file asked for by name must be there.
inline bool LoadBenchPage(const std::filesystem::path& Where,
                          const std::filesystem::path& CorpusDir, TBenchPage& Page) {
    std::filesystem::path file = Where;
    if (Where.empty() && std::filesystem::exists(CorpusDir / CorpusPageName))
        file = CorpusDir / CorpusPageName;
    if (file.empty() || file == "generated") {
        Page.Text = GeneratedPage();
        Page.Source = "generated page (bench/page_generator.h), no corpus page read";
        Page.FromCorpus = false;
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read the page %s\n", file.string().c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Page.Text = PageText(bytes);
    // Copies of the page follow each other line by line.
    if (!Page.Text.empty() && !Page.Text.ends_with(L"\r\n")) Page.Text += L"\r\n";
    Page.Source = "corpus page " + file.filename().string();
    Page.FromCorpus = true;
    return !Page.Text.empty();
}

// A document of about Size characters: copies of the page ahead of its first lines,
// which make up the whole document when Size is 10 000 or less. Every document ends with
// the same lines, so the view near the end shows the same text at every size.
inline std::wstring RepeatedTo(const std::wstring& Page, std::size_t Size) {
    constexpr std::size_t kTailSize = 10'000;
    const std::size_t tailLine =
        Page.find(L"\r\n", std::max<std::size_t>(std::min(Size, kTailSize), 2) - 2);
    const std::size_t tail = tailLine == std::wstring::npos ? Page.size() : tailLine + 2;
    const std::size_t copies = Size > tail ? (Size - tail + Page.size() - 1) / Page.size() : 0;
    std::wstring text;
    text.reserve(copies * Page.size() + tail);
    for (std::size_t i = 0; i < copies; ++i)
        text += Page;
    text.append(Page, 0, tail);
    return text;
}

// The rule the editor makes of its keyword file (the default entries unless others are
// given): keywords anywhere, in any letter case.
inline void AddEditorRule(TDrawRules& Rules, const std::vector<std::wstring>& Entries) {
    TColorRule* rule = Rules.Add();
    rule->SetKeyDrawingType(dtKeyShow);
    for (const std::wstring& line : Entries)
        rule->Keywords().Add(line);
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    rule->SetKeyCase(false);
}

inline std::vector<std::wstring> DefaultEntries() {
    return {DefaultKeywords.begin(), DefaultKeywords.end()};
}

inline void AddEditorRule(TDrawRules& Rules) {
    AddEditorRule(Rules, DefaultEntries());
}

// The 13 default entries and, up to Count, HTML tags (opening, closing and opening with
// attributes to follow), attributes, entities and script words, in rotating colours.
inline std::vector<std::wstring> KeywordEntries(std::size_t Count) {
    std::vector<std::wstring> entries = DefaultEntries();
    static const wchar_t* const kTags[] = {
        L"ABBR",   L"ADDRESS", L"AREA",       L"ARTICLE", L"ASIDE",    L"AUDIO",    L"B",
        L"BASE",   L"BDO",     L"BLOCKQUOTE", L"BUTTON",  L"CANVAS",   L"CAPTION",  L"CITE",
        L"CODE",   L"COL",     L"COLGROUP",   L"DD",      L"DEL",      L"DETAILS",  L"DFN",
        L"DIV",    L"DL",      L"DT",         L"EM",      L"EMBED",    L"FIELDSET", L"FIGURE",
        L"FOOTER", L"FORM",    L"H1",         L"H2",      L"H3",       L"H4",       L"H5",
        L"H6",     L"HEADER",  L"HR",         L"I",       L"IFRAME",   L"IMG",      L"INPUT",
        L"INS",    L"KBD",     L"LABEL",      L"LEGEND",  L"LI",       L"LINK",     L"MAIN",
        L"MAP",    L"MARK",    L"META",       L"NAV",     L"NOSCRIPT", L"OBJECT",   L"OL",
        L"OPTION", L"PRE",     L"Q",          L"S",       L"SAMP",     L"SCRIPT",   L"SECTION",
        L"SELECT", L"SMALL",   L"SPAN",       L"STRONG",  L"STYLE",    L"SUB",      L"SUMMARY",
        L"SUP",    L"TABLE",   L"TBODY",      L"TD",      L"TEXTAREA", L"TFOOT",    L"TH",
        L"THEAD",  L"TITLE",   L"TR",         L"U",       L"UL",       L"VAR",      L"VIDEO"};
    static const wchar_t* const kWords[] = {
        L"HREF=",     L"CLASS=",   L"ID=",      L"STYLE=",    L"SRC=",      L"TYPE=",
        L"NAME=",     L"VALUE=",   L"TITLE=",   L"ALT=",      L"WIDTH=",    L"HEIGHT=",
        L"REL=",      L"CHARSET=", L"CONTENT=", L"LANG=",     L"&AMP",      L"&LT",
        L"&GT",       L"&NBSP",    L"&QUOT",    L"<!DOCTYPE", L"FUNCTION",  L"VAR",
        L"RETURN",    L"IF",       L"ELSE",     L"FOR",       L"WHILE",     L"THIS",
        L"NEW",       L"TYPEOF",   L"NULL",     L"TRUE",      L"FALSE",     L"UNDEFINED",
        L"TRY",       L"CATCH",    L"THROW",    L"DELETE",    L"DOCUMENT",  L"WINDOW",
        L"PROTOTYPE", L"LENGTH",   L"L.MAP",    L"L.LATLNG",  L"OPTIONS",   L"ADDTO",
        L"SETVIEW",   L"ON(",      L"OFF(",     L"FIRE(",     L"GETBOUNDS", L"GETCENTER",
        L"ZOOM",      L"MARKER",   L"POPUP",    L"LAYER",     L"TILELAYER", L"GEOJSON",
        L"POLYLINE",  L"POLYGON",  L"CIRCLE",   L"RECTANGLE", L"ICON",      L"CONTROL",
        L"LATLNG",    L"BOUNDS",   L"POINT",    L"PANE",      L"EVENT",     L"HANDLER",
        L"METHOD",    L"RETURNS",  L"BOOLEAN",  L"NUMBER",    L"STRING",    L"OBJECT"};
    static const wchar_t* const kColours[] = {L"blue",    L"green",  L"purple", L"red",
                                              L"navy",    L"teal",   L"maroon", L"olive",
                                              L"#808000", L"$0080FF"};
    std::vector<std::wstring> keys;
    for (const wchar_t* tag : kTags) {
        keys.push_back(L"<" + std::wstring(tag) + L">");
        keys.push_back(L"</" + std::wstring(tag) + L">");
    }
    keys.insert(keys.end(), std::begin(kWords), std::end(kWords));
    for (const wchar_t* tag : kTags)
        keys.push_back(L"<" + std::wstring(tag) + L" ");
    std::set<std::wstring> taken;
    for (const std::wstring& entry : entries)
        taken.insert(entry.substr(0, entry.find(L';')));
    for (std::size_t i = 0; i < keys.size() && entries.size() < Count; ++i) {
        if (!taken.insert(keys[i]).second) continue;
        entries.push_back(keys[i] + L";" + kColours[i % std::size(kColours)]);
    }
    return entries;
}

}  // namespace bench
