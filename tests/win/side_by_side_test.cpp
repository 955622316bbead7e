// The colouring memo beside a plain memo with the same text, size and view: wherever the
// plain control draws ink the colouring one must draw it too, black or in a key's colour,
// and nowhere else. So a key drawn off its characters, over a line the control reorders
// or does not draw, or into the margin shows as a difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/default_keywords.h"
#include "controls/colmemo/win/color_memo.h"
#include "controls/colmemo/win/shown_lines.h"
#include "platform/win/forms.h"
#include "platform/win/memo.h"
#include "win_corpus.h"
#include "win_test_support.h"

namespace {

// The keys' blue, also where the font's smoothing has mixed it with the paper.
bool IsKeyBlue(COLORREF Pixel) {
    return GetBValue(Pixel) > GetRValue(Pixel) + 64 && GetBValue(Pixel) > GetGValue(Pixel) + 64;
}

// Piece repeated until the text has at least Length characters.
std::wstring Repeated(const std::wstring& Piece, std::size_t Length) {
    std::wstring text;
    while (text.size() < Length)
        text += Piece;
    return text;
}

struct TComparison {
    int InkDiffers = 0;  // pixels inked in one memo only
    int FirstDifferenceX = -1;
    int Coloured = 0;  // pixels of the colouring memo in the keys' colour
};

class SideBySide : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(1040, 320);
        form->Show();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override { Make(ssBoth); }

    // The two memos anew, the colouring one of kind TKind, with one keyword rule.
    template <class TKind = TColorMemo>
    TKind& Make(TScrollStyle Bars) {
        auto made = std::make_unique<TKind>(form.get());
        TKind& memo = *made;
        colouring = std::move(made);
        plain = std::make_unique<TMemo>(form.get());
        plain->SetParent(form.get());
        for (TMemo* memo : {static_cast<TMemo*>(colouring.get()), plain.get()}) {
            memo->SetScrollBars(Bars);
            memo->SetWantTabs(true);
        }
        colouring->SetBounds(0, 0, 500, 300);
        plain->SetBounds(520, 0, 500, 300);
        rule = colouring->ColorRules().Add();
        rule->SetKeyDrawingType(dtKeyShow);
        rule->SetPartWord(true);
        rule->SetZOrder(1);
        // No caret in either memo.
        SetFocus(form->Handle());
        return memo;
    }

    void Show(const std::wstring& Text) {
        colouring->SetText(Text);
        plain->SetText(Text);
        RepaintBoth();
    }
    void RepaintBoth() {
        for (HWND window : {colouring->Handle(), plain->Handle()}) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
        PumpMessages();
    }
    // As a scroll bar or the keyboard sends it: each memo handles it in its own way.
    void SendBoth(UINT Msg, WPARAM W, LPARAM L) {
        SendMessageW(colouring->Handle(), Msg, W, L);
        SendMessageW(plain->Handle(), Msg, W, L);
        for (HWND window : {colouring->Handle(), plain->Handle()})
            UpdateWindow(window);
        Application->ProcessMessages();
    }
    int ScrollX(TMemo& Memo) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        GetScrollInfo(Memo.Handle(), SB_HORZ, &info);
        return info.nPos;
    }

    // The two memos as they are, neither with the focus.
    TComparison Compare() {
        return Compare(TWindowPixels(colouring->Handle()), TWindowPixels(plain->Handle()));
    }
    // The plain control draws a line it cannot shape only while it has the focus; the
    // colouring memo, focused or not, is held against it focused. Focused, each memo is
    // shown with the focus in turn and its caret hidden.
    TComparison CompareWithFocusedPlain(bool Focused) {
        const TWindowPixels theirs = FocusedPixels(*plain);
        SetFocus(form->Handle());
        if (Focused) {
            const TWindowPixels ours = FocusedPixels(*colouring);
            SetFocus(form->Handle());
            return Compare(ours, theirs);
        }
        InvalidateRect(colouring->Handle(), nullptr, TRUE);
        UpdateWindow(colouring->Handle());
        return Compare(TWindowPixels(colouring->Handle()), theirs);
    }
    // The colouring memo without the focus and with it, each held against the plain
    // control with the focus.
    std::array<TComparison, 2> CompareWithAndWithoutFocus() {
        return {CompareWithFocusedPlain(false), CompareWithFocusedPlain(true)};
    }
    // The same, scrolled sideways by Chars from the lines' start.
    std::array<TComparison, 2> CompareScrolledBy(int Chars) {
        SendBoth(EM_LINESCROLL, -1000000, 0);
        SendBoth(EM_LINESCROLL, Chars, 0);
        return CompareWithAndWithoutFocus();
    }
    TWindowPixels FocusedPixels(TMemo& Memo) {
        Memo.SetFocus();
        InvalidateRect(Memo.Handle(), nullptr, TRUE);
        UpdateWindow(Memo.Handle());
        Application->ProcessMessages();
        HideCaret(Memo.Handle());
        TWindowPixels pixels(Memo.Handle());
        ShowCaret(Memo.Handle());
        return pixels;
    }
    TComparison Compare(const TWindowPixels& ours, const TWindowPixels& theirs) {
        const COLORREF paper = GetSysColor(COLOR_WINDOW);
        TComparison result;
        EXPECT_EQ(ours.Size(), theirs.Size());
        for (std::size_t i = 0; i < ours.Size() && i < theirs.Size(); ++i) {
            const bool inked = ours.At(i) != paper;
            if (inked != (theirs.At(i) != paper)) {
                if (result.InkDiffers++ == 0) result.FirstDifferenceX = i % ours.Width();
            }
            result.Coloured += IsKeyBlue(ours.At(i));
        }
        return result;
    }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TColorMemo> colouring;
    std::unique_ptr<TMemo> plain;
    TColorRule* rule = nullptr;
};

// A long line the control shapes (letters and spaces), a key every 20 characters, wider
// than the 16 bits of the control's positions.
std::wstring LongLetterLine(std::size_t Length = 8200) {
    static const wchar_t* const kWords[] = {L"lorem ipsum ", L"dolor sitam ", L"consectetur ",
                                            L"adipiscinge ", L"sed do eius "};
    std::wstring line;
    for (int i = 0; line.size() < Length; ++i)
        line += std::wstring(L"velmora ") + kWords[i % 5];
    return line + L"velmora";
}

TEST_F(SideBySide, KeysOfALongLineSitOnTheirCharactersAtEveryScrollPosition) {
    rule->Keywords().Add(L"velmora;blue");
    Show(L"short velmora line\r\n" + LongLetterLine() + L"\r\nvelmora after\r\n");
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(plain->Handle(), SB_HORZ, &range);
    ASSERT_GT(range.nMax, 40000);
    const int average = colouring->Canvas().TextMetrics().tmAveCharWidth;
    colouring->Canvas().FreeHandle();
    ASSERT_GT(average, 0);
    // Steps narrower than the view, so that every column is seen: each a jump that the
    // control scrolls by itself, then a step of the scroll bar's arrow, after which the
    // memo draws its keys at once.
    const int jump = (static_cast<int>(range.nPage) - 40) / average;
    int previous = -1;
    while (ScrollX(*plain) != previous) {
        previous = ScrollX(*plain);
        for (bool arrow : {false, true}) {
            SendBoth(arrow ? WM_HSCROLL : EM_LINESCROLL, arrow ? SB_LINERIGHT : jump, 0);
            ASSERT_EQ(ScrollX(*colouring), ScrollX(*plain));
            const TComparison seen = Compare();
            ASSERT_EQ(seen.InkDiffers, 0)
                << "scrolled to x " << ScrollX(*plain) << ", first at x " << seen.FirstDifferenceX;
            ASSERT_GT(seen.Coloured, 20) << "scrolled to x " << ScrollX(*plain);
        }
    }
    EXPECT_GT(previous, 32767) << "the sweep went past the 16 bits of the control's positions";
}

// Columns 100, 2,500, 6,000 and 11,000 brought into view by the control's own scrolling,
// then repainted; and the view at the line's start, where a key more than 65,536 pixels
// to the right would come back if its position wrapped.
TEST_F(SideBySide, KeysAtFarColumnsMatchTheControlScrolledOrNot) {
    rule->Keywords().Add(L"velmora;blue");
    const std::wstring line = LongLetterLine(12000);
    Show(line + L"\r\n" + line + L"\r\n");
    TComparison seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0) << "not scrolled, first at x " << seen.FirstDifferenceX;
    const int average = colouring->Canvas().TextMetrics().tmAveCharWidth;
    ASSERT_GT(average, 0);
    HDC dc = colouring->Canvas().Handle();
    for (int column : {100, 2500, 6000, 11000}) {
        SIZE prefix{};
        GetTextExtentPoint32W(dc, line.c_str(), column, &prefix);
        SendBoth(EM_LINESCROLL, -100000, 0);
        SendBoth(EM_LINESCROLL, (prefix.cx - 200) / average, 0);
        for (bool repainted : {false, true}) {
            if (repainted) RepaintBoth();
            seen = Compare();
            EXPECT_EQ(seen.InkDiffers, 0) << "column " << column << (repainted ? ", repainted" : "")
                                          << ", first at x " << seen.FirstDifferenceX;
            EXPECT_GT(seen.Coloured, 20) << "column " << column;
        }
    }
    colouring->Canvas().FreeHandle();
}

TEST_F(SideBySide, NoKeySliversInTheMarginAfterScrollingSideways) {
    rule->Keywords().Add(L"<P>;blue");
    rule->Keywords().Add(L"<BR>;blue");
    std::wstring text;
    for (int i = 0; i < 12; ++i)
        text += L"<P>x</P><BR>" + std::wstring(130, L'a') + L"\r\n";
    Show(text);
    for (int i = 0; i < 3; ++i) {
        SendBoth(WM_HSCROLL, SB_LINERIGHT, 0);
        const TComparison seen = Compare();
        EXPECT_EQ(seen.InkDiffers, 0)
            << "after " << i + 1 << " steps, first at x " << seen.FirstDifferenceX;
    }
    SendBoth(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Compare().InkDiffers, 0) << "after scrolling down";
}

TEST_F(SideBySide, AWrappingMemoColoursInPlace) {
    Make(ssVertical);
    rule->Keywords().Add(L"<html>;blue");
    std::wstring paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += L"word <html> more text ";
    Show(paragraph + L"\r\nsecond <html> line\r\n" + paragraph);
    const TComparison seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0) << "first at x " << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 100);
}

// A control that hands out no text buffer is read through WM_GETTEXT.
class TNoBufferMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;

  protected:
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
        if (Msg == EM_GETHANDLE) return 0;
        return TColorMemo::WndProc(Msg, W, L);
    }
};

TEST_F(SideBySide, AControlWithoutATextBufferIsReadByCopy) {
    TRecordingDialogs dialogs;
    Make<TNoBufferMemo>(ssBoth);
    rule->Keywords().Add(L"<html>;blue");
    Show(L"first line\r\nplain <html> text\r\n");
    const TComparison seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0);
    EXPECT_GT(seen.Coloured, 10);
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

TEST_F(SideBySide, RightToLeftLinesStayPlainAndOthersColour) {
    SKIP_WITHOUT_CORPUS();
    rule->Keywords().Add(L"<p>;blue");
    rule->Keywords().Add(L"</p>;blue");
    rule->Keywords().Add(L"<div;blue");
    const std::wstring page = CorpusText("alreq_text_boundary_selection_000.html");
    ASSERT_NE(page.find(L"<p>\u06a9\u06cc"), std::wstring::npos) << "the Arabic lines";
    Show(page);
    SendBoth(EM_LINESCROLL, 0, 18);
    RepaintBoth();
    const TComparison seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0) << "first at x " << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 10) << "the <div lines are coloured";
}

// Pages whose long lines split into far more runs than Wine's control can shape: ttml2's
// of 43,561 characters, and jlreq's of English and Japanese. The control draws their text
// only while it has the focus. The memo shows them either way, as the control does with
// the focus, and their keys go over them.
TEST_F(SideBySide, LinesTheControlCannotShapeShowWithOrWithoutTheFocus) {
    SKIP_WITHOUT_CORPUS();
    rule->Keywords().Add(L"<;blue");
    const struct {
        const char* Page;
        int Line;                  // the first line in view
        std::vector<int> Scrolls;  // in characters
    } kPages[] = {{"ttml2_spec_ttml2.html", 352, {0, 3000, 20000, 38000}},
                  {"jlreq_index.html", 268, {0, 400, 900}}};
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.Page);
        Show(CorpusText(page.Page));
        SendBoth(EM_LINESCROLL, 0, page.Line);
        for (int chars : page.Scrolls) {
            for (const TComparison& seen : CompareScrolledBy(chars)) {
                EXPECT_EQ(seen.InkDiffers, 0)
                    << "scrolled by " << chars << ", first at x " << seen.FirstDifferenceX;
                EXPECT_GT(seen.Coloured, 10) << "scrolled by " << chars;
            }
        }
        SendBoth(EM_LINESCROLL, -1000000, 0);
        RepaintBoth();
        EXPECT_GT(Compare().Coloured, 10) << "the short lines in view are coloured";
    }
}

// Lines too long, in too many runs, to shape: a pasted one of 6,000 characters with a key
// every 20, one of a minified script with none (which the memo once left blank with the
// focus in it, as after opening it from the browser window), and one with tabs (whose
// stops on such a line lie apart otherwise than on a line the control shapes). Each
// shows, with its keys, whether the memo has the focus or not, also as the focus comes
// and goes.
TEST_F(SideBySide, AnUnshapedLineShowsWithOrWithoutTheFocus) {
    rule->Keywords().Add(L"<P>;blue");
    const struct {
        const wchar_t* Piece;
        std::size_t Length;
        bool Keys;
    } kLines[] = {{L"<P>lorem ipsum dol ", 6000, true},
                  {L"e[u]=a(n,r);", 3000, false},
                  {L"<P>lo\trem;", 3000, true}};
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.Piece);
        Show(L"first\r\n" + Repeated(c.Piece, c.Length) + L"\r\nlast\r\n");
        const TComparison unfocused = CompareWithFocusedPlain(false);
        EXPECT_EQ(unfocused.InkDiffers, 0) << "first at x " << unfocused.FirstDifferenceX;
        EXPECT_EQ(unfocused.Coloured > 50, c.Keys);

        // The focus coming and going repaints the memo, without being asked to.
        const TWindowPixels theirs = FocusedPixels(*plain);
        colouring->SetFocus();
        UpdateWindow(colouring->Handle());
        HideCaret(colouring->Handle());
        const TComparison gained = Compare(TWindowPixels(colouring->Handle()), theirs);
        ShowCaret(colouring->Handle());
        EXPECT_EQ(gained.InkDiffers, 0) << "focus gained, first at x " << gained.FirstDifferenceX;
        SetFocus(form->Handle());
        UpdateWindow(colouring->Handle());
        const TComparison lost = Compare(TWindowPixels(colouring->Handle()), theirs);
        EXPECT_EQ(lost.InkDiffers, 0) << "focus lost, first at x " << lost.FirstDifferenceX;

        for (int chars : {0, 1500, 2900}) {
            for (const TComparison& seen : CompareScrolledBy(chars)) {
                EXPECT_EQ(seen.InkDiffers, 0)
                    << "scrolled by " << chars << ", first at x " << seen.FirstDifferenceX;
                EXPECT_EQ(seen.Coloured > 50, c.Keys) << "scrolled by " << chars;
            }
        }
    }
}

// An unshaped line with characters the memo's font does not have (CJK, and one beyond
// U+FFFF): the control draws them with a linked font, and the memo places its own text
// and the keys after them as the control does, with the focus or without.
TEST_F(SideBySide, AnUnshapedLinePlacesCharactersFromLinkedFonts) {
    rule->Keywords().Add(L"<P>;blue");
    std::wstring line = Repeated(L"<P>ab;", 1200);
    line.insert(30, L"\u65E5\u672C");
    line.insert(70, L"\U0001F600");
    Show(L"first\r\n" + line + L"\r\nlast\r\n");
    for (const TComparison& seen : CompareWithAndWithoutFocus()) {
        EXPECT_EQ(seen.InkDiffers, 0) << "first at x " << seen.FirstDifferenceX;
        EXPECT_GT(seen.Coloured, 50);
    }
}

// OnDraw handlers that make the memo paint while its pass draws, or change its text:
// afterwards the screen is as if they had not.
TEST_F(SideBySide, HandlersThatRepaintOrChangeTheTextLeaveTheKeysRight) {
    TRecordingDialogs dialogs;
    colouring->SetColorLimMax(50);
    rule->SetKeyDrawingType(dtEventDraw);
    int calls = 0;
    std::wstring replacement;
    colouring->OnDraw = [&](TObject*, const wchar_t* FromPos, std::span<TKeyDescr> A,
                            int& ItemsCount) {
        ++calls;
        const std::wstring_view span(FromPos);
        for (std::size_t at = span.find(L"<b>"); at != std::wstring_view::npos && ItemsCount < 50;
             at = span.find(L"<b>", at + 1)) {
            A[ItemsCount++] =
                TKeyDescr{static_cast<int>(at), static_cast<int>(at) + 2, clBlue, 1, 0};
        }
        if (!replacement.empty()) {
            const std::wstring text = std::move(replacement);
            replacement.clear();
            colouring->SetText(text);
        } else if (calls < 4) {
            InvalidateRect(colouring->Handle(), nullptr, FALSE);
            UpdateWindow(colouring->Handle());
        }
    };
    Show(L"one <b> two\r\n<b>three</b> <b>\r\n");
    TComparison seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0) << "repainted inside the pass, first at x "
                                  << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 20);
    EXPECT_GE(calls, 4);

    replacement = L"xxx\r\nfour <b> and <b>\r\n";
    plain->SetText(replacement);
    RepaintBoth();
    RepaintBoth();
    seen = Compare();
    EXPECT_EQ(seen.InkDiffers, 0) << "text changed inside the pass, first at x "
                                  << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 20);
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

// Counts the passes that draw straight onto the window, outside a paint.
class TPassCountingMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;
    int Passes = 0;

  protected:
    void EditBeginPass() override {
        ++Passes;
        TColorMemo::EditBeginPass();
    }
};

// A typed character: the control repaints its line, and the pass over that line alone
// would only draw into that repaint, so it is left to the paint's pass.
TEST_F(SideBySide, TypingDrawsTheCaretsLineOnceThroughThePaint) {
    TPassCountingMemo& memo = Make<TPassCountingMemo>(ssBoth);
    rule->Keywords().Add(L"<b>;blue");
    Show(L"first <b> line\r\nsecond line\r\n");
    const auto type = [&](TMemo& Memo) {
        Memo.SetFocus();
        SendMessageW(Memo.Handle(), EM_SETSEL, 11, 11);
        UpdateWindow(Memo.Handle());
        const int before = memo.Passes;
        for (wchar_t c : std::wstring(L"x<b>y")) {
            SendMessageW(Memo.Handle(), WM_CHAR, c, 1);
            UpdateWindow(Memo.Handle());
        }
        Application->ProcessMessages();
        HideCaret(Memo.Handle());
        TWindowPixels pixels(Memo.Handle());
        ShowCaret(Memo.Handle());
        return std::make_pair(std::move(pixels), memo.Passes - before);
    };
    auto [ours, passes] = type(*colouring);
    auto [theirs, none] = type(*plain);
    SetFocus(form->Handle());
    const TComparison seen = Compare(ours, theirs);
    EXPECT_EQ(seen.InkDiffers, 0) << "first at x " << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 40) << "both keys";
    EXPECT_EQ(passes, 5) << "one pass a character, the paint's";
    EXPECT_EQ(none, 0);
}

// Lines taken as ones the control cannot shape without asking it, for their many script
// items: the control cannot shape them indeed. Lines of fewer items, and a long line of
// letters, are left to ask it.
TEST_F(SideBySide, LinesTakenUnaskedAsUnshapedAreSoForTheControl) {
    struct TLine {
        std::wstring Text;
        int Beyond;  // 1 or 0; -1 for a corpus line, which may be either
    };
    std::vector<TLine> lines = {{Repeated(L"a;", 1100), 1},
                                {Repeated(L"<P>x</P>", 2400), 1},
                                {Repeated(L"e[u]=a(n,r); ", 1300), 1},
                                {Repeated(L"a1", 1100), 1},
                                {Repeated(L"a;", 400), 0},
                                {LongLetterLine(3000), 0}};
    if (CorpusAvailable()) {
        for (const char* name : {"jlreq_index.html", "ttml2_spec_ttml2.html"}) {
            const std::wstring page = CorpusText(name);
            for (std::size_t at = 0; at < page.size();) {
                std::size_t next = page.find(L"\r\n", at);
                if (next == std::wstring::npos) next = page.size();
                if (next - at >= TShapedLines::kAlwaysShapedLength)
                    lines.push_back({page.substr(at, next - at), -1});
                at = next + 2;
            }
        }
    }
    int claimed = 0;
    for (const TLine& line : lines) {
        const bool beyond = TShapedLines::BeyondShaping(line.Text);
        if (line.Beyond >= 0) {
            EXPECT_EQ(beyond, line.Beyond == 1) << line.Text.substr(0, 40);
        }
        if (!beyond) continue;
        ++claimed;
        plain->SetText(L"x\r\n" + line.Text + L"\r\n");
        const auto xOf = [&](int Index) {
            return LOWORD(SendMessageW(plain->Handle(), EM_POSFROMCHAR, Index, 0));
        };
        EXPECT_EQ(xOf(3 + 40), xOf(3)) << "shaped: " << line.Text.substr(0, 40);
    }
    EXPECT_GE(claimed, 4);
}

// Keys and the mouse as they come, the modifiers held in the thread's keyboard state.
void PressKey(HWND Window, WORD Key, bool Shift = false, bool Ctrl = false) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = Shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = Ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(Window, WM_KEYDOWN, Key, 1);
    SendMessageW(Window, WM_KEYUP, Key, 0xC0000001);
    state[VK_SHIFT] = state[VK_LSHIFT] = state[VK_CONTROL] = state[VK_LCONTROL] = 0;
    SetKeyboardState(state);
}

void Click(HWND Window, int X, int Y, bool Shift = false) {
    const WPARAM shift = Shift ? MK_SHIFT : 0;
    SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKELPARAM(X, Y));
    SendMessageW(Window, WM_LBUTTONUP, shift, MAKELPARAM(X, Y));
}

void Drag(HWND Window, int FromX, int ToX, int Y) {
    SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(FromX, Y));
    SendMessageW(Window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((FromX + ToX) / 2, Y));
    SendMessageW(Window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ToX, Y));
    SendMessageW(Window, WM_LBUTTONUP, 0, MAKELPARAM(ToX, Y));
}

// Where a memo with the focus has its caret, selection and view.
struct TCaretState {
    DWORD SelStart = 0;
    DWORD SelEnd = 0;
    POINT Caret{};
    int ScrollX = 0;
};

TCaretState CaretStateOf(TMemo& Memo) {
    TCaretState state;
    SendMessageW(Memo.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&state.SelStart),
                 reinterpret_cast<LPARAM>(&state.SelEnd));
    GetCaretPos(&state.Caret);
    state.ScrollX = GetScrollPos(Memo.Handle(), SB_HORZ);
    return state;
}

std::ostream& operator<<(std::ostream& Out, const TCaretState& State) {
    return Out << "selection " << State.SelStart << "-" << State.SelEnd << ", caret at ("
               << State.Caret.x << ", " << State.Caret.y << "), scrolled by " << State.ScrollX;
}

// What Text looks like in the memo's font, black on the paper, as many pixels wide as it
// is and a line high: inked or not, row by row.
std::vector<bool> InkOfText(TMemo& Memo, const std::wstring& Text, SIZE& Size) {
    HWND window = Memo.Handle();
    HDC screen = GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, Text.c_str(), static_cast<int>(Text.size()), &Size);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, Size.cx, Size.cy);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, Size.cx, Size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(dc, 0, 0, Text.c_str(), static_cast<int>(Text.size()));
    std::vector<bool> ink;
    for (int y = 0; y < Size.cy; ++y) {
        for (int x = 0; x < Size.cx; ++x)
            ink.push_back(GetPixel(dc, x, y) != GetSysColor(COLOR_WINDOW));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    return ink;
}

// A window's pixels with its frame: the border and the scroll bars.
struct TFramePixels {
    explicit TFramePixels(HWND Window) {
        RECT bounds{};
        GetWindowRect(Window, &bounds);
        const int width = bounds.right - bounds.left;
        const int height = bounds.bottom - bounds.top;
        HDC dc = GetWindowDC(Window);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        Bits.resize(static_cast<std::size_t>(width) * height);
        GetDIBits(memory, bitmap, 0, height, Bits.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(Window, dc);
    }
    std::vector<DWORD> Bits;
};

// The pixels that differ between the screen and a whole repaint, and where they lie; empty
// when none does.
std::string StaleOnScreen(HWND Window) {
    const auto screen = [Window] {
        UpdateWindow(Window);
        HideCaret(Window);
        const TWindowPixels pixels(Window);
        ShowCaret(Window);
        return pixels;
    };
    const TWindowPixels shown = screen();
    InvalidateRect(Window, nullptr, TRUE);
    const TWindowPixels repainted = screen();
    int count = 0;
    RECT box{INT_MAX, INT_MAX, -1, -1};
    for (std::size_t i = 0; i < shown.Size(); ++i) {
        if (shown.At(i) == repainted.At(i)) continue;
        ++count;
        const int x = static_cast<int>(i) % shown.Width(), y = static_cast<int>(i) / shown.Width();
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
    }
    std::ostringstream out;
    if (count) out << count << " in (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
    return out.str();
}

// The memo, focused, shows Text just left of its caret, the caret inside the view.
void ExpectShownLeftOfTheCaret(TMemo& Memo, const std::wstring& Text) {
    Memo.SetFocus();
    InvalidateRect(Memo.Handle(), nullptr, TRUE);
    UpdateWindow(Memo.Handle());
    const TCaretState state = CaretStateOf(Memo);
    SIZE size{};
    const std::vector<bool> wanted = InkOfText(Memo, Text, size);
    RECT format{};
    SendMessageW(Memo.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    ASSERT_GE(state.Caret.x - size.cx, format.left) << state;
    ASSERT_LE(state.Caret.x, format.right) << state;
    HideCaret(Memo.Handle());
    const TWindowPixels shown(Memo.Handle(), RECT{state.Caret.x - size.cx, state.Caret.y,
                                                  state.Caret.x, state.Caret.y + size.cy});
    ShowCaret(Memo.Handle());
    int differs = 0;
    for (std::size_t i = 0; i < wanted.size() && i < shown.Size(); ++i)
        differs += wanted[i] != (shown.At(i) != GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(differs, 0) << "pixels unlike the text left of the caret, " << state;
}

// The pixels in the highlight's colour on the caret's row, in the Width pixels right of the
// caret.
int HighlightedRightOfTheCaret(TMemo& Memo, int Width) {
    UpdateWindow(Memo.Handle());
    POINT caret{};
    GetCaretPos(&caret);
    const TWindowPixels row(Memo.Handle(),
                            RECT{caret.x + 1, caret.y + 2, caret.x + Width, caret.y + 8});
    return row.Count(GetSysColor(COLOR_HIGHLIGHT));
}

// The first 1,000 characters of a line that the control cannot shape form a line that it
// shapes: the caret at a column of the first stands where the control's own caret stands
// on the second, the view scrolled alike, and the pixels of the two lines are the same.
TEST_F(SideBySide, TheCaretOnAnUnshapedLineStandsWhereItsCharacterIsDrawn) {
    rule->Keywords().Add(L"<P>;blue");
    const std::wstring line = Repeated(L"<P>lorem ipsum dol ", 6000);
    colouring->SetText(L"first\r\n" + line + L"\r\n");
    plain->SetText(L"first\r\n" + line.substr(0, 1000) + L"\r\n");
    const auto caretAt = [](TMemo& Memo, int Column) {
        Memo.SetFocus();
        SendMessageW(Memo.Handle(), EM_SETSEL, 7 + Column, 7 + Column);
        UpdateWindow(Memo.Handle());
        return CaretStateOf(Memo);
    };
    for (int column : {1, 4, 37, 120, 199, 400, 60, 0}) {
        const TCaretState ours = caretAt(*colouring, column);
        const TCaretState theirs = caretAt(*plain, column);
        EXPECT_EQ(ours.Caret.x, theirs.Caret.x) << "column " << column;
        EXPECT_EQ(ours.Caret.y, theirs.Caret.y) << "column " << column;
        EXPECT_EQ(ours.ScrollX, theirs.ScrollX) << "column " << column;
    }
    SetFocus(form->Handle());
    RepaintBoth();
    const int height = colouring->Canvas().TextMetrics().tmHeight;
    colouring->Canvas().FreeHandle();
    RECT format{};
    SendMessageW(plain->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const RECT row{0, format.top + height, format.right, format.top + 2 * height};
    const TComparison seen =
        Compare(TWindowPixels(colouring->Handle(), row), TWindowPixels(plain->Handle(), row));
    EXPECT_EQ(seen.InkDiffers, 0) << "first at x " << seen.FirstDifferenceX;
    EXPECT_GT(seen.Coloured, 20) << "the keys are drawn";
}

// Keys and the mouse on a line of 100,000 characters that the control cannot shape. Near
// its start the memo's caret, selection and view are the control's own on the line's
// first 200 characters, which it shapes. Out to the line's end the view follows the caret,
// and what is typed there shows.
TEST_F(SideBySide, TheCaretAndTheViewFollowKeysAndClicksOnAnUnshapedLine) {
    // Below a line of letters, which the control shapes however long.
    const std::wstring first = LongLetterLine(300);
    const int s = static_cast<int>(first.size()) + 2;  // the long line's start
    const std::wstring line = Repeated(L"e[u]=a(n,r); ", 100000);
    colouring->SetText(first + L"\r\n" + line);
    plain->SetText(first + L"\r\n" + line.substr(0, 200) + L"\r\n");
    const int height = colouring->Canvas().TextMetrics().tmHeight;
    const int width = colouring->Canvas().TextWidth(line);
    colouring->Canvas().FreeHandle();
    RECT format{};
    SendMessageW(plain->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // The control scrolls such a line as far as its length in average character widths.
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    GetScrollInfo(colouring->Handle(), SB_HORZ, &range);
    ASSERT_GE(range.nMax + 1, width) << "the control scrolls to the line's end";
    const int row = format.top + height + height / 2;  // the long line's
    const struct {
        const char* Name;
        int From;  // the caret's index beforehand
        std::function<void(HWND)> Act;
    } kActs[] = {
        {"Right", s + 10, [](HWND W) { PressKey(W, VK_RIGHT); }},
        {"Left", s + 10, [](HWND W) { PressKey(W, VK_LEFT); }},
        {"Shift+Right twice", s + 10,
         [](HWND W) {
             PressKey(W, VK_RIGHT, true);
             PressKey(W, VK_RIGHT, true);
         }},
        {"Ctrl+Right", s + 10, [](HWND W) { PressKey(W, VK_RIGHT, false, true); }},
        {"Home", s + 120, [](HWND W) { PressKey(W, VK_HOME); }},
        {"Up, scrolled", s + 150, [](HWND W) { PressKey(W, VK_UP); }},
        {"Down", 3, [](HWND W) { PressKey(W, VK_DOWN); }},
        {"Down, scrolled", 150, [](HWND W) { PressKey(W, VK_DOWN); }},
        {"Down, Right, Up, Down", 5,
         [](HWND W) {
             PressKey(W, VK_DOWN);
             PressKey(W, VK_RIGHT);
             PressKey(W, VK_UP);
             PressKey(W, VK_DOWN);
         }},
        {"Shift+Down", 4, [](HWND W) { PressKey(W, VK_DOWN, true); }},
        {"a click at x 500", s + 10, [row](HWND W) { Click(W, 500, row); }},
        {"a click at x 37, scrolled", s + 150, [row](HWND W) { Click(W, 37, row); }},
        {"a shift-click at x 300", s + 10, [row](HWND W) { Click(W, 300, row, true); }},
        {"a drag from x 100 to 400", s, [row](HWND W) { Drag(W, 100, 400, row); }},
        {"a drag from x 400 back to 60", s, [row](HWND W) { Drag(W, 400, 60, row); }},
        {"a double click", s,
         [row](HWND W) {
             Click(W, 222, row);
             SendMessageW(W, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(222, row));
             SendMessageW(W, WM_LBUTTONUP, 0, MAKELPARAM(222, row));
         }},
    };
    for (const auto& act : kActs) {
        TCaretState after[2];
        for (TMemo* memo : {static_cast<TMemo*>(colouring.get()), plain.get()}) {
            memo->SetFocus();
            SendMessageW(memo->Handle(), EM_SETSEL, act.From, act.From);
            act.Act(memo->Handle());
            UpdateWindow(memo->Handle());
            after[memo == plain.get()] = CaretStateOf(*memo);
        }
        SetFocus(form->Handle());
        EXPECT_EQ(after[0].SelStart, after[1].SelStart) << act.Name << ": " << after[0];
        EXPECT_EQ(after[0].SelEnd, after[1].SelEnd) << act.Name << ": " << after[0];
        EXPECT_EQ(after[0].Caret.x, after[1].Caret.x) << act.Name << ": " << after[0];
        EXPECT_EQ(after[0].Caret.y, after[1].Caret.y) << act.Name << ": " << after[0];
        EXPECT_EQ(after[0].ScrollX, after[1].ScrollX) << act.Name << ": " << after[0];
    }

    // Out to the line's end and back, on the memo alone.
    HWND memo = colouring->Handle();
    const auto end = static_cast<DWORD>(s + line.size());
    colouring->SetFocus();
    SendMessageW(memo, EM_SETSEL, s, s);
    PressKey(memo, VK_END);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, end);
    EXPECT_GT(CaretStateOf(*colouring).ScrollX, 65536) << "past 16 bits of pixels";
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 6));
    for (wchar_t c : std::wstring(L"QQ"))
        SendMessageW(memo, WM_CHAR, c, 1);
    EXPECT_EQ(colouring->Text().substr(s + line.size()), L"QQ");
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 4) + L"QQ");
    // Selected, the two letters show highlighted (Wine's control draws a selection past 16
    // bits of pixels elsewhere).
    PressKey(memo, VK_LEFT, true);
    PressKey(memo, VK_LEFT, true);
    EXPECT_EQ(StaleOnScreen(memo), "") << "a selection";
    EXPECT_GT(HighlightedRightOfTheCaret(*colouring, 8), 0) << "the selection is highlighted";
    PressKey(memo, VK_END);
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 4) + L"QQ");
    // The scroll bars show what they show when drawn anew.
    HideCaret(memo);
    const TFramePixels typed(memo);
    RedrawWindow(memo, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(typed.Bits == TFramePixels(memo).Bits) << "the scroll bars";
    ShowCaret(memo);
    PressKey(memo, VK_HOME, false, true);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, 0u);
    EXPECT_EQ(CaretStateOf(*colouring).ScrollX, 0);
    PressKey(memo, VK_END, false, true);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, end + 2);
    ExpectShownLeftOfTheCaret(*colouring, L"QQ");
    PressKey(memo, VK_LEFT);
    PressKey(memo, VK_LEFT);
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 4));
    PressKey(memo, VK_HOME);
    const TCaretState home = CaretStateOf(*colouring);
    EXPECT_EQ(home.SelEnd, static_cast<DWORD>(s));
    EXPECT_EQ(home.ScrollX, 0);
    EXPECT_EQ(home.Caret.x, format.left);
    SetFocus(form->Handle());
}

// A line the control cannot shape, of letters wider than the font's average: the control
// scrolls no further than the line's length in average widths, well short of its end. The
// view goes on past that with the caret, and what it shows there, with the focus and
// without, typed, selected or clicked, is what a whole repaint draws.
TEST_F(SideBySide, TheViewFollowsTheCaretPastTheControlsReachOnAnUnshapedLine) {
    const std::wstring line = Repeated(L"W[M]=m(W,M); ", 40000);
    const int s = 7;  // the long line's start, below "first"
    colouring->SetText(L"first\r\n" + line + L"\r\nlast");
    const int width = colouring->Canvas().TextWidth(line);
    const int height = colouring->Canvas().TextMetrics().tmHeight;
    colouring->Canvas().FreeHandle();
    HWND memo = colouring->Handle();
    RECT format{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    GetScrollInfo(memo, SB_HORZ, &range);
    ASSERT_LT(range.nMax + 1 + (format.right - format.left), width)
        << "the line's end lies past the control's reach";
    const auto end = static_cast<DWORD>(s + line.size());
    const int row = format.top + height + height / 2;

    colouring->SetFocus();
    SendMessageW(memo, EM_SETSEL, s, s);
    PressKey(memo, VK_END);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, end);
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 6));
    EXPECT_EQ(StaleOnScreen(memo), "") << "after End";
    for (wchar_t c : std::wstring(L"QQ"))
        SendMessageW(memo, WM_CHAR, c, 1);
    EXPECT_EQ(colouring->Text().substr(s + line.size(), 4), L"QQ\r\n");
    ExpectShownLeftOfTheCaret(*colouring, line.substr(line.size() - 4) + L"QQ");
    EXPECT_EQ(StaleOnScreen(memo), "") << "after typing";
    // Without the focus the memo shows the same.
    const TCaretState typed = CaretStateOf(*colouring);
    SetFocus(form->Handle());
    EXPECT_EQ(StaleOnScreen(memo), "") << "without the focus";
    colouring->SetFocus();
    EXPECT_EQ(CaretStateOf(*colouring).Caret.x, typed.Caret.x);

    // A selection of the two letters is drawn highlighted, and goes with End.
    PressKey(memo, VK_LEFT, true);
    PressKey(memo, VK_LEFT, true);
    EXPECT_EQ(CaretStateOf(*colouring).SelStart, end);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, end + 2);
    EXPECT_EQ(StaleOnScreen(memo), "") << "a selection";
    EXPECT_GT(HighlightedRightOfTheCaret(*colouring, 8), 0) << "the selection is highlighted";
    PressKey(memo, VK_END);
    EXPECT_EQ(CaretStateOf(*colouring).SelStart, end + 2);
    EXPECT_EQ(CaretStateOf(*colouring).Caret.x, typed.Caret.x);

    // A click on the last letter's left half puts the caret before it; one on the line above
    // lands past that line's end.
    const int qWidth = colouring->Canvas().TextWidth(L"Q");
    colouring->Canvas().FreeHandle();
    Click(memo, typed.Caret.x - qWidth + 1, row);
    EXPECT_EQ(CaretStateOf(*colouring).SelEnd, end + 1);
    EXPECT_EQ(CaretStateOf(*colouring).Caret.x, typed.Caret.x - qWidth);
    EXPECT_EQ(StaleOnScreen(memo), "") << "after a click";
    Click(memo, typed.Caret.x, format.top + height / 2);
    const TCaretState above = CaretStateOf(*colouring);
    EXPECT_EQ(above.SelEnd, 5u);
    EXPECT_GE(above.Caret.x, format.left) << "the view follows the caret back";
    EXPECT_LT(above.Caret.x, format.right) << "the view follows the caret back";
    EXPECT_EQ(StaleOnScreen(memo), "") << "after the click above";
    // Down goes straight below, to the nearest place between two letters.
    PressKey(memo, VK_DOWN);
    EXPECT_NEAR(CaretStateOf(*colouring).Caret.x, above.Caret.x, 6);
    EXPECT_EQ(CaretStateOf(*colouring).Caret.y, format.top + height);
    EXPECT_EQ(StaleOnScreen(memo), "") << "after Down";
    // The scroll bar moves the control's own view: what the screen shows is drawn anew.
    PressKey(memo, VK_END);
    SendMessageW(memo, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(StaleOnScreen(memo), "") << "after the scroll bar's left arrow";
    PressKey(memo, VK_HOME);
    const TCaretState home = CaretStateOf(*colouring);
    EXPECT_EQ(home.SelEnd, static_cast<DWORD>(s));
    EXPECT_EQ(home.ScrollX, 0);
    EXPECT_EQ(home.Caret.x, format.left);
    EXPECT_EQ(StaleOnScreen(memo), "") << "after Home";
    SetFocus(form->Handle());
}

// Lines of real pages that the control cannot shape: typed at their end, the text shows
// there, the caret after it.
TEST_F(SideBySide, WhatIsTypedAtTheEndOfUnshapedLinesOfRealPagesShows) {
    SKIP_WITHOUT_CORPUS();
    // The editor's keys, so that the long lines hold coloured runs as they do there.
    for (const wchar_t* entry : DefaultKeywords)
        rule->Keywords().Add(entry);
    rule->SetKeyCase(false);
    for (const char* name : {"jlreq_index.html", "coffee-script_1.9.2_esc.js"}) {
        SCOPED_TRACE(name);
        const std::wstring page = CorpusText(name);
        const TLongestLine longest = LongestLine(page);
        ASSERT_GT(longest.Length, 2000u);
        colouring->SetTextInStages(page);
        while (colouring->Filling())
            PumpMessages();
        colouring->SetFocus();
        // Down from the line above, as a user comes to it.
        const std::size_t above = page.rfind(L"\r\n", longest.Start - 3) + 2;
        SendMessageW(colouring->Handle(), EM_SETSEL, above, above);
        SendMessageW(colouring->Handle(), EM_SCROLLCARET, 0, 0);
        SetForegroundWindow(form->Handle());
        colouring->SetFocus();
        PressKeys({VK_DOWN});
        PressKeys({VK_END});
        PressKeys({VK_SHIFT, 'Q', 'Q'});
        EXPECT_EQ(colouring->Text().substr(longest.Start + longest.Length, 2), L"QQ");
        ExpectShownLeftOfTheCaret(*colouring, L"QQ");
        SetFocus(form->Handle());
    }
}


// Typed, cut or pasted at the end of a line after End scrolled the view sideways, the change
// shows at once: what the screen holds after the paints waiting is what a whole repaint
// draws. (Wine's own control leaves the old pixels there until the next paint: typing when
// the text holds a line wider than 16 bits of pixels, a cut or a paste at any line's end.)
TEST_F(SideBySide, ChangesAtTheEndOfALineScrolledSidewaysShowAtOnce) {
    const std::wstring line = Repeated(L"word ", 285) + L"zz";
    std::wstring wideBelow;
    for (int i = 0; i < 40; ++i)
        wideBelow += L"next\r\n";
    wideBelow += Repeated(L"abc def ", 43000) + L"\r\n";
    for (const std::wstring& rest : {std::wstring(L"next\r\n"), wideBelow}) {
        SCOPED_TRACE(rest.size() > 100 ? "a line wider than 16 bits of pixels below" : "short lines");
        for (TMemo* memo : {plain.get(), static_cast<TMemo*>(colouring.get())}) {
            SCOPED_TRACE(memo == plain.get() ? "plain" : "colouring");
            memo->SetText(line + L"\r\n" + rest);
            memo->SetFocus();
            SetForegroundWindow(form->Handle());
            PressKeys({VK_END});
            PressKeys({VK_SHIFT, 'Q', 'Q'});
            ASSERT_EQ(memo->Text().substr(line.size(), 4), L"QQ\r\n");
            EXPECT_EQ(StaleOnScreen(memo->Handle()), "") << "after typing";
            // Each step, and the end of the line after it (from the line's last two letters).
            const struct {
                const char* Name;
                std::vector<WORD> Keys;
                const wchar_t* End;
            } steps[] = {
                {"Backspace", {VK_BACK}, L"zzQ\r"},
                {"Delete", {VK_LEFT, VK_DELETE}, L"zz\r\n"},
                {"a selection", {VK_SHIFT, VK_LEFT, VK_LEFT}, L"zz\r\n"},
                {"Ctrl+X", {VK_CONTROL, 'X'}, L"\r\nne"},
                {"Ctrl+V", {VK_CONTROL, 'V'}, L"zz\r\n"},
                {"Ctrl+Z", {VK_CONTROL, 'Z'}, L"zzQQ"},
            };
            for (const auto& step : steps) {
                PressKeys(step.Keys);
                EXPECT_EQ(memo->Text().substr(line.size() - 2, 4), step.End) << step.Name;
                EXPECT_EQ(StaleOnScreen(memo->Handle()), "") << "after " << step.Name;
            }
        }
    }
    SetFocus(form->Handle());
}

}  // namespace
