// One keystroke's drawing pass near the end of a 10 MB document against the same near
// the end of a 10 KB one, on the in-memory stand-in of the edit control.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/default_keywords.h"
#include "ratio_reporter.h"
#include "tests/host/fake_edit.h"

namespace {

// HTML lines of the kind the editor holds, repeated to the wanted size.
std::wstring Document(std::size_t Size) {
    static const wchar_t* const kLines[] = {
        L"<HTML><HEAD><TITLE>A page</TITLE></HEAD>",
        L"<BODY BGCOLOR=#ffffff> <CENTER><P>Some text and <A HREF=\"x.html\">a link</A></P>",
        L"    plain words, more plain words, <BR> and a line break</CENTER>",
        L"<p>paragraph text in lower case tags</p> <br> <a href=\"y\">y</a></BODY>",
    };
    std::wstring text;
    text.reserve(Size + 128);
    for (std::size_t i = 0; text.size() < Size; ++i) {
        text += kLines[i % 4];
        text += L"\r\n";
    }
    return text;
}

class TDocumentPass {
public:
    explicit TDocumentPass(std::size_t Size) {
        TColorRule* rule = FMemo.ColorRules().Add();
        rule->SetKeyDrawingType(dtKeyShow);
        for (const wchar_t* line : DefaultKeywords) rule->Keywords().Add(line);
        rule->SetZOrder(1);
        rule->SetPartWord(true);
        rule->SetKeyCase(false);
        const std::wstring text = Document(Size);
        FMemo.SetText(text);
        const int caret = static_cast<int>(text.size()) - 40;
        FMemo.SetSel(caret, 0);
        FMemo.SetClientHeight(301);
        int caretLine = 0;
        for (int i = 0; i < caret; ++i) caretLine += text[i] == L'\n';
        FMemo.SetFirstVisibleLine(caretLine > 10 ? caretLine - 10 : 0);
        FMemo.Canvas.Record = false;
    }
    void Keystroke() { FMemo.DrawKeys(true); }

private:
    TFakeEdit FMemo;
};

void BM_KeystrokePass(benchmark::State& State, std::size_t Size) {
    TDocumentPass pass(Size);
    for (auto _ : State) pass.Keystroke();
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
