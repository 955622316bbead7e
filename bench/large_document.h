// The large document of the benchmarks that save and open files under Wine: a real,
// bilingual page (English and Japanese, UTF-8, many tabs) from the corpus beside the
// repository, repeated until its UTF-8 form is 10 MB, its lines ending in CR LF as in the
// memo. Without the corpus, the generated page stands in.
#pragma once

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_document.h"
#include "bench/corpus_beside_build.h"

namespace bench {

inline constexpr const char* LargePageName = "jlreq_index.html";
inline constexpr std::size_t LargeDocumentBytes = 10'000'000;

inline std::size_t Utf8Size(const std::wstring& Text) {
    return static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr, nullptr));
}

// The document and, in Source, what it was made of.
inline std::wstring LargeDocument(std::string& Source) {
    TBenchPage page;
    const std::filesystem::path corpus = CorpusBesideTheBuild();
    const std::filesystem::path file = corpus / LargePageName;
    if (!LoadBenchPage(std::filesystem::exists(file) ? file : "generated", corpus, page)) return {};
    Source = page.Source;
    const double bytesPerChar =
        static_cast<double>(Utf8Size(page.Text)) / static_cast<double>(page.Text.size());
    const auto size =
        static_cast<std::size_t>(static_cast<double>(LargeDocumentBytes) / bytesPerChar);
    std::wstring text = RepeatedTo(page.Text, size);
    // RepeatedTo adds whole copies of the page; the document ends at the first line end
    // past its size.
    const std::size_t end = text.find(L"\r\n", size);
    if (end != std::wstring::npos) text.resize(end + 2);
    return text;
}

inline std::size_t LineCount(const std::wstring& Text) {
    std::size_t lines = 0;
    for (std::size_t at = Text.find(L'\n'); at != std::wstring::npos; at = Text.find(L'\n', at + 1))
        ++lines;
    return lines;
}

}  // namespace bench
