// Under Wine, on the real controls with their scroll bars: a character typed near the end
// of a 10 MB and of a 10 KB document, as the keyboard sends it (key-down, character and
// key-up; every other one a capital, with Shift pressed before and released after and the
// keyboard state saying so), with the paint that follows the character. The colouring
// memo with the default keywords, set up as the editor's, is held against
//   - a bare EDIT control (CreateWindowExW, no subclass) with the same styles, font and
//     size and its typing limit lifted: what the user would wait for without the memo;
//   - a plain TMemo of the same settings, the memo's own base.
// The documents are the page repeated to their size; the controls take turns, one
// keystroke each, and each keeps the median of its keystrokes. The same is typed in the
// middle of real pages with tags, tabs and text beyond ASCII: jlreq_index.html (on a line
// of English and Japanese), the middle of the longest line of coffee-script_1.9.2_esc.js,
// and of underscore-min.js made one line of more than 100,000 characters (lines the
// control cannot shape, where the view follows the caret far along); without the corpus,
// a generated page and generated scripts of the same kinds. Then the memo's one-line and
// full passes are timed on their own on two more memos, one of each size, taking turns:
// what a pass costs on the real control at 10 MB over 10 KB.
//
// Usage: keystroke_bench.exe [page file | generated]; without one, the corpus page beside
// the repository when it is there (seen from the build folder), else a generated page.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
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

    TSizeResult Measure(const std::wstring& Text, int Caret) {
        FColour.SetText(Text);
        FPlain.SetText(Text);
        SendMessageW(FBare, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
        HWND windows[] = {FColour.Handle(), FBare, FPlain.Handle()};
        for (HWND window : windows)
            PlaceCaret(window, Caret);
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

void PrintKeystrokes(const TSizeResult& R) {
    std::printf("medians in ms: key down and character, paint, keys up\n");
    const auto line = [](const char* Control, const TSummary& T) {
        std::printf("  %-6s %8.3f %8.3f %8.3f   whole keystroke %.3f\n", Control,
                    T.Parts.Down * 1e3, T.Parts.Paint * 1e3, T.Parts.Up * 1e3, T.Whole * 1e3);
    };
    line("colour", R.Colour);
    line("bare", R.Bare);
    line("plain", R.Plain);
    std::printf("  runs in the colour memo's last pass: %d\n", R.Runs);
    if (!R.Typed) std::printf("warning: a control did not take every character typed\n");
}

// A page typed into in its middle: real ones from the corpus when it is there, else
// generated ones of the same kinds.
struct TTypedPage {
    std::string Name;
    std::wstring Text;
    int Caret = 0;
};

std::wstring CorpusPage(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    if (!in) return {};
    return bench::PageText(
        std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The line's text without its break, from Start.
std::size_t LineEnd(const std::wstring& Text, std::size_t Start) {
    const std::size_t end = Text.find(L"\r\n", Start);
    return end == std::wstring::npos ? Text.size() : end;
}

// The middle of the first line from the page's middle on that holds a tag, and a
// character beyond ASCII when the page has one.
int MiddleOfATaggedLine(const std::wstring& Text) {
    const bool wide = std::any_of(Text.begin(), Text.end(), [](wchar_t c) { return c > 0x7F; });
    std::size_t start = Text.find(L"\r\n", Text.size() / 2);
    start = start == std::wstring::npos ? 0 : start + 2;
    for (std::size_t line = start; line < Text.size();) {
        const std::size_t end = LineEnd(Text, line);
        const std::wstring_view text(Text.data() + line, end - line);
        const bool tagged = text.find(L'<') != std::wstring_view::npos;
        const bool beyond =
            std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x7F; });
        if (tagged && (beyond || !wide) && text.size() >= 20)
            return static_cast<int>(line + text.size() / 2);
        line = end + 2;
    }
    return static_cast<int>(Text.size() / 2);
}

// The middle of the page's longest line.
int MiddleOfTheLongestLine(const std::wstring& Text) {
    std::size_t best = 0;
    std::size_t bestLength = 0;
    for (std::size_t line = 0; line < Text.size();) {
        const std::size_t end = LineEnd(Text, line);
        if (end - line > bestLength) {
            best = line;
            bestLength = end - line;
        }
        line = end + 2;
    }
    return static_cast<int>(best + bestLength / 2);
}

// A script's text made one line, repeated to at least Length characters, between two
// short lines.
std::wstring JoinedToOneLine(const std::wstring& Script, std::size_t Length) {
    std::wstring joined;
    for (wchar_t c : Script) {
        if (c != L'\r' && c != L'\n') joined += c;
    }
    std::wstring line;
    while (!joined.empty() && line.size() < Length)
        line += joined;
    return L"// one line\r\n" + line + L"\r\n// end\r\n";
}

// A minified script of about Length characters in lines of LineLength: short names,
// calls, indexing and operators, a script item at every few characters.
std::wstring GeneratedScript(std::size_t Length, std::size_t LineLength) {
    bench::TPageRandom random(0x5c41d7);
    static const char* const kNames[] = {"n", "r", "t", "e", "u", "i", "o", "a", "f", "c"};
    static const char* const kForms[] = {"var #=#.length;",
                                         "function #(#,#){return #[#]}",
                                         "if(#<#)return!1;",
                                         "#=#(#,#);",
                                         "for(var #=0;#<#;#++)#[#]=#;",
                                         "#.prototype.#=function(#){return this.#(#)};",
                                         "\"object\"==typeof #&&#.#===#;"};
    std::wstring text;
    std::size_t lineStart = 0;
    while (text.size() < Length) {
        for (const char* c = random.Pick(kForms); *c; ++c) {
            if (*c == '#') {
                text += static_cast<wchar_t>(random.Pick(kNames)[0]);
            } else {
                text += static_cast<wchar_t>(*c);
            }
        }
        if (text.size() - lineStart >= LineLength) {
            text += L"\r\n";
            lineStart = text.size();
        }
    }
    return text + L"\r\n";
}

std::vector<TTypedPage> TypedPages(const std::filesystem::path& Corpus) {
    const std::wstring jlreq = CorpusPage(Corpus / "jlreq_index.html");
    const std::wstring coffee = CorpusPage(Corpus / "coffee-script_1.9.2_esc.js");
    const std::wstring underscore = CorpusPage(Corpus / "underscore-min.js");
    std::vector<TTypedPage> pages;
    if (!jlreq.empty() && !coffee.empty() && !underscore.empty()) {
        pages.push_back({"jlreq_index.html", jlreq, MiddleOfATaggedLine(jlreq)});
        pages.push_back({"coffee-script_1.9.2_esc.js", coffee, MiddleOfTheLongestLine(coffee)});
        pages.push_back({"underscore-min.js in one line", JoinedToOneLine(underscore, 100'000)});
    } else {
        const std::wstring page = bench::GeneratedPage(1'600'000);
        pages.push_back({"generated page", page, MiddleOfATaggedLine(page)});
        const std::wstring script = GeneratedScript(160'000, 50'000);
        pages.push_back({"generated script", script, MiddleOfTheLongestLine(script)});
        pages.push_back({"generated script in one line", GeneratedScript(110'000, 200'000)});
    }
    for (TTypedPage& page : pages) {
        if (page.Caret == 0) page.Caret = MiddleOfTheLongestLine(page.Text);
    }
    return pages;
}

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
        const TSizeResult r = bench.Measure(text, CaretNearTheEnd(text));
        const char* name = sizes[s].Name;
        std::printf("%s document (%zu characters), ", name, text.size());
        PrintKeystrokes(r);
        colourOverBare[s] = r.Colour.Whole / r.Bare.Whole;
        if (s == 1) colourOverPlain = r.Colour.Whole / r.Plain.Whole;
        std::fflush(stdout);
    }

    // Typed in the middle of real pages, long lines the control cannot shape among them.
    double worstRealPage = 0;
    for (const TTypedPage& typed : TypedPages(bench::CorpusBesideTheBuild())) {
        const TSizeResult r = bench.Measure(typed.Text, typed.Caret);
        const std::size_t start = typed.Text.rfind(L"\r\n", typed.Caret);
        const std::size_t lineStart = start == std::wstring::npos ? 0 : start + 2;
        std::printf("%s (%zu characters), typed at column %zu of a line of %zu, ",
                    typed.Name.c_str(), typed.Text.size(), typed.Caret - lineStart,
                    LineEnd(typed.Text, lineStart) - lineStart);
        PrintKeystrokes(r);
        std::printf("  colour over bare %.3f\n", r.Colour.Whole / r.Bare.Whole);
        worstRealPage = std::max(worstRealPage, r.Colour.Whole / r.Bare.Whole);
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
    // The page where the memo adds most.
    std::printf("keystroke_vs_bare_edit_real_pages: %.2f\n", worstRealPage);
    // The memo's own passes on the real control, 10 MB over 10 KB.
    std::printf("wine_pass_ratio_10MB_vs_10KB: %.2f\n", oneLinePass[1] / oneLinePass[0]);
    std::printf("wine_full_pass_ratio_10MB_vs_10KB: %.2f\n", fullPass[1] / fullPass[0]);
    return 0;
}
