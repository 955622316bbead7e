// The 10 MB documents of the tests that look at a large save from outside: ASCII lines that
// differ from one seed to the next, so that each content is told from the others.
#pragma once

#include <string>

inline std::wstring LargeText(unsigned Seed) {
    constexpr std::size_t kUnits = 10'000'000;
    const std::wstring line = L"<p>Seed " + std::to_wstring(Seed) +
                              L": the quick brown fox jumps over the lazy dog, line ";
    std::wstring text;
    text.reserve(kUnits + line.size() + 16);
    for (unsigned n = 0; text.size() < kUnits; ++n)
        text += line + std::to_wstring(n) + L"</p>\r\n";
    return text;
}
