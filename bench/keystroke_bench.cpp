// Under Wine, on the real control with its scroll bars: a character typed near the end
// of a 10 MB document (the WM_CHAR, the change and the paint that follows) in the
// colouring memo with the default keywords, against the same in a plain memo.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_document.h"
#include "controls/colmemo/win/color_memo.h"
#include "platform/win/application.h"
#include "platform/win/forms.h"

namespace {

double Seconds(LARGE_INTEGER From, LARGE_INTEGER To) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(To.QuadPart - From.QuadPart) / frequency;
}

void PlaceCaretNearTheEnd(TMemo& Memo) {
    const int length = Memo.GetTextLen();
    SendMessageW(Memo.Handle(), EM_SETSEL, length - 30, length - 30);
    SendMessageW(Memo.Handle(), EM_SCROLLCARET, 0, 0);
    UpdateWindow(Memo.Handle());
}

double TypeOnce(TMemo& Memo) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    SendMessageW(Memo.Handle(), WM_CHAR, L'a', 1);
    UpdateWindow(Memo.Handle());
    QueryPerformanceCounter(&to);
    return Seconds(from, to);
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

}  // namespace

int wmain() {
    TApplication application;
    TForm form(Application);
    form.SetClientSize(1200, 320);
    form.Show();

    TColorMemo colour(&form);
    colour.SetScrollBars(ssBoth);
    colour.SetBounds(0, 0, 590, 301);
    AddEditorRule(colour.ColorRules());

    TMemo plain(&form);
    plain.SetParent(&form);
    plain.SetScrollBars(ssBoth);
    plain.SetBounds(600, 0, 590, 301);

    const std::wstring text = BenchDocument(10'000'000);
    colour.SetText(text);
    plain.SetText(text);
    PlaceCaretNearTheEnd(colour);
    PlaceCaretNearTheEnd(plain);
    Application->ProcessMessages();

    std::vector<double> colourTimes, plainTimes;
    for (int i = 0; i < 3; ++i) {
        TypeOnce(colour);
        TypeOnce(plain);
    }
    for (int i = 0; i < 41; ++i) {
        colourTimes.push_back(TypeOnce(colour));
        plainTimes.push_back(TypeOnce(plain));
    }
    const double colourMedian = Median(colourTimes);
    const double plainMedian = Median(plainTimes);
    std::printf("keystroke_10MB_colour_ms: %.2f\nkeystroke_10MB_plain_ms: %.2f\n",
                colourMedian * 1000, plainMedian * 1000);
    std::printf("keystroke_overhead_10MB: %.2f\n", colourMedian / plainMedian);
    return 0;
}
