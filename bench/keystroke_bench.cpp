// Under Wine, on the real controls with their scroll bars: a character typed near the end
// of a 10 MB and of a 10 KB document, as the keyboard sends it (key-down, character and
// key-up; every other one a capital, with Shift pressed before and released after and the
// keyboard state saying so), with the paint that follows the character. The colouring
// memo with the default keywords, set up as the editor's, is held against
//   - a bare EDIT control (CreateWindowExW, no subclass) with the same styles, font and
//     size and its typing limit lifted: what the user would wait for without the memo;
//   - a plain TMemo of the same settings, the memo's own base.
// The documents are the page repeated to their size; the controls take turns, one
// keystroke each, and each keeps the median of its keystrokes. Then the memo's one-line
// and full passes are timed on their own on two more memos, one of each size, taking
// turns: what a pass costs on the real control at 10 MB over 10 KB.
//
// Usage: keystroke_bench.exe [page file | generated]; without one, the corpus page beside
// the repository when it is there (seen from the build folder), else a generated page.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/wall_clock.h"
#include "bench/bench_document.h"
#include "bench/corpus_beside_build.h"
#include "controls/colmemo/win/color_memo.h"
#include "platform/win/application.h"
#include "platform/win/forms.h"
#include "tests/host/memo_core_probe.h"

namespace {

constexpr int kWarmUps = 3;
constexpr int kRounds = 41;
constexpr int kWidth = 577;  // the editor's memo
constexpr int kHeight = 301;

// Shift as the keyboard leaves it in the thread's key state, which GetKeyState reads.
void SetShiftState(bool Down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = Down ? 0x80 : 0;
    SetKeyboardState(state);
}

LPARAM KeyData(WORD Key, bool Up) {
    const UINT scan = MapVirtualKeyW(Key, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | static_cast<LPARAM>(scan & 0xFF) << 16;
    if (Up) data |= static_cast<LPARAM>(3u << 30);  // was down, is being released
    return data;
}

// The times of one keystroke: the key going down with its character, the paint that
// follows, and the keys coming up (the memo redraws when Shift is released).
struct TKeystroke {
    double Down = 0;
    double Paint = 0;
    double Up = 0;
    double Total() const { return Down + Paint + Up; }
};

TKeystroke TypeOnce(HWND Window, wchar_t Char) {
    const bool capital = Char >= L'A' && Char <= L'Z';
    const WORD key = static_cast<WORD>(capital ? Char : Char - 32);
    TKeystroke times;
    const double start = bench::Now();
    if (capital) {
        SetShiftState(true);
        SendMessageW(Window, WM_KEYDOWN, VK_SHIFT, KeyData(VK_SHIFT, false));
    }
    SendMessageW(Window, WM_KEYDOWN, key, KeyData(key, false));
    SendMessageW(Window, WM_CHAR, Char, KeyData(key, false));
    const double typed = bench::Now();
    UpdateWindow(Window);
    const double painted = bench::Now();
    SendMessageW(Window, WM_KEYUP, key, KeyData(key, true));
    if (capital) {
        SetShiftState(false);
        SendMessageW(Window, WM_KEYUP, VK_SHIFT, KeyData(VK_SHIFT, true));
    }
    UpdateWindow(Window);
    const double released = bench::Now();
    times.Down = typed - start;
    times.Paint = painted - typed;
    times.Up = released - painted;
    return times;
}

// The caret at the end of a short line close to the end of the document, so that what
// is typed stays in view; the view shows the document's last lines.
int CaretNearTheEnd(const std::wstring& Text) {
    std::size_t lineEnd = Text.rfind(L"\r\n", Text.size() > 30 ? Text.size() - 30 : 0);
    for (int tries = 0; tries < 12 && lineEnd != std::wstring::npos && lineEnd > 0; ++tries) {
        const std::size_t before = Text.rfind(L"\r\n", lineEnd - 1);
        const std::size_t start = before == std::wstring::npos ? 0 : before + 2;
        if (lineEnd - start <= 30) break;
        if (before == std::wstring::npos) break;
        lineEnd = before;
    }
    return lineEnd == std::wstring::npos ? static_cast<int>(Text.size())
                                         : static_cast<int>(lineEnd);
}

void PlaceCaret(HWND Window, int Caret) {
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(Window));
    SendMessageW(Window, EM_SETSEL, end, end);
    SendMessageW(Window, EM_SCROLLCARET, 0, 0);
    SendMessageW(Window, EM_SETSEL, Caret, Caret);
    SendMessageW(Window, EM_SCROLLCARET, 0, 0);
}

// The median of each part of the keystrokes, and the median of the whole keystrokes.
struct TSummary {
    TKeystroke Parts;
    double Whole = 0;
};

struct TSizeResult {
    TSummary Colour;
    TSummary Bare;
    TSummary Plain;
    int Runs = 0;  // the runs of the colour memo's last pass
    bool Typed = true;
};

// The form's font and the memo's settings as the editor has them.
void SetUpForm(TForm& Form, int Top, int ClientWidth, int ClientHeight) {
    Form.Font().SetName(L"MS Sans Serif");
    Form.Font().SetHeight(-11);
    Form.SetClientSize(ClientWidth, ClientHeight);
    Form.Show();
    SetWindowPos(Form.Handle(), nullptr, 0, Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void SetUpAsTheEditors(TColorMemo& Memo, int Left, int Top) {
    Memo.SetScrollBars(ssBoth);
    Memo.SetBounds(Left, Top, kWidth, kHeight);
    Memo.SetWantTabs(true);
    bench::AddEditorRule(Memo.ColorRules());
}

// Whatever a change of focus or text left to do is done before the clock starts.
void Settle(std::initializer_list<HWND> Windows) {
    Application->ProcessMessages();
    for (HWND window : Windows)
        UpdateWindow(window);
    Application->ProcessMessages();
}

class TBench {
  public:
    TBench() {
        SetUpForm(FForm, 0, 8 + kWidth + 12 + kWidth + 8, 8 + kHeight + 12 + kHeight + 8);
        SetUpAsTheEditors(FColour, 8, 8);

        FPlain.SetParent(&FForm);
        FPlain.SetScrollBars(ssBoth);
        FPlain.SetBounds(8, 8 + kHeight + 12, kWidth, kHeight);
        FPlain.SetWantTabs(true);

        HWND colour = FColour.Handle();
        const auto style = static_cast<DWORD>(GetWindowLongW(colour, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(colour, GWL_EXSTYLE));
        RECT bounds;
        GetWindowRect(colour, &bounds);
        FBare = CreateWindowExW(exStyle, L"EDIT", L"", style, 8 + kWidth + 12, 8,
                                bounds.right - bounds.left, bounds.bottom - bounds.top,
                                FForm.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(FBare, WM_SETFONT, SendMessageW(colour, WM_GETFONT, 0, 0), FALSE);
        SendMessageW(FBare, EM_SETLIMITTEXT, 0, 0);
    }
    ~TBench() { DestroyWindow(FBare); }
    TBench(const TBench&) = delete;
    TBench& operator=(const TBench&) = delete;

    bool Ready() const { return FBare != nullptr; }

    TSizeResult Measure(const std::wstring& Text) {
        FColour.SetText(Text);
        FPlain.SetText(Text);
        SendMessageW(FBare, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
        const int caret = CaretNearTheEnd(Text);
        HWND windows[] = {FColour.Handle(), FBare, FPlain.Handle()};
        for (HWND window : windows)
            PlaceCaret(window, caret);
        Settle();

        std::vector<TKeystroke> times[3];
        static const wchar_t kLetters[] = L"velmorahtml";
        int typed = 0;
        for (int round = 0; round < kWarmUps + kRounds; ++round) {
            wchar_t c = kLetters[round % (std::size(kLetters) - 1)];
            if (round % 2 == 0) c = static_cast<wchar_t>(c - 32);
            for (int k = 0; k < 3; ++k) {
                const int which = (round + k) % 3;  // each goes first in turn
                SetFocus(windows[which]);
                Settle();
                const TKeystroke t = TypeOnce(windows[which], c);
                if (round >= kWarmUps) times[which].push_back(t);
            }
            ++typed;
        }
        TSizeResult result;
        result.Colour = MedianOf(times[0]);
        result.Bare = MedianOf(times[1]);
        result.Plain = MedianOf(times[2]);
        const TKeyDescrList& runs = TColorMemoCoreProbe::KeyList(FColour);
        while (result.Runs < runs.Count() && runs[result.Runs].KeyBeg != KeyEmpty)
            ++result.Runs;
        for (HWND window : windows) {
            if (GetWindowTextLengthW(window) != static_cast<int>(Text.size()) + typed)
                result.Typed = false;
        }
        return result;
    }

  private:
    void Settle() { ::Settle({FForm.Handle(), FColour.Handle(), FBare, FPlain.Handle()}); }
    static TSummary MedianOf(const std::vector<TKeystroke>& Times) {
        std::vector<double> down, paint, up, whole;
        for (const TKeystroke& t : Times) {
            down.push_back(t.Down);
            paint.push_back(t.Paint);
            up.push_back(t.Up);
            whole.push_back(t.Total());
        }
        return TSummary{TKeystroke{bench::Median(down), bench::Median(paint), bench::Median(up)},
                        bench::Median(whole)};
    }

    TForm FForm{Application};
    TColorMemo FColour{&FForm};
    TMemo FPlain{&FForm};
    HWND FBare = nullptr;
};

// The memo's passes on their own, outside a paint, on a memo holding each size side by
// side below the keystrokes' form, taking turns. Each is timed over two passes, so that
// one of them compiles the keywords.
class TPassBench {
  public:
    TPassBench(const std::wstring& Small, const std::wstring& Large) {
        FForm.SetBorderStyle(bsNone);
        SetUpForm(FForm, 2 * kHeight + 80, 8 + kWidth + 12 + kWidth + 8, kHeight + 16);
        SetUpAsTheEditors(FSmall, 8, 8);
        SetUpAsTheEditors(FLarge, 8 + kWidth + 12, 8);
        FSmall.SetText(Small);
        FLarge.SetText(Large);
        PlaceCaret(FSmall.Handle(), CaretNearTheEnd(Small));
        PlaceCaret(FLarge.Handle(), CaretNearTheEnd(Large));
    }

    // Medians in seconds, [0] the small document's and [1] the large one's.
    void Measure(double (&OneLine)[2], double (&Full)[2]) {
        TColorMemo* memos[] = {&FSmall, &FLarge};
        std::vector<double> oneLine[2], full[2];
        for (int round = 0; round < 2 + 21; ++round) {
            for (int k = 0; k < 2; ++k) {
                const int which = (round + k) % 2;
                TColorMemo& memo = *memos[which];
                SetFocus(memo.Handle());
                Settle({FForm.Handle(), FSmall.Handle(), FLarge.Handle()});
                const double start = bench::Now();
                memo.DrawKeys(true);
                memo.DrawKeys(true);
                const double between = bench::Now();
                memo.DrawKeys(false);
                memo.DrawKeys(false);
                const double end = bench::Now();
                if (round < 2) continue;
                oneLine[which].push_back((between - start) / 2);
                full[which].push_back((end - between) / 2);
            }
        }
        for (int i = 0; i < 2; ++i) {
            OneLine[i] = bench::Median(oneLine[i]);
            Full[i] = bench::Median(full[i]);
        }
    }

  private:
    TForm FForm{Application};
    TColorMemo FSmall{&FForm};
    TColorMemo FLarge{&FForm};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bench::TBenchPage page;
    const std::filesystem::path where = argc > 1 ? std::filesystem::path(argv[1]) : "";
    if (!bench::LoadBenchPage(where, bench::CorpusBesideTheBuild(), page)) return 1;

    TApplication application;
    TBench bench;
    if (!bench.Ready()) {
        std::printf("the bare EDIT control could not be made\n");
        return 1;
    }
    SetShiftState(true);
    const bool shiftSeen = GetKeyState(VK_SHIFT) < 0;
    SetShiftState(false);
    if (!shiftSeen) std::printf("warning: GetKeyState does not see the Shift key pressed\n");

    std::printf("Keystrokes: the %s repeated to the size; the controls %dx%d\n",
                page.Source.c_str(), kWidth, kHeight);
    std::fflush(stdout);
    struct TSize {
        const char* Name;
        std::size_t Characters;
    };
    double colourOverBare[2] = {};
    double colourOverPlain = 0;
    const TSize sizes[] = {{"10KB", 10'000}, {"10MB", 10'000'000}};
    const std::wstring texts[] = {bench::RepeatedTo(page.Text, sizes[0].Characters),
                                  bench::RepeatedTo(page.Text, sizes[1].Characters)};
    for (int s = 0; s < 2; ++s) {
        const std::wstring& text = texts[s];
        const TSizeResult r = bench.Measure(text);
        const char* name = sizes[s].Name;
        std::printf(
            "%s document (%zu characters), medians in ms: key down and character, paint, "
            "keys up\n",
            name, text.size());
        auto line = [&](const char* Control, const TSummary& T) {
            std::printf("  %-6s %8.3f %8.3f %8.3f   whole keystroke %.3f\n", Control,
                        T.Parts.Down * 1e3, T.Parts.Paint * 1e3, T.Parts.Up * 1e3, T.Whole * 1e3);
        };
        line("colour", r.Colour);
        line("bare", r.Bare);
        line("plain", r.Plain);
        std::printf("  runs in the colour memo's last pass: %d\n", r.Runs);
        if (!r.Typed) std::printf("warning: a control did not take every character typed\n");
        colourOverBare[s] = r.Colour.Whole / r.Bare.Whole;
        if (s == 1) colourOverPlain = r.Colour.Whole / r.Plain.Whole;
        std::fflush(stdout);
    }

    double oneLinePass[2] = {};
    double fullPass[2] = {};
    {
        TPassBench passes(texts[0], texts[1]);
        passes.Measure(oneLinePass, fullPass);
    }
    std::printf(
        "The colour memo's passes alone, medians in ms: one-line %.3f at 10 KB, %.3f at "
        "10 MB; full %.3f at 10 KB, %.3f at 10 MB\n",
        oneLinePass[0] * 1e3, oneLinePass[1] * 1e3, fullPass[0] * 1e3, fullPass[1] * 1e3);
    std::printf("keystroke_vs_bare_edit_10KB: %.2f\n", colourOverBare[0]);
    std::printf("keystroke_vs_bare_edit_10MB: %.2f\n", colourOverBare[1]);
    std::printf("keystroke_overhead_10MB: %.2f\n", colourOverPlain);
    // The memo's own passes on the real control, 10 MB over 10 KB.
    std::printf("wine_pass_ratio_10MB_vs_10KB: %.2f\n", oneLinePass[1] / oneLinePass[0]);
    std::printf("wine_full_pass_ratio_10MB_vs_10KB: %.2f\n", fullPass[1] / fullPass[0]);
    return 0;
}
