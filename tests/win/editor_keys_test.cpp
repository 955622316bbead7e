// The keys a Windows user expects of an editor, on the real main window: Ctrl+A, Ctrl+F
// with the system's Find dialog, a paste whose line breaks are not CR LF, and Ctrl+Z with
// nothing to undo.
#include <windows.h>

#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "editor_windows.h"
#include "win_test_support.h"

namespace {

// The modifiers held in the thread's keyboard state while the key goes where the focus
// is, through the message loop as the keyboard's would.
void Press(WORD Key, bool Ctrl = false) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = Ctrl ? 0x80 : 0;
    SetKeyboardState(held);
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, Key, 1);
    if (Ctrl && Key >= 'A' && Key <= 'Z') PostMessageW(target, WM_CHAR, Key - 'A' + 1, 1);
    PumpMessages();
    SetKeyboardState(saved);
    PostMessageW(target, WM_KEYUP, Key, 0xC0000001);
    PumpMessages();
}

class EditorKeys : public testing::Test {
  protected:
    void SetUp() override {
        form = FreshMainWindow();
        form->Show();
        memo().SetFocus();
        PumpMessages();
    }
    void TearDown() override {
        form->FindDialog1->CloseDialog();
        form.reset();
        Form1 = nullptr;
    }

    TColorMemo& memo() { return *form->ColorMemo1; }
    std::pair<int, int> Selection() { return {memo().SelStart(), memo().SelLength()}; }
    HWND FindDialog() { return form->FindDialog1->DialogHandle(); }
    // Fills in the Find dialog and presses Find Next.
    void FindNext(const std::wstring& What, bool Down = true, bool MatchCase = false,
                  bool WholeWord = false) {
        HWND dialog = FindDialog();
        ASSERT_TRUE(dialog);
        SetDlgItemTextW(dialog, edt1, What.c_str());
        CheckRadioButton(dialog, rad1, rad2, Down ? rad2 : rad1);
        CheckDlgButton(dialog, chx2, MatchCase ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, chx1, WholeWord ? BST_CHECKED : BST_UNCHECKED);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        PumpMessages();
    }

    TWorkingFolder folder{L"velmora-keys-"};
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(EditorKeys, CtrlASelectsTheWholeText) {
    memo().SetText(L"first\r\nsecond line\r\n");
    memo().SetSelStart(3);
    Press('A', true);
    EXPECT_EQ(Selection(), std::make_pair(0, memo().GetTextLen()));
    EXPECT_EQ(memo().Text(), L"first\r\nsecond line\r\n") << "Ctrl+A typed nothing";
}

TEST_F(EditorKeys, APasteWithLoneBreaksIsTakenInWithCrLf) {
    memo().SetText(L"");
    PutOnClipboard(memo().Handle(), L"line3\rline4\nline5");
    SendMessageW(memo().Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(memo().Text(), L"line3\r\nline4\r\nline5");
    EXPECT_EQ(memo().Lines().Count(), 3);
}

TEST_F(EditorKeys, CtrlFFindsInBothDirectionsWithCaseAndWholeWords) {
    std::wstring text;
    for (int i = 0; i < 300; ++i)
        text +=
            L"line " + std::to_wstring(i) + (i == 250 ? L" Needle needles needle" : L"") + L"\r\n";
    memo().SetText(text);
    memo().SetSelStart(0);
    Press('F', true);
    ASSERT_TRUE(FindDialog()) << "Ctrl+F opened no Find dialog";
    EXPECT_EQ(GetWindow(FindDialog(), GW_OWNER), form->Handle());

    const int needle = static_cast<int>(text.find(L"Needle"));
    FindNext(L"needle");
    EXPECT_EQ(Selection(), std::make_pair(needle, 6));
    const auto at = static_cast<DWORD>(SendMessageW(memo().Handle(), EM_POSFROMCHAR, needle, 0));
    RECT client{};
    GetClientRect(memo().Handle(), &client);
    EXPECT_GE(static_cast<short>(HIWORD(at)), 0) << "the match is not scrolled into view";
    EXPECT_LT(static_cast<short>(HIWORD(at)), client.bottom - 10);
    FindNext(L"needle");
    EXPECT_EQ(Selection(), std::make_pair(needle + 7, 6)) << "Find Next goes on after the match";
    FindNext(L"needle", true, true, true);
    EXPECT_EQ(Selection(), std::make_pair(needle + 15, 6)) << "match case, whole word";
    FindNext(L"Needle", false, true);
    EXPECT_EQ(Selection(), std::make_pair(needle, 6)) << "up, match case";

    memo().SetSelStart(0);
    FindNext(L"needle", false);
    EXPECT_EQ(Selection(), std::make_pair(0, 0)) << "nothing above the start";
    ASSERT_EQ(dialogs.Informations.size(), 1u);
    EXPECT_EQ(dialogs.Informations[0], L"Cannot find \"needle\".");
}

TEST_F(EditorKeys, TheFindDialogTakesEnterAndEscapeAndTheMemoItsFunctionKeys) {
    memo().SetText(L"alpha beta\r\n");
    memo().SetSelStart(0);
    Press('F', true);
    HWND dialog = FindDialog();
    ASSERT_TRUE(dialog);
    SetDlgItemTextW(dialog, edt1, L"beta");
    SetFocus(GetDlgItem(dialog, edt1));
    Press(VK_RETURN);
    EXPECT_EQ(Selection(), std::make_pair(6, 4)) << "Enter is Find Next";

    // Back in the memo with the dialog open, F3 is Save As as ever.
    memo().SetFocus();
    memo().SetSelText(L"gamma");
    dialogs.SaveAnswers.push_back(TRecordingDialogs::TSaveAnswer{folder.In(L"found"), 1});
    Press(VK_F3);
    EXPECT_EQ(CurrentFileName, folder.In(L"found.html"));
    EXPECT_TRUE(IsWindowVisible(dialog));

    FindNext(L"alpha", false, true);
    SetFocus(GetDlgItem(dialog, edt1));
    Press(VK_ESCAPE);
    EXPECT_FALSE(FindDialog()) << "Escape closes the dialog";
    EXPECT_FALSE(IsWindow(dialog));

    // Opened again, it shows what it was left with, its text ready to be typed over.
    memo().SetFocus();
    Press('F', true);
    ASSERT_TRUE(FindDialog());
    wchar_t text[16] = {};
    GetDlgItemTextW(FindDialog(), edt1, text, 16);
    EXPECT_STREQ(text, L"alpha");
    EXPECT_TRUE(IsDlgButtonChecked(FindDialog(), rad1)) << "Up";
    EXPECT_TRUE(IsDlgButtonChecked(FindDialog(), chx2)) << "Match case";
    EXPECT_EQ(GetFocus(), GetDlgItem(FindDialog(), edt1));
}

// The control cannot place characters on a line it cannot shape: the match is scrolled
// into view sideways all the same. (Wine's control lets such a line scroll only about
// four fifths of its width: the match lies before that.)
TEST_F(EditorKeys, AMatchFarAlongALongLineIsScrolledIntoView) {
    std::wstring line;
    for (int i = 0; i < 400; ++i)
        line += i == 200 ? L"needle" : L"<P>x</P>";
    memo().SetText(line + L"\r\n");
    memo().SetSelStart(0);
    Press('F', true);
    FindNext(L"needle");
    const int found = 200 * 8;
    EXPECT_EQ(Selection(), std::make_pair(found, 6));
    // Where the control draws the match on such a line: the characters before it side by
    // side, each at its own width.
    HDC dc = GetDC(memo().Handle());
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(memo().Handle(), WM_GETFONT, 0, 0)));
    const auto widthOf = [dc](const std::wstring& Text) {
        int width = 0;
        for (const wchar_t c : Text) {
            INT w = 0;
            GetCharWidth32W(dc, c, c, &w);
            width += w;
        }
        return width;
    };
    const SIZE before{widthOf(line.substr(0, found)), 0};
    const SIZE match{widthOf(L"needle"), 0};
    ReleaseDC(memo().Handle(), dc);
    const int scrolled = GetScrollPos(memo().Handle(), SB_HORZ);
    RECT client{};
    GetClientRect(memo().Handle(), &client);
    EXPECT_GE(before.cx, scrolled) << "the match lies left of the view";
    EXPECT_LE(before.cx + match.cx, scrolled + client.right) << "the match lies right of the view";
}

// The match at the end of a long line shows selected in the view, the caret after it: on a
// line the control cannot shape, of letters wider than the font's average (past where the
// control can scroll: it reckons such a line in average widths), and on a line of words,
// which it shapes and scrolls itself.
class MatchAtTheEndOfALongLine : public EditorKeys, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(MatchAtTheEndOfALongLine, ShowsSelectedBeforeTheCaret) {
    std::wstring line;
    for (int i = 0; i < 6000; ++i)
        line += GetParam();
    line += L"needle";
    memo().SetText(line + L"\r\n");
    memo().SetSelStart(0);
    Press('F', true);
    FindNext(L"needle");
    EXPECT_EQ(Selection(), std::make_pair(static_cast<int>(line.size()) - 6, 6));
    HWND window = memo().Handle();
    memo().SetFocus();
    PumpMessages();
    UpdateWindow(window);
    POINT caret{};
    GetCaretPos(&caret);
    RECT format{};
    SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    ASSERT_GE(caret.x, format.left + 20);
    ASSERT_LE(caret.x, format.right);
    const TWindowPixels match(window, RECT{caret.x - 20, caret.y + 2, caret.x, caret.y + 8});
    EXPECT_GT(match.Count(GetSysColor(COLOR_HIGHLIGHT)), 20);
}

INSTANTIATE_TEST_SUITE_P(EditorKeys, MatchAtTheEndOfALongLine,
                         testing::Values(L"<W>MW</W>", L"word "));

// Wine's control takes an undo with nothing to undo as one: it reports a change and puts the
// caret where its last undo was. Ctrl+Z and the Undo button then change nothing at all.
TEST_F(EditorKeys, UndoWithNothingToUndoLeavesTheTextCaretAndButtons) {
    const auto ctrlZ = [&] { SendMessageW(memo().Handle(), WM_CHAR, 0x1A, 1); };
    memo().SetText(L"one\r\ntwo\r\n");
    memo().SetModified(false);
    form->ShowDocumentState(TForm1::TDocumentEvent::Opened);
    SendMessageW(memo().Handle(), EM_SETSEL, 7, 7);
    ASSERT_FALSE(memo().CanUndo());
    ctrlZ();
    memo().Undo();
    EXPECT_EQ(memo().Text(), L"one\r\ntwo\r\n");
    EXPECT_EQ(Selection(), std::make_pair(7, 0));
    EXPECT_FALSE(memo().Modified());
    EXPECT_FALSE(form->SpeedButton2->Enabled()) << "Save";
    EXPECT_FALSE(form->SpeedButton7->Enabled()) << "Undo";

    // With something to undo, Ctrl+Z still undoes it.
    SendMessageW(memo().Handle(), WM_CHAR, L'X', 1);
    ASSERT_EQ(memo().Text(), L"one\r\ntwXo\r\n");
    ctrlZ();
    EXPECT_EQ(memo().Text(), L"one\r\ntwo\r\n");
    EXPECT_TRUE(form->SpeedButton7->Enabled());
}

}  // namespace
