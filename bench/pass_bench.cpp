// Whole drawing passes (DrawKeys) on the in-memory stand-in of the edit control, with
// the editor's rule:
// - a keystroke's one-line pass and a full pass near the end of a 10 MB document against
//   the same near the end of a 10 KB one (the page repeated to the size);
// - the full pass over a 4 KiB visible span of the page with 300 keywords against the
//   same with the 13 default ones, and its time.
// Every pass runs its rule preparation (PrepareAll) as the memo does. That compiles the
// keywords only every other pass, so each kind of pass is timed twice: as the pass that
// compiles them and as the one between. Times are medians of interleaved repetitions;
// each iteration is one pass timed on its own. The canvas records nothing and the stand-in's
// check of what is drawn is off while timing: a pass with the check on comes first.
//
// Usage: pass_bench [benchmark flags] [page file | generated]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_document.h"
#include "bench/ratio_reporter.h"
#include "tests/host/fake_edit.h"
#include "tests/host/color_rules_probe.h"

namespace {

class TPassCase {
  public:
    TPassCase(std::wstring Text, const std::vector<std::wstring>& Entries) {
        bench::AddEditorRule(FMemo.ColorRules(), Entries);
        FMemo.SetWantTabs(true);  // as the editor's memo: every tab is a key of its own
        FMemo.SetText(Text);
        FText = std::move(Text);
        FMemo.Canvas.Record = false;
    }

    // The view the editor's memo has with the caret 40 characters before the end: 18
    // lines, the caret's line the eleventh.
    void ViewNearTheEnd() {
        const int caret = static_cast<int>(FText.size()) - 40;
        FMemo.SetSel(caret, 0);
        const int line = LineOf(caret);
        FMemo.SetFirstVisibleLine(line > 10 ? line - 10 : 0);
        FMemo.SetClientHeight(18 * TFakeEdit::LineHeight + 1);
    }
    // The lines from the first after the middle of the text, as many as it takes to
    // reach Length characters, all fully visible; the caret at their start.
    void ViewSpan(int Length) {
        const std::size_t middle = FText.find(L"\r\n", FText.size() / 2) + 2;
        const int first = LineOf(static_cast<int>(middle));
        int lines = 0;
        std::size_t end = middle;
        while (end < FText.size() && static_cast<int>(end - middle) < Length) {
            const std::size_t next = FText.find(L"\r\n", end);
            end = next == std::wstring::npos ? FText.size() : next + 2;
            ++lines;
        }
        FMemo.SetSel(static_cast<int>(middle), 0);
        FMemo.SetFirstVisibleLine(first);
        FMemo.SetClientHeight(lines * TFakeEdit::LineHeight + 1);
        FSpanLines = lines;
        FSpanLength = static_cast<int>(end - middle) - 2;  // the last line's break is not in it
    }

    void Pass(bool OneLine) { FMemo.DrawKeys(OneLine); }
    // The next pass compiles the keywords.
    bool Prepares() { return TDrawRulesProbe::NeedPrepare(FMemo.ColorRules()); }

    // One pass with the stand-in checking every text drawn; false when one was wrong.
    bool CheckedPass(bool OneLine, int& TextOuts) {
        FMemo.Misdrawn.clear();
        FMemo.Misuses.clear();
        const int before = FMemo.Canvas.TextOuts;
        Pass(OneLine);
        TextOuts = FMemo.Canvas.TextOuts - before;
        const bool right = FMemo.Misdrawn.empty() && FMemo.Misuses.empty();
        for (const std::string& what : FMemo.Misdrawn)
            std::fprintf(stderr, "misdrawn: %s\n", what.c_str());
        for (const std::string& what : FMemo.Misuses)
            std::fprintf(stderr, "misused: %s\n", what.c_str());
        return right;
    }
    void StopChecking() { FMemo.Canvas.Check = nullptr; }

    int SpanLines() const { return FSpanLines; }
    int SpanLength() const { return FSpanLength; }
    int KeywordCount() {
        return static_cast<int>(TColorRuleProbe::KeyTable(*FMemo.ColorRules().Items(0)).size());
    }

  private:
    int LineOf(int Index) const {
        return static_cast<int>(std::count(FText.begin(), FText.begin() + Index, L'\n'));
    }

    TFakeEdit FMemo;
    std::wstring FText;
    int FSpanLines = 0;
    int FSpanLength = 0;
};

enum class TPhase { Preparing, Between };

void Register(const std::string& Name, TPassCase& Case, bool OneLine, TPhase Phase) {
    benchmark::RegisterBenchmark(
        Name.c_str(),
        [&Case, OneLine, Phase](benchmark::State& State) {
            for (auto _ : State) {
                // An untimed pass brings the alternation round to the pass wanted.
                if (Case.Prepares() != (Phase == TPhase::Preparing)) Case.Pass(OneLine);
                const auto from = std::chrono::steady_clock::now();
                Case.Pass(OneLine);
                const auto to = std::chrono::steady_clock::now();
                State.SetIterationTime(std::chrono::duration<double>(to - from).count());
            }
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

void RegisterBoth(const std::string& Name, TPassCase& Case, bool OneLine) {
    Register(Name + "/preparing", Case, OneLine, TPhase::Preparing);
    Register(Name + "/between", Case, OneLine, TPhase::Between);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    bench::InitializeInterleaved(argc, argv, args);
    bench::TBenchPage page;
    if (!bench::LoadBenchPage(argc > 1 ? args[1] : "", bench::CorpusDir(VELMORA_CORPUS_DIR), page))
        return 1;
    std::printf("Passes: the %s, %zu characters\n", page.Source.c_str(), page.Text.size());

    const std::vector<std::wstring> defaults = bench::DefaultEntries();
    auto small = std::make_unique<TPassCase>(bench::RepeatedTo(page.Text, 10'000), defaults);
    auto large = std::make_unique<TPassCase>(bench::RepeatedTo(page.Text, 10'000'000), defaults);
    auto span13 = std::make_unique<TPassCase>(page.Text, defaults);
    auto span300 = std::make_unique<TPassCase>(page.Text, bench::KeywordEntries(300));
    small->ViewNearTheEnd();
    large->ViewNearTheEnd();
    span13->ViewSpan(4096);
    span300->ViewSpan(4096);

    bool right = true;
    int runs13 = 0;
    int runs300 = 0;
    int unused = 0;
    for (TPassCase* c : {small.get(), large.get()}) {
        right = c->CheckedPass(true, unused) && right;
        right = c->CheckedPass(false, unused) && right;
    }
    right = span13->CheckedPass(false, runs13) && right;
    right = span300->CheckedPass(false, runs300) && right;
    if (span300->KeywordCount() != 300) {
        std::fprintf(stderr, "300 keywords wanted, %d compiled\n", span300->KeywordCount());
        return 1;
    }
    if (!right) std::printf("warning: the stand-in saw passes draw wrongly (listed on stderr)\n");
    std::printf(
        "Full pass of a %d-character span in %d lines: %d runs drawn with 13 keywords, "
        "%d with 300\n",
        span13->SpanLength(), span13->SpanLines(), runs13, runs300);
    for (TPassCase* c : {small.get(), large.get(), span13.get(), span300.get()})
        c->StopChecking();

    RegisterBoth("keystroke_pass/10KB", *small, true);
    RegisterBoth("keystroke_pass/10MB", *large, true);
    RegisterBoth("full_pass/10KB", *small, false);
    RegisterBoth("full_pass/10MB", *large, false);
    RegisterBoth("full_pass_4KiB/13kw", *span13, false);
    RegisterBoth("full_pass_4KiB/300kw", *span300, false);

    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto median = [&](const std::string& Name) { return reporter.Median(Name); };
    for (const char* name : {"keystroke_pass", "full_pass"}) {
        for (const char* phase : {"preparing", "between"}) {
            const std::string base = std::string(name) + "/";
            if (median(base + "10KB/" + phase) <= 0 || median(base + "10MB/" + phase) <= 0 ||
                median("full_pass_4KiB/13kw/" + std::string(phase)) <= 0 ||
                median("full_pass_4KiB/300kw/" + std::string(phase)) <= 0) {
                std::fprintf(stderr, "a benchmark did not run\n");
                return 1;
            }
        }
    }
    // The ratio of a kind of pass: the worse of the compiling pass and the one between.
    auto sizeRatio = [&](const std::string& Name) {
        const double preparing =
            median(Name + "/10MB/preparing") / median(Name + "/10KB/preparing");
        const double between = median(Name + "/10MB/between") / median(Name + "/10KB/between");
        std::printf("%s 10 MB over 10 KB: %.2f compiling the keywords, %.2f between\n",
                    Name.c_str(), preparing, between);
        return std::max(preparing, between);
    };
    const double keystrokeRatio = sizeRatio("keystroke_pass");
    const double fullRatio = sizeRatio("full_pass");
    const double us13 = median("full_pass_4KiB/13kw/preparing");
    const double us300 = median("full_pass_4KiB/300kw/preparing");
    std::printf(
        "Full pass of the span between compilations: %.2f us with 13 keywords, %.2f us "
        "with 300\n",
        median("full_pass_4KiB/13kw/between"), median("full_pass_4KiB/300kw/between"));
    std::printf("pass_ratio_10MB_vs_10KB: %.2f\n", keystrokeRatio);
    std::printf("full_pass_ratio_10MB_vs_10KB: %.2f\n", fullRatio);
    std::printf("full_pass_13kw_us: %.2f\n", us13);
    std::printf("full_pass_300kw_us: %.2f\n", us300);
    std::printf("full_pass_300kw_vs_13kw: %.2f\n", us300 / us13);
    return 0;
}
