// The main window's commands on the real window and files, the user answered through the
// dialogs interface: the toolbar, New, Save, Save As, Test, Close, the function keys, the
// credits box and every row of the button states.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "editor_windows.h"
#include "win_test_support.h"

namespace {

// Runs the main window's commands against real files in a working folder, with TRecordingDialogs
// in the place of the user. A test queues the answers first, in SaveAnswers and ConfirmAnswers,
// then runs a command by method, click handler or window message. Afterwards it compares the
// file's bytes, the button states, the recorded dialog calls and the globals CurrentFileName and
// SaveResult. An empty save answer stands for a cancelled dialog.
std::string ReadBytes(const std::wstring& Name) {
    std::ifstream in(Name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainWindow : public testing::Test {
  protected:
    // The main window is not shown here; Type shows it when a test needs it. The browser window is
    // built as well because F4 brings it up.
    void SetUp() override {
        form = FreshMainWindow();
        browser = std::make_unique<TForm2>(Application);
        Form2 = browser.get();
    }
    void TearDown() override {
        browser.reset();
        form.reset();
        Form1 = nullptr;
        Form2 = nullptr;
    }

    std::wstring In(const std::wstring& Name) const { return folder.In(Name); }
    TColorMemo& Memo() { return *form->ColorMemo1; }
    // Typed as a user types: into the shown window, the memo focused.
    void Type(const std::wstring& Text) {
        // A window that is not visible cannot usefully hold the focus, so the form comes up before
        // the memo is focused.
        if (!IsWindowVisible(form->Handle())) form->Show();
        Memo().SetFocus();
        for (wchar_t c : Text)
            SendMessageW(Memo().Handle(), WM_CHAR, c, 1);
    }
    // WM_KEYDOWN carries no modifiers; a program reads them from the thread's keyboard state, so
    // Shift is set there for the length of the call. The message is sent to the memo directly,
    // wherever the focus is.
    void Key(WORD Code, bool Shift = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit of an entry means that the key is down.
        keys[VK_SHIFT] = Shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(Memo().Handle(), WM_KEYDOWN, Code, 0);
        // Shift is up again for the keys that follow, whatever this call asked for.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // "on" or "off" for Save, Save As, Test and Undo.
    std::string States() {
        std::string s;
        // The order fixes the digits: 1110 reads Save, Save As and Test enabled, Undo disabled.
        for (TSpeedButton* b : {form->SpeedButton2.get(), form->SpeedButton3.get(),
                                form->SpeedButton4.get(), form->SpeedButton7.get()})
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    // Queues one completed dialog and runs the command. Filter indexes count from 1. When the
    // completed name exists already, the test must also have queued a confirm answer.
    void SaveAs(const std::wstring& Name, int FilterIndex = 1) {
        dialogs.SaveAnswers.push_back(TRecordingDialogs::TSaveAnswer{In(Name), FilterIndex});
        form->SaveFileAs();
    }

    TWorkingFolder folder{L"velmora-main-"};
    // Outlives both windows, which TearDown destroys before the members go.
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> browser;
};

TEST_F(MainWindow, TheToolbarHasItsButtonsHintsPicturesAndStartStates) {
    struct TRow {
        TSpeedButton* Button;
        int Left;
        const wchar_t* Hint;
        bool Enabled;
        int PictureWidth;
        int PictureHeight;
    };
    // Listed from left to right, which is not the order of the button numbers. From New to Undo
    // the step is 32, a width of 25 and a gap of 7; Close ends at 544 + 25 = 569, 8 before the
    // panel's right edge.
    const TRow rows[] = {
        {form->SpeedButton1.get(), 8, L"New (F12)", true, 16, 16},
        {form->SpeedButton2.get(), 40, L"Save (F2)", false, 18, 18},
        {form->SpeedButton3.get(), 72, L"Save As (F3)", false, 19, 19},
        {form->SpeedButton5.get(), 104, L"Open (F4)", true, 19, 17},
        {form->SpeedButton4.get(), 136, L"Test (F9)", false, 19, 20},
        {form->SpeedButton7.get(), 168, L"Undo (CTRL + Z)", false, 16, 16},
        {form->SpeedButton8.get(), 520, L"About", true, 16, 16},
        {form->SpeedButton6.get(), 544, L"Close", true, 16, 16},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Button->Name);
        EXPECT_EQ(row.Button->Parent(), form->Panel2.get());
        // TRect serves only to compare four numbers at once: the last two are width and height,
        // not a right and a bottom edge.
        EXPECT_EQ((TRect{row.Button->Left(), row.Button->Top(), row.Button->Width(),
                         row.Button->Height()}),
                  (TRect{row.Left, 8, 25, 25}));
        EXPECT_EQ(row.Button->Hint(), row.Hint);
        EXPECT_TRUE(row.Button->ShowHint());
        EXPECT_TRUE(row.Button->Flat());
        EXPECT_EQ(row.Button->Enabled(), row.Enabled);
        EXPECT_EQ(row.Button->Glyph().Width(), row.PictureWidth);
        EXPECT_EQ(row.Button->Glyph().Height(), row.PictureHeight);
    }
    EXPECT_EQ((TRect{form->Panel2->Left(), form->Panel2->Top(), form->Panel2->Width(),
                     form->Panel2->Height()}),
              (TRect{8, 8, 577, 41}));
    EXPECT_EQ(form->SaveDialog1->Options(), ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    EXPECT_FALSE(Memo().Modified());
}

TEST_F(MainWindow, EveryEventLeavesTheButtonsAsTheStateTableSays) {
    EXPECT_EQ(States(), "0000") << "start-up";
    Type(L"x");
    EXPECT_EQ(States(), "1111") << "a change";
    SaveAs(L"one");
    EXPECT_EQ(States(), "1110") << "Save As completed";
    EXPECT_EQ(CurrentFileName, In(L"one.html"));
    EXPECT_FALSE(Memo().Modified());
    // Brings Undo back, so that the state after SaveFile shows the save itself switching it off.
    Type(L"y");
    form->SaveFile();
    EXPECT_EQ(States(), "1110") << "SaveFile completed";
    // The dialog is cancelled: the z stays unsaved and the name of the earlier save stays in
    // force.
    dialogs.SaveAnswers.push_back(std::nullopt);
    Type(L"z");
    form->SaveFileAs();
    EXPECT_EQ(States(), "1111") << "Save As cancelled changes nothing";
    EXPECT_EQ(SaveResult, L"No");
    EXPECT_EQ(CurrentFileName, In(L"one.html"));
    // Needed because the unsaved z makes New ask first.
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::No);
    form->NewFile();
    EXPECT_EQ(States(), "0110") << "New";
    EXPECT_TRUE(CurrentFileName.empty());
}

TEST_F(MainWindow, NewPutsTheTemplateAndSaveAsWritesItIn151Bytes) {
    form->NewFile();
    std::wstring expected;
    // Each line gets its break, the last one too, so the memo's text ends in CR LF.
    for (const wchar_t* line : TemplateLines)
        expected += std::wstring(line) + L"\r\n";
    EXPECT_EQ(Memo().Text(), expected);
    // With its break this line takes 69 + 2 = 71 of the 151 bytes.
    EXPECT_EQ(std::wstring(TemplateLines[8]).size(), 69u);
    SaveAs(L"page");
    const std::string written = ReadBytes(In(L"page.html"));
    EXPECT_EQ(written.size(), 151u);
    EXPECT_EQ(written.substr(0, 8), "<HTML>\r\n");
}

TEST_F(MainWindow, SavedLinesEndInCrLfAndAnEmptyMemoGivesAnEmptyFile) {
    Memo().SetText(L"one\r\ntwo\r\nthree");
    SaveAs(L"three.txt");
    // The last line gets a break in the file although the memo has none there: 5 + 5 + 7 = 17
    // bytes.
    EXPECT_EQ(ReadBytes(In(L"three.txt")), "one\r\ntwo\r\nthree\r\n");
    Memo().SetText(L"");
    // Save As has set the name, so this writes over the same file without a question. No text
    // means no line, hence not even a lone CR LF.
    form->SaveFile();
    EXPECT_EQ(ReadBytes(In(L"three.txt")), "");
}

TEST_F(MainWindow, SaveAsCompletesTheNameByTheFilter) {
    struct TRow {
        const wchar_t* Typed;
        int FilterIndex;
        const wchar_t* Written;
    };
    // Filters 1 to 4 add their extension to a bare name and filter 5 adds none. A name that has an
    // extension keeps it, even against the filter, as f.htm does under the Java one.
    const TRow rows[] = {{L"a", 1, L"a.html"},   {L"b", 2, L"b.htm"}, {L"c", 3, L"c.java"},
                         {L"d", 4, L"d.js"},     {L"e", 5, L"e"},     {L"page.txt", 1, L"page.txt"},
                         {L"f.htm", 3, L"f.htm"}};
    Memo().SetText(L"text");
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Written);
        SaveAs(row.Typed, row.FilterIndex);
        EXPECT_EQ(CurrentFileName, In(row.Written));
        EXPECT_EQ(form->SaveDialog1->FileName(), In(row.Written));
        EXPECT_EQ(ReadBytes(In(row.Written)), "text\r\n");
    }
    // Each use starts with the last completed one's name and filter, in the current folder.
    dialogs.SaveAnswers.push_back(std::nullopt);
    // Cancelled at once; it is run only to record what the dialog was opened with.
    form->SaveFileAs();
    EXPECT_EQ(dialogs.SaveCalls.back().FileName, In(L"f.htm"));
    EXPECT_EQ(dialogs.SaveCalls.back().FilterIndex, 3);
    EXPECT_EQ(dialogs.SaveCalls.back().InitialDir, folder.Path());
}

TEST_F(MainWindow, ACompletedNameOfAnExistingFileIsReplacedOnlyOnYes) {
    std::ofstream(In(L"old.html").c_str(), std::ios::binary) << "old";
    Memo().SetText(L"new");
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::No);
    // No file is called old, but the completed name old.html exists, so the question comes after
    // the completion.
    SaveAs(L"old");
    EXPECT_EQ(dialogs.Confirmations.back(),
              In(L"old.html") + L" already exists. Do you want to replace it?");
    EXPECT_EQ(ReadBytes(In(L"old.html")), "old");
    // No counts as a cancelled save: nothing is written and the document stays untitled.
    EXPECT_EQ(SaveResult, L"No");
    EXPECT_TRUE(CurrentFileName.empty());
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::Yes);
    SaveAs(L"old");
    EXPECT_EQ(ReadBytes(In(L"old.html")), "new\r\n");
}

// A new page goes out in the code page while it can hold the text, then as UTF-8 with its
// mark, which the user is told once.
TEST_F(MainWindow, ANewPageIsWrittenInTheCodePageUntilItCannotHoldTheText) {
    Type(L"caf\u00E9");
    SaveAs(L"new");
    // The accented letter is the single byte E9 in the code page; as UTF-8 it becomes C3 A9 below.
    EXPECT_EQ(ReadBytes(In(L"new.html")), "caf\xE9\r\n");
    EXPECT_TRUE(dialogs.Informations.empty());
    // A Japanese character, which the code page in use cannot hold, so the next save has to change
    // the encoding.
    Type(L"\u65E5");
    form->SaveFile();
    // The mark is a literal of its own because c, a and f are hex digits and would be read as part
    // of the escape before them.
    EXPECT_EQ(ReadBytes(In(L"new.html")),
              "\xEF\xBB\xBF"
              "caf\xC3\xA9\xE6\x97\xA5\r\n");
    ASSERT_EQ(dialogs.Informations.size(), 1u);
    EXPECT_EQ(dialogs.Informations[0],
              In(L"new.html") +
                  L" was saved as UTF-8 with a byte order mark: in the encoding "
                  L"it had, its text would not read back as it is.");
    // The file is UTF-8 by now, so a further save has no change of encoding to tell and the count
    // stays at one.
    Type(L"!");
    form->SaveFile();
    EXPECT_EQ(dialogs.Informations.size(), 1u);
}

TEST_F(MainWindow, TestSavesFirstThenHandsTheFileToTheShell) {
    Type(L"page");
    // An untitled page has to be saved before it can be opened, so Test brings up Save As;
    // cancelling that must also stop the call to the shell.
    dialogs.SaveAnswers.push_back(std::nullopt);
    form->SpeedButton4Click(nullptr);
    EXPECT_TRUE(dialogs.ShellCalls.empty()) << "untitled, Save As cancelled";
    EXPECT_EQ(SaveResult, L"No");
    EXPECT_TRUE(CurrentFileName.empty());

    SaveAs(L"page");
    Type(L"!");
    form->SpeedButton4Click(nullptr);
    // The second press needs no dialog: the page has a name, and its new text is on the disk
    // before the shell gets the file.
    EXPECT_EQ(ReadBytes(In(L"page.html")), "page!\r\n");
    ASSERT_EQ(dialogs.ShellCalls.size(), 1u);
    EXPECT_EQ(dialogs.ShellCalls[0].Owner, form->Handle());
    EXPECT_EQ(dialogs.ShellCalls[0].File, In(L"page.html"));
    EXPECT_EQ(dialogs.ShellCalls[0].Directory, folder.Path());

    // For a file in a root the separator belongs to the folder: C: alone would mean the current
    // folder of that drive.
    CurrentFileName = L"C:\\page.html";
    form->TestFile();
    EXPECT_EQ(dialogs.ShellCalls.back().Directory, L"C:\\") << "a drive root keeps its separator";
    EXPECT_TRUE(dialogs.Informations.empty()) << "the shell opened it";

    // Saved, but nothing to open it with: the user learns why nothing opened.
    dialogs.ShellResult = SE_ERR_NOASSOC;
    SaveAs(L"Main.java", 5);
    form->SpeedButton4Click(nullptr);
    ASSERT_EQ(dialogs.Informations.size(), 1u);
    EXPECT_EQ(dialogs.Informations[0], In(L"Main.java") +
                                           L" was saved, but no program is registered to open "
                                           L".java files.");
}

TEST_F(MainWindow, CloseAsksForAModifiedDocumentAndStaysWhenItsSaveIsCancelled) {
    Type(L"x");
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::Yes);
    dialogs.SaveAnswers.push_back(std::nullopt);
    form->SpeedButton6Click(nullptr);
    // Yes followed by a cancelled Save As means that nothing was saved, so closing now would lose
    // the text.
    EXPECT_TRUE(IsWindowVisible(form->Handle())) << "closed with the save cancelled";
    EXPECT_EQ(Memo().Text(), L"x");

    // Closed another way (Alt+F4, the taskbar), the same question; an answer other than Yes
    // closes without saving.
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::None);
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialogs.Confirmations.size(), 2u);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    // Still the one call from the first half: this time no save was tried.
    EXPECT_TRUE(dialogs.SaveCalls.size() == 1u);
}

TEST_F(MainWindow, FunctionKeysFollowTheButtons) {
    Key(VK_F2);
    Key(VK_F3);
    Key(VK_F9);
    EXPECT_TRUE(dialogs.SaveCalls.empty()) << "F2, F3 or F9 acted with their buttons disabled";
    Key(VK_F12, true);  // modifiers are not looked at
    // No confirm answer is queued, since an unmodified memo is replaced without a question.
    EXPECT_EQ(Memo().Text().substr(0, 8), L"<HTML>\r\n");
    Key(VK_F4);
    EXPECT_TRUE(IsWindowVisible(browser->Handle()));
    Key(VK_F2);  // New left Save disabled, Save As enabled
    EXPECT_TRUE(dialogs.SaveCalls.empty());
    dialogs.SaveAnswers.push_back(std::nullopt);
    Key(VK_F3, true);
    // Only F3 got through to the dialog; the F2 just before it added no call.
    EXPECT_EQ(dialogs.SaveCalls.size(), 1u);
}

TEST_F(MainWindow, TheCreditsComeOnlyWithShiftAndTheRightButton) {
    TdxfShapedForm& skin = *form->dxfShapedForm1;
    form->dxfShapedForm1MouseDown(&skin, mbRight, 0, 10, 10);
    form->dxfShapedForm1MouseDown(&skin, mbLeft, ssShift, 10, 10);
    EXPECT_TRUE(dialogs.Informations.empty());
    // Ctrl held as well does not matter: the handler looks for Shift among the modifiers and does
    // not want it alone.
    form->dxfShapedForm1MouseDown(&skin, mbRight, ssShift | ssCtrl, 10, 10);
    ASSERT_EQ(dialogs.Informations.size(), 1u);
    const std::wstring& credits = dialogs.Informations[0];
    // The lines are parted by CR alone, four of them, with no LF after it.
    EXPECT_EQ(std::count(credits.begin(), credits.end(), L'\r'), 4);
    EXPECT_EQ(credits.find(L'\n'), std::wstring::npos);
    EXPECT_NE(credits.find(L"\r   Velmora"), std::wstring::npos);
    EXPECT_NE(credits.find(L"\r\r         "), std::wstring::npos);
}

TEST_F(MainWindow, AFailedSaveLeavesTheDocumentAndTheButtonsAsTheyWere) {
    // A folder that bears the file's name makes opening the file for writing fail, without
    // touching any access rights.
    CreateDirectoryW(In(L"folder.html").c_str(), nullptr);
    Type(L"kept");
    dialogs.SaveAnswers.push_back(TRecordingDialogs::TSaveAnswer{In(L"folder.html"), 1});
    EXPECT_THROW(form->SaveFileAs(), EInOutError);
    // The error leaves the command before anything is updated, so the user can try again with the
    // same text and buttons.
    EXPECT_EQ(States(), "1111");
    EXPECT_TRUE(Memo().Modified());
    EXPECT_TRUE(CurrentFileName.empty());
    EXPECT_EQ(SaveResult, L"No");
    RemoveDirectoryW(In(L"folder.html").c_str());
}

}  // namespace
