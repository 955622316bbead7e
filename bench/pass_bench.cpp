// One keystroke's drawing pass near the end of a 10 MB document against the same near
// the end of a 10 KB one, on the in-memory stand-in of the edit control.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_document.h"
#include "ratio_reporter.h"
#include "tests/host/fake_edit.h"

namespace {

class TDocumentPass {
  public:
    explicit TDocumentPass(std::size_t Size) {
        AddEditorRule(FMemo.ColorRules());
        const std::wstring text = BenchDocument(Size);
        FMemo.SetText(text);
        const int caret = static_cast<int>(text.size()) - 40;
        FMemo.SetSel(caret, 0);
        FMemo.SetClientHeight(301);
        int caretLine = 0;
        for (int i = 0; i < caret; ++i)
            caretLine += text[i] == L'\n';
        FMemo.SetFirstVisibleLine(caretLine > 10 ? caretLine - 10 : 0);
        FMemo.Canvas.Record = false;
    }
    void Keystroke() { FMemo.DrawKeys(true); }

  private:
    TFakeEdit FMemo;
};

void BM_KeystrokePass(benchmark::State& State, std::size_t Size) {
    TDocumentPass pass(Size);
    for (auto _ : State)
        pass.Keystroke();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("keystroke_pass/10KB", BM_KeystrokePass, std::size_t{10'000});
    benchmark::RegisterBenchmark("keystroke_pass/10MB", BM_KeystrokePass, std::size_t{10'000'000});
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.Times["keystroke_pass/10KB"];
    const double large = reporter.Times["keystroke_pass/10MB"];
    if (small > 0) std::printf("pass_ratio_10MB_vs_10KB: %.2f\n", large / small);
    return 0;
}
