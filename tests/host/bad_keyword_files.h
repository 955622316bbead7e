// Keyword files that are not what a person writes, each with what start-up loads of it
// and a document holding its keys: which keys the well-formed entries colour, in which
// colours, and which texts stay plain. Shared by the host tests and those on the real
// editor under Wine.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/default_keywords.h"
#include "controls/colmemo/color_rules.h"
#include "platform/graphics_types.h"

namespace bad_keyword_files {

struct TLoaded {
    std::vector<std::wstring> Entries;
    std::vector<int> Refused;  // line numbers from 1
};

// A key of the document and the colour it must be drawn in.
struct TShown {
    std::wstring Key;
    TColor Color;
};

struct TBadFile {
    const char* Name;
    std::string Bytes;
    std::size_t Entries;
    std::vector<int> Refused;
    std::wstring Document;
    std::vector<TShown> Shown;
    std::vector<std::wstring> Plain;  // texts of the document that stay plain
};

inline std::string Repeated(std::size_t Size, char C) {
    return std::string(Size, C);
}

inline std::string HundredThousandLines() {
    std::string bytes;
    for (int i = 0; i < 100'000; ++i)
        bytes += "<t" + std::to_string(i) + (i % 2 == 0 ? ">;blue\r\n" : ">;green\r\n");
    return bytes;
}

// Fifty keys of fifty colours, RRGGBB after a "$", bright enough to tell apart on screen.
inline std::string FiftyColourHex(int I) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", 0x80 + I, 0x40 + 2 * I, 0xF0 - 3 * I);
    return hex;
}

inline std::string FiftyColours() {
    std::string bytes;
    for (int i = 0; i < 50; ++i)
        bytes += "<c" + std::to_string(i) + ">;$" + FiftyColourHex(i) + "\r\n";
    return bytes;
}

inline std::vector<TShown> FiftyColoursShown() {
    std::vector<TShown> shown;
    for (int i = 0; i < 50; ++i) {
        const std::string hex = FiftyColourHex(i);
        shown.push_back({L"<c" + std::to_wstring(i) + L">",
                         ParseKeyColor(L"$" + std::wstring(hex.begin(), hex.end()))});
    }
    return shown;
}

// Five keys a line.
inline std::wstring FiftyColoursDocument() {
    std::wstring document;
    for (int i = 0; i < 50; ++i)
        document += L"<c" + std::to_wstring(i) + (i % 5 == 4 ? L">\r\n" : L"> ");
    return document;
}

// Bytes of every value from a fixed seed, a byte 26 (the end of the file) among them or
// not, between a well-formed first and last entry.
inline std::string Binary(bool WithEndOfFile) {
    std::mt19937 random(20270103);
    std::string bytes = "<B>;blue\r\n";
    for (int i = 0; i < 65536; ++i) {
        char c = static_cast<char>(random());
        if (c == 26 && !WithEndOfFile) c = 27;
        bytes += c;
    }
    return bytes + "\r\n<I>;green";
}

// What a plain split of the bytes loads: lines end at a CR (with an LF right after it)
// and the file at a byte 26; keys longer than the limit are left out.
inline TLoaded PlainLoad(std::string Bytes) {
    Bytes = Bytes.substr(0, Bytes.find('\x1a'));
    TLoaded loaded;
    std::size_t pos = 0;
    for (int line = 1; pos < Bytes.size(); ++line) {
        const std::size_t cr = std::min(Bytes.find('\r', pos), Bytes.size());
        const std::string entry = Bytes.substr(pos, cr - pos);
        if (std::min(entry.find(';'), entry.size()) > MaxKeyLength) {
            loaded.Refused.push_back(line);
        } else {
            loaded.Entries.emplace_back(entry.begin(), entry.end());
        }
        pos = cr + 1;
        if (pos < Bytes.size() && Bytes[pos] == '\n') ++pos;
    }
    return loaded;
}

inline const std::string kLong32(32, 'q');
inline const std::string kLong255(255, 'r');
inline const std::string kLongest(MaxKeyLength, 's');

inline std::vector<TBadFile> Rows() {
    const std::string binary = Binary(false);
    const TLoaded binaryLoaded = PlainLoad(binary);
    const std::string cut = Binary(true);
    const TLoaded cutLoaded = PlainLoad(cut);
    std::vector<TBadFile> rows = {
        {"100,000 lines",
         HundredThousandLines(),
         100'000,
         {},
         L"<t0> <t99999> <t31415> <t100000>",
         {{L"<t0>", clBlue}, {L"<t99999>", clGreen}, {L"<t31415>", clGreen}},
         {L"<t100000>"}},
        {"a 1 MB line as a key",
         "<B>;blue\r\n" + Repeated(1 << 20, 'k') + ";red\r\n<I>;green",
         2,
         {2},
         L"<B> kkk <I>",
         {{L"<B>", clBlue}, {L"<I>", clGreen}},
         {L"kkk"}},
        {"a 1 MB line as a colour",
         "<B>;" + Repeated(1 << 20, 'x') + "\r\n<I>;" + Repeated(1 << 20, ' ') + "green",
         2,
         {},
         L"<B> <I>",
         {{L"<B>", clWhite}, {L"<I>", clGreen}},
         {}},
        {"binary bytes without a byte 26",
         binary,
         binaryLoaded.Entries.size(),
         binaryLoaded.Refused,
         L"<B> <I>",
         {{L"<B>", clBlue}, {L"<I>", clGreen}},
         {}},
        {"binary bytes with a byte 26",
         cut,
         cutLoaded.Entries.size(),
         cutLoaded.Refused,
         L"<B> <I>",
         {{L"<B>", clBlue}},
         {L"<I>"}},
        {"more than 41 colours",
         FiftyColours(),
         50,
         {},
         FiftyColoursDocument(),
         FiftyColoursShown(),
         {}},
        {"keys with * and keys over 31 characters",
         "*;red\r\na*b;blue\r\n**+*;lime\r\n" + kLong32 + ";navy\r\n" + kLong255 + ";teal\r\n" +
             kLongest + ";olive",
         6,
         {},
         L"x * a*b **+* " + std::wstring(kLong32.begin(), kLong32.end()) + L" " +
             std::wstring(kLong255.begin(), kLong255.end()) + L" " +
             std::wstring(kLongest.begin(), kLongest.end()),
         {{L"*", clRed},
          {L"a*b", clBlue},
          {L"**+*", clLime},
          {std::wstring(kLong32.begin(), kLong32.end()), clNavy},
          {std::wstring(kLong255.begin(), kLong255.end()), clTeal},
          {std::wstring(kLongest.begin(), kLongest.end()), clOlive}},
         {}},
        // The key is what stands before the ";": a line of a colour alone is a key in the
        // default colour, red, and one that starts with ";" has none.
        {"entries of only a colour",
         ";blue\r\nlime\r\n#0000FF\r\n; green\r\n<B>;aqua",
         5,
         {},
         L"blue lime #0000FF green <B>",
         {{L"lime", clRed}, {L"#0000FF", clRed}, {L"<B>", clAqua}},
         {L"blue", L"green"}},
    };
    // One entry: the key before its first ";", and a colour part of 50 MB that names no
    // colour.
    std::string lfFile;
    lfFile.reserve(50u << 20);
    while (lfFile.size() < (50u << 20))
        lfFile += "<HTML>;blue\n<BODY>;green\n";
    rows.push_back({"50 MB with LF line ends",
                    std::move(lfFile),
                    1,
                    {},
                    L"<HTML> <BODY>",
                    {{L"<HTML>", clWhite}},
                    {L"<BODY>"}});
    // Entries without a colour: a key of 50 MB, left out.
    std::string lfKey;
    lfKey.reserve(50u << 20);
    while (lfKey.size() < (50u << 20))
        lfKey += "<HTML>\n<P>\n";
    rows.push_back({"50 MB with LF line ends and a long key",
                    std::move(lfKey),
                    0,
                    {1},
                    L"<HTML> <P>",
                    {},
                    {L"<HTML>", L"<P>"}});
    return rows;
}

}  // namespace bad_keyword_files
