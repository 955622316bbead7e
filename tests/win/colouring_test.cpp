// The colouring memo on the real edit control: what reaches the screen, where the memo
// works out the control's layout itself, and hot spots under the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "controls/colmemo/win/color_memo.h"
#include "platform/win/forms.h"
#include "platform/win/screen.h"
#include "resources/resource.h"
#include "win_test_support.h"

namespace {

// The tests judge colouring by counting pixels of an exact colour in the rectangle of a few
// characters. Coloured text is checked against a low threshold, such as more than 10 pixels,
// because the exact number depends on the font.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// The reply packs x and y into two 16-bit halves that are signed, since a character scrolled out
// of view has negative coordinates. Without the casts to short, an x of -16 would read as 65520. A
// reply of -1, for an index past the end, becomes the point (-1, -1).
POINT PosOf(HWND Edit, int Index) {
    const DWORD reply = static_cast<DWORD>(SendMessageW(Edit, EM_POSFROMCHAR, Index, 0));
    return POINT{static_cast<short>(LOWORD(reply)), static_cast<short>(HIWORD(reply))};
}

// The screen rectangle of the characters Beg .. End - 1 of one line.
RECT TextRect(HWND Edit, int Beg, int End, int LineHeight) {
    // Beg and End must lie on the same line, because only x is taken from End. End must also have
    // a position of its own, so callers keep some text after the characters they measure.
    const POINT a = PosOf(Edit, Beg);
    const POINT b = PosOf(Edit, End);
    return RECT{a.x, a.y, b.x, a.y + LineHeight};
}

// Lets a test release a button without the control's own handling of the message (a
// right release would open the control's context menu and wait for the user).
class TProbeMemo : public TColorMemo {
  public:
    using TColorMemo::MouseUp;
    using TColorMemo::TColorMemo;
};

// One form serves the whole suite, while a new memo is made on it for each test, so text,
// scrolling and selection don't carry over. The memo goes with the fixture object at the end of
// its test, before TearDownTestSuite destroys the form that owns it.
class Colouring : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(500, 300);
        form->Show();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        memo = std::make_unique<TProbeMemo>(form.get());
        memo->SetScrollBars(ssBoth);
        memo->SetBounds(0, 0, 500, 300);
        TColorRule* rule = memo->ColorRules().Add();
        rule->SetKeyDrawingType(dtKeyShow);
        // A keyword entry is the text, a semicolon and the colour name. The tests write <html> in
        // lower case and expect this upper-case entry to colour it.
        rule->Keywords().Add(L"<HTML>;blue");
        rule->Keywords().Add(L"</BODY>;green");
        rule->SetZOrder(1);
        rule->SetPartWord(true);
        PumpMessages();
    }

    void Show(const std::wstring& text) {
        memo->SetText(text);
        Repaint();
    }
    // Invalidating and updating makes the control paint before the call returns, and pumping then
    // handles whatever that posted. Reading pixels without this could catch the window before its
    // new text or selection is drawn.
    void Repaint() {
        InvalidateRect(memo->Handle(), nullptr, TRUE);
        UpdateWindow(memo->Handle());
        PumpMessages();
    }
    int LineHeight() { return memo->Canvas().TextMetrics().tmHeight; }
    // Works for characters of a single line that are in view at the moment of the call, since the
    // rectangle is read from the memo's window.
    TWindowPixels Pixels(int Beg, int End) {
        return TWindowPixels(memo->Handle(), TextRect(memo->Handle(), Beg, End, LineHeight()));
    }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TProbeMemo> memo;
};

TEST_F(Colouring, KeywordsReachTheScreenInTheirColours) {
    Show(L"plain <html> text </BODY> end\r\nsecond line");
    // The plain word takes indices 0 to 4, <html> 6 to 11 and </BODY> 18 to 24, and the end index
    // passed is one past the last character.
    EXPECT_GT(Pixels(6, 12).Count(kBlue), 10);
    EXPECT_GT(Pixels(18, 25).Count(kGreen), 10);
    const TWindowPixels plain = Pixels(0, 5);
    EXPECT_EQ(plain.Count(kBlue) + plain.Count(kGreen), 0);
    EXPECT_GT(plain.Count(RGB(0, 0, 0)), 10);
}

TEST_F(Colouring, SelectedTextKeepsTheSelectionColours) {
    Show(L"<html> and <html> x");
    // An edit control without the ES_NOHIDESEL style shows its selection only while it has the
    // focus, so the highlight could be missing without this.
    memo->SetFocus();
    SendMessageW(memo->Handle(), EM_SETSEL, 0, 6);
    Repaint();
    const TWindowPixels selected = Pixels(0, 6);
    EXPECT_EQ(selected.Count(kBlue), 0);
    EXPECT_GT(selected.Count(GetSysColor(COLOR_HIGHLIGHT)), 20);
    // The second <html>, at 11 to 16, is outside the selection and must stay blue, which shows
    // that the selection alone suppressed the colour of the first.
    EXPECT_GT(Pixels(11, 17).Count(kBlue), 10);
    SendMessageW(memo->Handle(), EM_SETSEL, 0, 0);
}

TEST_F(Colouring, APartlyVisibleBottomLineStaysPlain) {
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += L"<html> line\r\n";
    Show(text);
    RECT client;
    GetClientRect(memo->Handle(), &client);
    const int height = LineHeight();
    int cut = -1;
    for (int line = 0; line < 60; ++line) {
        const POINT at = PosOf(
            memo->Handle(), static_cast<int>(SendMessageW(memo->Handle(), EM_LINEINDEX, line, 0)));
        if (at.y + height >= client.bottom) {
            cut = line;
            break;
        }
    }
    // Rules out both -1, when no line reaches the edge, and 0, which would leave no full line
    // above to compare with.
    ASSERT_GT(cut, 0);
    const int start = static_cast<int>(SendMessageW(memo->Handle(), EM_LINEINDEX, cut, 0));
    const POINT at = PosOf(memo->Handle(), start);
    ASSERT_LT(at.y, client.bottom) << "the cut line shows in part";
    const POINT end = PosOf(memo->Handle(), start + 6);
    // The rectangle stops at the client area's bottom rather than a full line height, as only that
    // part of the line is on screen.
    const TWindowPixels cutLine(memo->Handle(), RECT{at.x, at.y, end.x, client.bottom});
    EXPECT_EQ(cutLine.Count(kBlue), 0);
    const int previous = static_cast<int>(SendMessageW(memo->Handle(), EM_LINEINDEX, cut - 1, 0));
    // The line just above is the counter-check: it fits completely and must be coloured, so the
    // zero count can't come from colouring being off altogether.
    EXPECT_GT(Pixels(previous, previous + 6).Count(kBlue), 10);
}

TEST_F(Colouring, ScrollingRecoloursTheLinesThatComeIntoView) {
    std::wstring text;
    for (int i = 0; i < 80; ++i)
        text += i == 30 ? L"<html> here\r\n" : L"plain line\r\n";
    Show(text);
    for (int i = 0; i < 25; ++i)
        SendMessageW(memo->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    // Messages are only pumped here, without Repaint, so the colour has to come from the painting
    // that scrolling itself causes.
    PumpMessages();
    ASSERT_EQ(memo->GetFirstVisibleLine(), 25);
    const int start = static_cast<int>(SendMessageW(memo->Handle(), EM_LINEINDEX, 30, 0));
    EXPECT_GT(Pixels(start, start + 6).Count(kBlue), 10);
}

TEST_F(Colouring, TheLayoutWorkedOutMatchesTheControlsOwnAnswers) {
    std::wstring text;
    for (int i = 0; i < 80; ++i) {
        text += L"\tline " + std::to_wstring(i) + L"\t<a href=\"x\">caf\u00e9 \u00a9</a>\t\t;\r\n";
        if (i % 7 == 0) text += L"\r\n";
        if (i % 11 == 0) text += L"\u65e5\u672c\u8a9e and tabs\tafter\r\n";
    }
    text += L"last line without break";
    memo->SetText(text);
    HWND edit = memo->Handle();
    // Once scrolled down only, then sideways too: the two ways the first line is placed.
    for (int sideways : {0, 3}) {
        // EM_LINESCROLL moves relative to the current position. The first pass goes 40 lines down,
        // the second 3 characters sideways and no lines, so the first visible line stays 40 in
        // both.
        SendMessageW(edit, EM_LINESCROLL, sideways, sideways ? 0 : 40);
        PumpMessages();
        TEditLayout layout;
        layout.Begin(edit, 5, TTextAccess::Buffer);
        ASSERT_TRUE(layout.Active());
        int worked = 0;
        const int first = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
        ASSERT_EQ(first, 40);
        const int from = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, first - 5, 0));
        const int to = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, first + 30, 0));
        for (int i = from; i < to; ++i) {
            // The layout may decline to answer, and an empty result is skipped here. The counter
            // worked keeps the test from passing on skipped answers alone.
            if (auto pos = layout.PosFromChar(i)) {
                ++worked;
                const POINT reply = PosOf(edit, i);
                ASSERT_EQ(*pos, (TPoint{reply.x, reply.y}))
                    << "index " << i << ", scrolled sideways " << sideways;
            }
            if (auto line = layout.LineFromChar(i)) {
                ASSERT_EQ(*line, SendMessageW(edit, EM_LINEFROMCHAR, i, 0)) << "index " << i;
            }
            // Like EM_LINELENGTH, LineLength takes a character index and not a line number.
            if (auto length = layout.LineLength(i)) {
                ASSERT_EQ(*length, SendMessageW(edit, EM_LINELENGTH, i, 0)) << "index " << i;
            }
        }
        for (int line = first - 5; line < first + 30; ++line) {
            if (auto start = layout.LineIndex(line)) {
                ASSERT_EQ(*start, SendMessageW(edit, EM_LINEINDEX, line, 0)) << "line " << line;
            }
        }
        EXPECT_GT(worked, 500) << "the visible lines are worked out, not asked for";
        layout.End();
    }

    TEditLayout layout;
    // At the end of the text the control's replies for past the end hold too.
    SendMessageW(edit, EM_LINESCROLL, 0, 1000);
    layout.Begin(edit, 0, TTextAccess::Buffer);
    const int length = memo->GetTextLen();
    EXPECT_EQ(*layout.PosFromChar(length), (TPoint{-1, -1}));
    // The fallback of -2 is a value the control doesn't reply with, so a missing answer fails the
    // comparison instead of passing unnoticed.
    EXPECT_EQ(layout.LineLength(length + 5).value_or(-2),
              SendMessageW(edit, EM_LINELENGTH, length + 5, 0));
    EXPECT_EQ(layout.LineIndex(100000).value_or(-2), -1);
    layout.End();
}

// With the focus and the caret in view, the first visible line is found from the caret.
TEST_F(Colouring, TheLayoutFromTheCaretMatchesTheControlsOwnAnswers) {
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"line " + std::to_wstring(i) + (i % 3 ? L"\t<b>x</b>\r\n" : L"\r\n");
    memo->SetText(text);
    HWND edit = memo->Handle();
    memo->SetFocus();
    SendMessageW(edit, EM_LINESCROLL, 0, 120);
    const int first = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    for (int row : {0, 1, 7, 15}) {
        const int at = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, first + row, 0)) + 3;
        SendMessageW(edit, EM_SETSEL, at, at);
        // EM_SETSEL moves the caret without scrolling. This confirms it, since the loop's line
        // numbers all count from first.
        ASSERT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first);
        TEditLayout layout;
        layout.Begin(edit, 3, TTextAccess::Buffer);
        for (int line = first - 3; line < first + 20; ++line) {
            const int start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, line, 0));
            // Unlike in the test above, an answer is required for each line asked about: -2 here
            // and (-9, -9) below stand for none and would fail.
            ASSERT_EQ(layout.LineIndex(line).value_or(-2), start) << "caret row " << row;
            const POINT reply = PosOf(edit, start + 2);
            ASSERT_EQ(layout.PosFromChar(start + 2).value_or(TPoint{-9, -9}),
                      (TPoint{reply.x, reply.y}))
                << "caret row " << row << ", line " << line;
        }
        layout.End();
    }
    SetFocus(form->Handle());
}

TEST_F(Colouring, AHotSpotShowsTheHandAndReportsItsTextOnRelease) {
    memo->HotSpot().SetActive(true);
    std::wstring reported;
    memo->OnHotSpotClick = [&](TObject*, const std::wstring& SRC) { reported = SRC; };
    Show(L"go \x1ehere\x1f now");
    HWND edit = memo->Handle();
    // The marks \x1e and \x1f count as characters: "here" takes 4 to 7 between them, so index 6 is
    // its r. The reported text leaves the marks out.
    const POINT over = PosOf(edit, 6);  // the r
    const LPARAM at = MAKELPARAM(over.x + 2, over.y + 4);
    SendMessageW(edit, WM_MOUSEMOVE, 0, at);
    EXPECT_EQ(memo->Cursor(), 1);
    // The memo's Cursor is an index into the screen's cursors, so the handle Windows really shows
    // is compared as well.
    EXPECT_EQ(GetCursor(), Screen().Cursor(1));
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(edit, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(reported, L"here");
    reported.clear();
    // Called directly through TProbeMemo, because a right-button message would also reach the
    // control's context menu.
    memo->MouseUp(mbRight, 0, over.x + 2, over.y + 4);
    EXPECT_EQ(reported, L"here") << "any button's release over the hand reports";

    const POINT away = PosOf(edit, 0);
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(away.x + 2, away.y + 4));
    EXPECT_EQ(memo->Cursor(), 0);
    reported.clear();
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(away.x + 2, away.y + 4));
    EXPECT_TRUE(reported.empty());
}

TEST_F(Colouring, ThePointLocatesCharactersBeyondSixteenBits) {
    std::wstring text;
    for (int i = 0; i < 70000; ++i)
        text += L"ab\r\n";
    text += L"xyz";
    memo->SetText(text);
    HWND edit = memo->Handle();
    SendMessageW(edit, EM_LINESCROLL, 0, 66000);
    ASSERT_EQ(memo->GetFirstVisibleLine(), 66000);
    const POINT at = PosOf(edit, 66002 * 4 + 1);
    int line = 0;
    int column = 0;
    ASSERT_TRUE(memo->CharUnderPoint(at.x + 1, at.y + 2, line, column));
    EXPECT_EQ(line, 66002);
    EXPECT_EQ(column, 1);
}

TEST(HandCursor, IsInTheProgramWithItsHotSpotOnTheFingerTip) {
    HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_POINT));
    ASSERT_NE(hand, nullptr);
    // Loading the same cursor resource again gives the same shared handle, so comparing handles is
    // enough. For that reason the cursor isn't destroyed here either.
    EXPECT_EQ(Screen().Cursor(1), hand);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 13u);
    EXPECT_EQ(info.yHotspot, 9u);
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    // GetIconInfo makes copies of the bitmaps that the caller must delete. A monochrome cursor has
    // no colour bitmap, hence the null checks.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

}  // namespace

namespace {

// The editor's own main window with the default keyword file, typed into.
TEST(MainWindowColouring, TypedDefaultKeywordsShowInTheirColours) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir =
        std::wstring(temp) + L"velmora-typing-" + std::to_wstring(GetTickCount());
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The window runs with a fresh folder as the current directory, so a keyword file left
    // elsewhere by relative name doesn't affect the colours.
    SetCurrentDirectoryW(dir.c_str());
    {
        TForm1 window(Application);
        Form1 = &window;
        window.DoCreate();
        window.Show();
        TColorMemo& memo = *window.ColorMemo1;
        HWND edit = memo.Handle();
        // The text arrives one character at a time with no forced repaint, so colouring has to
        // follow the typing itself.
        for (wchar_t c : std::wstring(L"x <html> y </BODY> z")) {
            SendMessageW(edit, WM_CHAR, c, 1);
            PumpMessages();
        }
        const int height = memo.Canvas().TextMetrics().tmHeight;
        EXPECT_GT(TWindowPixels(edit, TextRect(edit, 2, 8, height)).Count(kBlue), 10) << "<html>";
        // With the default keywords </BODY> is expected in blue, not in the green that the
        // fixture's own rule gives it.
        EXPECT_GT(TWindowPixels(edit, TextRect(edit, 11, 18, height)).Count(kBlue), 10)
            << "</BODY>";
        const TWindowPixels plain(edit, TextRect(edit, 0, 1, height));
        EXPECT_EQ(plain.Count(kBlue), 0);
        // The inner block ends the window's life before the folder is removed, and Form1 is
        // cleared first so that it doesn't point to a destroyed window.
        Form1 = nullptr;
    }
    // Windows won't remove a process's current directory, nor one that still holds files, so the
    // old directory is restored and the data file deleted before RemoveDirectoryW.
    SetCurrentDirectoryW(previous);
    DeleteFileW((dir + L"\\Tagloom.dat").c_str());
    RemoveDirectoryW(dir.c_str());
}

}  // namespace
