// Edits the control carries out in steps, notifying its parent between them (undo, paste,
// cut, clear, typing), in tab-indented text: the memo's pass after each change must leave
// the control able to finish its own work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "controls/colmemo/win/color_memo.h"
#include "platform/win/forms.h"
#include "win_corpus.h"
#include "win_test_support.h"

namespace {

// As a script file indents its blocks: tabs, a keyword now and then, some long lines.
std::wstring TabIndentedText(int Lines) {
    std::wstring text;
    for (int i = 0; i < Lines; ++i) {
        text.append(static_cast<std::size_t>(1 + i % 4), L'\t');
        text += i % 7 == 0 ? L"function f" + std::to_wstring(i) + L"(a, b) {"
                           : L"var x" + std::to_wstring(i) + L" = \"<P>\" + a;\t// note";
        text += L"\r\n";
    }
    return text;
}

// Public: the table of edits below works through it.
class EditReentry : public testing::Test {
  public:
    // One form serves the whole suite, while SetUp gives each test a new memo on it.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(600, 400);
        form->Show();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        memo = std::make_unique<TColorMemo>(form.get());
        memo->SetScrollBars(ssBoth);
        memo->SetWantTabs(true);
        memo->SetBounds(0, 0, 600, 400);
        TColorRule* rule = memo->ColorRules().Add();
        rule->Keywords().Add(L"function;blue");
        rule->Keywords().Add(L"<P>;purple");
        memo->SetFocus();
        PumpMessages();
    }

    // SendMessageW returns once the control has handled the message; whatever was posted meanwhile
    // waits for PumpMessages.
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) {
        return SendMessageW(memo->Handle(), Msg, W, L);
    }
    void CaretTo(int Index) { Send(EM_SETSEL, Index, Index); }
    // Lines count from 0, and the result is an index into the whole text. A line past the last one
    // gives -1.
    int LineStart(int Line) { return static_cast<int>(Send(EM_LINEINDEX, Line)); }
    // No messages are pumped between the characters, so posted work is still pending when an Undo
    // follows directly.
    void Type(const std::wstring& Text) {
        for (const wchar_t c : Text)
            Send(WM_CHAR, c, 1);
    }
    void Undo() { Send(WM_CHAR, 0x1A, 1); }  // Ctrl+Z as the keyboard types it

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TColorMemo> memo;
};

TEST_F(EditReentry, UndoAfterTypingAtALineStartGivesTheTextBack) {
    const std::wstring text = TabIndentedText(100);
    for (const int line : {18, 5, 40, 0, 99, 61, 30, 12}) {
        // Setting the text anew keeps a failure at one line from carrying over to the next.
        memo->SetText(text);
        PumpMessages();
        CaretTo(LineStart(line));
        Type(L"abc");
        // A single undo has to take back the three typed letters together.
        Undo();
        PumpMessages();
        EXPECT_EQ(memo->Text(), text) << "line " << line;
    }
}

TEST_F(EditReentry, PastedTabIndentedLinesUndoWhole) {
    const std::wstring block = TabIndentedText(100);
    memo->SetText(L"");
    PutOnClipboard(memo->Handle(), block);
    Send(WM_PASTE);
    PumpMessages();
    // Asserted, since the rest of the test builds on the paste having arrived whole. The undo
    // below must then remove the typing alone and leave the pasted block.
    ASSERT_EQ(memo->Text(), block);
    CaretTo(LineStart(18));
    Type(L"abc");
    Undo();
    PumpMessages();
    EXPECT_EQ(memo->Text(), block);
}

// Each edit the control makes in steps, then its undo, at a line's start and at its end.
TEST_F(EditReentry, CutClearPasteAndTypingAtLineEndsUndo) {
    const std::wstring text = TabIndentedText(100);
    struct TEdit {
        const char* Name;
        std::function<void(EditReentry&, int Line)> Do;
    };
    const TEdit edits[] = {
        {"cut",
         [](EditReentry& t, int Line) {
             t.Send(EM_SETSEL, t.LineStart(Line), t.LineStart(Line + 2) + 3);
             t.Send(WM_CUT);
         }},
        {"clear",
         [](EditReentry& t, int Line) {
             // Leaves the line's first tab and removes the rest with its line break, so the
             // following line moves up behind that tab.
             t.Send(EM_SETSEL, t.LineStart(Line) + 1, t.LineStart(Line + 1));
             t.Send(WM_CLEAR);
         }},
        {"paste",
         [](EditReentry& t, int Line) {
             PutOnClipboard(t.memo->Handle(), L"\t\tpasted;\r\n\tagain\t<P>");
             t.CaretTo(t.LineStart(Line) + 2);
             t.Send(WM_PASTE);
         }},
        {"typed at the line end",
         [](EditReentry& t, int Line) {
             // The step back of 2 passes over CR LF, putting the caret at the end of the line's
             // own text.
             t.CaretTo(t.LineStart(Line + 1) - 2);
             t.Type(L"\tx;");
         }},
        {"typed line break at the line end",
         [](EditReentry& t, int Line) {
             t.CaretTo(t.LineStart(Line + 1) - 2);
             t.Type(L"\r\t");
         }},
    };
    for (const TEdit& edit : edits) {
        for (const int line : {18, 3, 77}) {
            memo->SetText(text);
            PumpMessages();
            edit.Do(*this, line);
            PumpMessages();
            // Shows that the edit took place; without this, an edit that did nothing could pass
            // the check after the undo.
            EXPECT_NE(memo->Text(), text) << edit.Name << " at line " << line;
            Undo();
            PumpMessages();
            EXPECT_EQ(memo->Text(), text) << edit.Name << " undone at line " << line;
        }
    }
}

// Random edits and undos in a real script: each undo takes the text back to what it was
// before the edit, and a second undo redoes it.
TEST_F(EditReentry, RandomEditsAndUndosInCorpusText) {
    const std::wstring corpus = CorpusText("kryonet_Client.java");
    const std::wstring text = corpus.empty() ? TabIndentedText(600) : corpus;
    memo->SetText(text);
    PumpMessages();
    // A fixed seed repeats the same sequence of edits, so the round named in a failure can be
    // reached again.
    std::mt19937 random(1077);
    for (int round = 0; round < 200; ++round) {
        const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
        const int line = static_cast<int>(random() % static_cast<unsigned>(lines - 3));
        const int start = LineStart(line);
        // EM_LINELENGTH takes a character index, not a line number.
        const int length = static_cast<int>(Send(EM_LINELENGTH, start));
        // The position may also be the line's end, since the remainder runs from 0 to length
        // inclusive.
        const int at = start + (length > 0 ? static_cast<int>(random() % (length + 1)) : 0);
        const std::wstring before = memo->Text();
        switch (random() % 4) {
            case 0:
                CaretTo(at);
                Type(L"\tab;");
                break;
            case 1:
                // Removes the rest of this line and the whole next one, joining what stays to the
                // line after.
                Send(EM_SETSEL, at, LineStart(line + 2));
                Send(WM_CUT);
                break;
            case 2:
                Send(EM_SETSEL, at, at + 1);
                Send(WM_CLEAR);
                break;
            default:
                PutOnClipboard(memo->Handle(), L"\tpasted\r\n\t\t<P>;");
                CaretTo(at);
                Send(WM_PASTE);
                break;
        }
        Send(EM_SCROLLCARET);
        PumpMessages();
        const std::wstring edited = memo->Text();
        Undo();
        PumpMessages();
        // An assertion, because the rounds build on each other: a wrong text here would make the
        // later rounds meaningless.
        ASSERT_EQ(memo->Text(), before) << "round " << round;
        // The control keeps one level of undo, so undoing the undo brings the edit back. The
        // edited text is then where the next round starts.
        Undo();
        ASSERT_EQ(memo->Text(), edited) << "round " << round << ", redone";
    }
}

}  // namespace
