// The keyword scan of a visible span: the one-pass scanner with 300 keywords against one
// sweep per keyword, and against the same scanner with the 13 default keywords. Each
// measurement is a scan plus the resolution of its keys into runs, as a drawing pass does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/default_keywords.h"
#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_resolver.h"
#include "tests/host/literal_scanner.h"

namespace {

constexpr int kSpanLength = 4096;
constexpr const char* kDocument = "leaflet_reference-0.7.7_crlf.html";

std::filesystem::path CorpusDir() {
    const std::filesystem::path built = VELMORA_CORPUS_DIR;
    if (std::filesystem::exists(built / kDocument)) return built;
    const char* overridden = std::getenv("VELMORA_CORPUS");
    return overridden != nullptr ? overridden : built;
}

// 4 KiB of the document from a line start in its middle, the bytes widened one by one.
struct TSpan {
    std::wstring Text;
    int Start = 0;
};

TSpan LoadSpan() {
    std::ifstream in(CorpusDir() / kDocument, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t lineBreak = bytes.find("\r\n", bytes.size() / 2);
    if (lineBreak == std::string::npos || lineBreak + 2 + kSpanLength > bytes.size()) return {};
    TSpan span;
    span.Start = static_cast<int>(lineBreak + 2);
    for (std::size_t i = 0; i < kSpanLength; ++i) {
        span.Text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[span.Start + i]));
    }
    return span;
}

// The 13 default entries and, with `Count` 300, made-up tags, attributes and script words.
std::vector<std::wstring> KeywordEntries(std::size_t Count) {
    std::vector<std::wstring> entries(DefaultKeywords.begin(), DefaultKeywords.end());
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

// A rule like the editor's: keywords anywhere, in any letter case.
class TScanCase {
  public:
    explicit TScanCase(std::size_t Keywords) : FRule(*static_cast<TColorRule*>(FRules.Add())) {
        FRule.SetKeyDrawingType(dtKeyShow);
        FRule.SetPartWord(true);
        FRule.SetKeyCase(false);
        TStringList lines;
        for (const std::wstring& entry : KeywordEntries(Keywords))
            lines.Add(entry);
        FRule.SetKeywords(lines);
    }

    std::size_t KeywordCount() const { return FRule.KeyTable().size(); }

    int Scan(const TSpan& Span) {
        FList.EmptyAll();
        const int keys = FRule.ScanKeys(0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
        ResolveKeys(FList, Span.Start, Span.Start + kSpanLength - 1, FMap);
        return keys;
    }
    int Sweep(const TSpan& Span) {
        FList.EmptyAll();
        const int keys =
            FSweeps.ScanKeys(FRule, 0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
        ResolveKeys(FList, Span.Start, Span.Start + kSpanLength - 1, FMap);
        return keys;
    }
    // The keys of a scan without resolving them, for comparing the two ways.
    std::vector<TKeyDescr> KeysOf(bool Sweeping, const TSpan& Span) {
        FList.EmptyAll();
        const int keys =
            Sweeping ? FSweeps.ScanKeys(FRule, 0, Span.Text.c_str(), Span.Start, kSpanLength, FList)
                     : FRule.ScanKeys(0, Span.Text.c_str(), Span.Start, kSpanLength, FList);
        std::vector<TKeyDescr> result;
        for (int i = 0; i < keys; ++i)
            result.push_back(FList[i]);
        return result;
    }

  private:
    TCollection FRules{ItemClassOf<TColorRule>};
    TColorRule& FRule;
    TKeyDescrList FList{100};
    std::vector<TCharColor> FMap;
    literal::TKeywordScanner FSweeps;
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

// Google Benchmark's console output, keeping the least time per iteration of every
// benchmark: the repetitions run interleaved, and the least is the one least disturbed.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& Reports) override {
        for (const Run& run : Reports) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
            const double time = run.GetAdjustedRealTime();
            auto [entry, added] = FLeast.try_emplace(run.run_name.function_name, time);
            if (!added && time < entry->second) entry->second = time;
        }
        ConsoleReporter::ReportRuns(Reports);
    }
    double Least(const std::string& Name) const {
        const auto entry = FLeast.find(Name);
        return entry == FLeast.end() ? 0 : entry->second;
    }

  private:
    std::map<std::string, double> FLeast;
};

double Least(const std::vector<double>& Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults that the command line can override.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleaving, aggregatesOnly});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    const TSpan span = LoadSpan();
    if (span.Text.empty()) {
        std::fprintf(stderr, "%s not found in %s; set VELMORA_CORPUS\n", kDocument,
                     CorpusDir().string().c_str());
        return 1;
    }
    TScanCase many(300);
    TScanCase defaults(DefaultKeywords.size());
    if (many.KeywordCount() != 300 || defaults.KeywordCount() != DefaultKeywords.size()) {
        std::fprintf(stderr, "keyword lists: %zu and %zu\n", many.KeywordCount(),
                     defaults.KeywordCount());
        return 1;
    }
    const std::vector<TKeyDescr> scanned = many.KeysOf(false, span);
    if (!SameKeys(scanned, many.KeysOf(true, span)) ||
        !SameKeys(defaults.KeysOf(false, span), defaults.KeysOf(true, span))) {
        std::fprintf(stderr, "the scanner and the sweeps found different keys\n");
        return 1;
    }
    std::printf("4 KiB span of %s from index %d: %zu keys with 300 keywords\n", kDocument,
                span.Start, scanned.size());

    benchmark::RegisterBenchmark("scan_300_keywords",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(many.Scan(span));
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Least);
    benchmark::RegisterBenchmark("sweeps_300_keywords",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(many.Sweep(span));
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Least);
    benchmark::RegisterBenchmark("scan_13_keywords",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(defaults.Scan(span));
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Least);

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double scan300 = reporter.Least("scan_300_keywords");
    const double sweeps300 = reporter.Least("sweeps_300_keywords");
    const double scan13 = reporter.Least("scan_13_keywords");
    if (scan300 <= 0 || sweeps300 <= 0 || scan13 <= 0) {
        std::fprintf(stderr, "a benchmark did not run\n");
        return 1;
    }
    std::printf("scan_300kw_vs_literal: %.3f\n", scan300 / sweeps300);
    std::printf("scan_300kw_vs_13kw: %.3f\n", scan300 / scan13);
    return 0;
}
