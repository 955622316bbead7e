// What the fuzz targets share: a finding is reported by aborting, so that libFuzzer
// writes the input that made it and stops.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_edit.h"

[[noreturn]] inline void Finding(const std::string& What) {
    std::fprintf(stderr, "FINDING: %s\n", What.c_str());
    std::abort();
}

inline void Require(bool Holds, const char* What) {
    if (!Holds) Finding(What);
}

// The in-memory control after a pass: it asked nothing outside its contract and the pass
// drew only the document's own characters where the control shows them.
inline void RequireAPassKeptTheContract(const TFakeEdit& Memo) {
    std::string what;
    for (const std::string& misuse : Memo.Misuses)
        what += "asked " + misuse + "; ";
    for (const std::string& misdrawn : Memo.Misdrawn)
        what += "drew " + misdrawn + "; ";
    if (!what.empty()) Finding(what);
}

// The bytes of a file as the text a document of it shows: every CR LF, lone CR and lone
// LF is a line break (CR LF), a NUL (which the control cannot hold) a blank, every other
// byte the character of that code.
inline std::wstring DocumentOf(const std::string& Bytes) {
    std::wstring text;
    text.reserve(Bytes.size() + Bytes.size() / 8);
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Bytes[i]);
        if (c == '\r' || c == '\n') {
            text += L"\r\n";
            if (c == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
        } else {
            text += c == 0 ? L' ' : static_cast<wchar_t>(c);
        }
    }
    return text;
}
