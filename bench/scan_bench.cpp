// The keyword scan of a visible span, 4 KiB of the page from a line start in its
// middle: the one-pass scanner with 300 keywords against the plain way with the same
// keywords (an upper-cased byte copy and one strstr sweep per keyword), the scanner with
// the 13 default keywords against the faster of two plain ways with them (that one, and
// an upper-cased copy of the span's own wide characters with one wcsstr sweep per
// keyword), and the scanner with 300 keywords against itself with 13. Each measurement is the scan
// alone, keys written into the key list: the resolution into runs that follows is the same work
// whoever found the keys, and added to both sides it would pull every ratio towards 1.
// It is timed on its own for scale.
//
// Usage: scan_bench [benchmark flags] [page file | generated]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_document.h"
#include "bench/byte_sweeps.h"
#include "bench/ratio_reporter.h"
#include "controls/colmemo/key_resolver.h"
#include "tests/host/color_rules_probe.h"

namespace {

constexpr int kSpanLength = 4096;

struct TSpan {
    std::wstring Text;  // the span and a #0
    int Start = 0;
};

TSpan SpanOf(const std::wstring& Page) {
    const std::size_t lineBreak = Page.find(L"\r\n", Page.size() / 2);
    if (lineBreak == std::wstring::npos || lineBreak + 2 + kSpanLength > Page.size()) return {};
    TSpan span;
    span.Start = static_cast<int>(lineBreak + 2);
    span.Text = Page.substr(span.Start, kSpanLength);
    return span;
}

// A rule like the editor's: keywords anywhere, in any letter case.
class TScanCase {
  public:
    explicit TScanCase(std::size_t Keywords) : FRule(*FRules.Add()) {
        FRule.SetKeyDrawingType(dtKeyShow);
        FRule.SetPartWord(true);
        FRule.SetKeyCase(false);
        TStringList lines;
        for (const std::wstring& entry : bench::KeywordEntries(Keywords))
            lines.Add(entry);
        FRule.SetKeywords(lines);
        FCompiled = FSweeps.Compile(FRule) && FWideSweeps.Compile(FRule);
    }

    std::size_t KeywordCount() const { return TColorRuleProbe::KeyTable(FRule).size(); }
    bool Compiled() const { return FCompiled; }

    int Scan(const TSpan& Span) {
        FList.EmptyAll();
        return FRule.ScanKeys(0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
    }
    enum class TWay { Scanner, ByteSweeps, WideSweeps };
    int Sweep(const TSpan& Span) {
        FList.EmptyAll();
        return FSweeps.ScanKeys(FRule, 0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
    }
    int WideSweep(const TSpan& Span) {
        FList.EmptyAll();
        return FWideSweeps.ScanKeys(FRule, 0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
    }
    void Resolve(const TSpan& Span) {
        ResolveKeys(FList, Span.Start, Span.Start + kSpanLength - 1, FMap);
    }
    std::vector<TKeyDescr> KeysOf(TWay Way, const TSpan& Span) {
        const int keys = Way == TWay::Scanner      ? Scan(Span)
                         : Way == TWay::ByteSweeps ? Sweep(Span)
                                                   : WideSweep(Span);
        std::vector<TKeyDescr> result;
        for (int i = 0; i < keys; ++i)
            result.push_back(FList[i]);
        return result;
    }
    // The list as the scan left it, for timing the resolution alone.
    void KeepKeys() { FKept = FList; }
    void RestoreKeys() { FList = FKept; }

  private:
    TDrawRules FRules{nullptr, ItemClassOf<TColorRule>};
    TColorRule& FRule;
    TKeyDescrList FList{100};
    TKeyDescrList FKept{100};
    TResolveScratch FMap;
    bench::TByteSweeps FSweeps;
    bench::TWideSweeps FWideSweeps;
    bool FCompiled = false;
};

bool SameKeys(const std::vector<TKeyDescr>& A, const std::vector<TKeyDescr>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (A[i].KeyBeg != B[i].KeyBeg || A[i].KeyEnd != B[i].KeyEnd ||
            A[i].KeyColor != B[i].KeyColor || A[i].KeyZOrder != B[i].KeyZOrder ||
            A[i].KeyEvent != B[i].KeyEvent) {
            return false;
        }
    }
    return true;
}

template <class Work>
void Register(const char* Name, Work W) {
    benchmark::RegisterBenchmark(Name, [W](benchmark::State& State) mutable {
        for (auto _ : State)
            W();
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    bench::InitializeInterleaved(argc, argv, args);
    bench::TBenchPage page;
    if (!bench::LoadBenchPage(argc > 1 ? args[1] : "", bench::CorpusDir(VELMORA_CORPUS_DIR), page))
        return 1;
    const TSpan span = SpanOf(page.Text);
    if (span.Text.empty()) {
        std::fprintf(stderr, "the page is too short for a span of %d characters\n", kSpanLength);
        return 1;
    }
    TScanCase many(300);
    TScanCase defaults(DefaultKeywords.size());
    if (many.KeywordCount() != 300 || defaults.KeywordCount() != DefaultKeywords.size() ||
        !many.Compiled() || !defaults.Compiled()) {
        std::fprintf(stderr, "keyword lists: %zu and %zu\n", many.KeywordCount(),
                     defaults.KeywordCount());
        return 1;
    }
    using TWay = TScanCase::TWay;
    const std::vector<TKeyDescr> scanned = many.KeysOf(TWay::Scanner, span);
    const std::vector<TKeyDescr> scanned13 = defaults.KeysOf(TWay::Scanner, span);
    if (!SameKeys(scanned, many.KeysOf(TWay::ByteSweeps, span)) ||
        !SameKeys(scanned13, defaults.KeysOf(TWay::ByteSweeps, span)) ||
        !SameKeys(scanned13, defaults.KeysOf(TWay::WideSweeps, span))) {
        std::fprintf(stderr, "the scanner and the plain sweeps found different keys\n");
        return 1;
    }
    many.Scan(span);
    many.KeepKeys();
    std::printf(
        "Scan: 4 KiB span of the %s from index %d: %zu keys with 300 keywords, %zu with "
        "the 13 default ones\n",
        page.Source.c_str(), span.Start, scanned.size(), scanned13.size());

    Register("scan_300_keywords", [&] { benchmark::DoNotOptimize(many.Scan(span)); });
    Register("strstr_300_keywords", [&] { benchmark::DoNotOptimize(many.Sweep(span)); });
    Register("scan_13_keywords", [&] { benchmark::DoNotOptimize(defaults.Scan(span)); });
    Register("strstr_13_keywords", [&] { benchmark::DoNotOptimize(defaults.Sweep(span)); });
    Register("wcsstr_13_keywords", [&] { benchmark::DoNotOptimize(defaults.WideSweep(span)); });
    Register("resolve_300_keywords_keys", [&] {
        many.RestoreKeys();
        many.Resolve(span);
    });

    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double scan300 = reporter.Median("scan_300_keywords");
    const double strstr300 = reporter.Median("strstr_300_keywords");
    const double scan13 = reporter.Median("scan_13_keywords");
    const double strstr13 = reporter.Median("strstr_13_keywords");
    const double wcsstr13 = reporter.Median("wcsstr_13_keywords");
    const double resolve300 = reporter.Median("resolve_300_keywords_keys");
    if (scan300 <= 0 || strstr300 <= 0 || scan13 <= 0 || wcsstr13 <= 0) {
        std::fprintf(stderr, "a benchmark did not run\n");
        return 1;
    }
    std::printf(
        "scan_300kw_us: %.2f\nstrstr_300kw_us: %.2f\nscan_13kw_us: %.2f\n"
        "strstr_13kw_us: %.2f\nwcsstr_13kw_us: %.2f\nresolve_300kw_keys_us: %.2f\n",
        scan300, strstr300, scan13, strstr13, wcsstr13, resolve300);
    const bool bytesFaster = strstr13 <= wcsstr13;
    std::printf(
        "Ratios: scan_300kw_vs_literal is the scan with 300 keywords over 300 plain strstr "
        "sweeps of an upper-cased byte copy; scan_13kw_vs_strstr the scan with the 13 default "
        "keywords over the faster plain way with them, here 13 %s; scan_300kw_vs_13kw the scan "
        "with 300 keywords over the scan with 13\n",
        bytesFaster ? "strstr sweeps of an upper-cased byte copy"
                    : "wcsstr sweeps of an upper-cased copy of the wide characters");
    std::printf("scan_300kw_vs_literal: %.3f\n", scan300 / strstr300);
    std::printf("scan_13kw_vs_strstr: %.3f\n", scan13 / std::min(strstr13, wcsstr13));
    std::printf("scan_300kw_vs_13kw: %.3f\n", scan300 / scan13);
    return 0;
}
