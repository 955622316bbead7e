// The project's corpus of real documents. It lives beside the repository, in
// ../shared/corpus, and a plain clone has none: tests that read it skip themselves then.
// VELMORA_CORPUS names another folder; once it is set, a missing document is a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path CorpusDir() {
    if (const char* overridden = std::getenv("VELMORA_CORPUS")) return overridden;
    return std::filesystem::path(VELMORA_SOURCE_DIR) / ".." / "shared" / "corpus";
}

inline bool CorpusAvailable() {
    return std::getenv("VELMORA_CORPUS") != nullptr || std::filesystem::is_directory(CorpusDir());
}

// The first Bytes bytes of a corpus document, each widened to a character of its own.
inline std::wstring CorpusSample(const std::string& Name, std::size_t Bytes) {
    std::ifstream in(CorpusDir() / Name, std::ios::binary);
    std::wstring text;
    char c;
    while (text.size() < Bytes && in.get(c))
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

// Ends the calling test as skipped when there is no corpus to read.
#define SKIP_WITHOUT_CORPUS()                                                            \
    do {                                                                                 \
        if (!CorpusAvailable())                                                          \
            GTEST_SKIP() << "no corpus at " << CorpusDir().lexically_normal().string()   \
                         << " (it lives beside the repository in ../shared/corpus; set " \
                            "VELMORA_CORPUS to read one from elsewhere)";                \
    } while (false)
