// The file browser window on the real windows and files, the user answered through the
// dialogs interface: its layout, the file types, the tree and the list in step, and opening
// a file with the question about the document in the main window.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "platform/win/os_error.h"
#include "editor_windows.h"
#include "win_corpus.h"
#include "win_test_support.h"

namespace {

// Binary mode keeps CR LF and marks as they are on disk, so the tests can compare exact bytes.
std::string ReadBytes(const std::wstring& Name) {
    std::ifstream in(Name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// line uses it.
void WriteBytes(const std::wstring& Name, const std::string& Bytes) {
    std::ofstream(Name.c_str(), std::ios::binary) << Bytes;
}

class BrowserWindow : public testing::Test {
  protected:
    void SetUp() override { MakeEditorWindows(main, browser); }
    void TearDown() override { FreeEditorWindows(main, browser); }

    std::wstring In(const std::wstring& Name) const { return folder.In(Name); }
    TColorMemo& Memo() { return *main->ColorMemo1; }
    TRzFileListBox& List() { return *browser->RzFileListBox1; }
    std::vector<std::wstring> Listed() {
        std::vector<std::wstring> names;
        for (int i = 0; i < List().Count(); ++i)
            names.push_back(List().Item(i));
        return names;
    }
    // Typed as a user types, into the memo.
    void Type(const std::wstring& Text) {
        Memo().SetFocus();
        for (wchar_t c : Text)
            SendMessageW(Memo().Handle(), WM_CHAR, c, 1);
    }
    // Save, Save As, Test and Undo: "1" enabled, "0" disabled.
    std::string States() {
        std::string s;
        for (TSpeedButton* b : {main->SpeedButton2.get(), main->SpeedButton3.get(),
                                main->SpeedButton4.get(), main->SpeedButton7.get()})
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    void DoubleClick(const std::wstring& Name) { DoubleClickListed(List(), Name); }
    // The main window's document as it stands.
    struct TDocument {
        std::wstring Text;
        std::wstring FileName;
        bool Modified;
        std::string States;
        bool operator==(const TDocument&) const = default;
    };
    TDocument Document() { return {Memo().Text(), CurrentFileName, Memo().Modified(), States()}; }

    TWorkingFolder folder{L"velmora-browser-"};
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> browser;
};

TEST_F(BrowserWindow, ComesUpInTheCurrentFolderWithTheHtmlFilesListed) {
    WriteBytes(In(L"page.html"), "p");
    WriteBytes(In(L"other.htm"), "o");
    // The files were written after the window came up, so the list has to read the folder again.
    // other.htm is there to show that the first mask leaves it out.
    List().UpdateFileList();
    EXPECT_EQ(browser->Caption(), L"Velmora HTML - V1.1");
    EXPECT_EQ(browser->RzDirectoryTree1->Directory(), folder.Path());
    EXPECT_EQ(List().Directory(), folder.Path());
    EXPECT_EQ(Listed(), std::vector<std::wstring>{L"page.html"});
    EXPECT_EQ(browser->ComboBox1->Text(), L"HTML Files(*.html)");
    // The text reads like the first item's, yet no item counts as selected: the index stays at -1
    // until one is chosen.
    EXPECT_EQ(browser->ComboBox1->ItemIndex(), -1);
    std::vector<std::wstring> items;
    for (int i = 0; i < browser->ComboBox1->Items().Count(); ++i)
        items.push_back(browser->ComboBox1->Items()[i]);
    EXPECT_EQ(items, (std::vector<std::wstring>{L"HTML Files(*.html)", L"HTM Files (*.htm)",
                                                L"Java Files (*.java)", L"Java Script Files (*.js)",
                                                L"All Files (*.*)"}));
    // Bounds holds left, top, width and height, relative to the parent. The tree at 8, 8 in
    // Panel2, which is at 25, 92, thus lies at 33, 100 on the form.
    struct TPlace {
        TControl* Control;
        TWinControl* Parent;
        TRect Bounds;
    };
    const TPlace places[] = {
        {browser->dxfShapedForm1.get(), browser.get(), {8, 8, 616, 392}},
        {browser->Panel2.get(), browser.get(), {25, 92, 585, 226}},
        {browser->RzDirectoryTree1.get(), browser->Panel2.get(), {8, 8, 297, 177}},
        {browser->RzFileListBox1.get(), browser->Panel2.get(), {312, 8, 265, 209}},
    };
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Control->Name);
        EXPECT_EQ(place.Control->Parent(), place.Parent);
        EXPECT_EQ((TRect{place.Control->Left(), place.Control->Top(), place.Control->Width(),
                         place.Control->Height()}),
                  place.Bounds);
    }
    EXPECT_EQ(List().ItemHeight(), 18);
    EXPECT_EQ(browser->RzDirectoryTree1->Indent(), 19);
    EXPECT_FALSE(browser->RzDirectoryTree1->HideSelection());
    // Tab order: the tree, the list, the combo box.
    EXPECT_EQ(browser->Panel2->FindNextControl(browser->RzDirectoryTree1.get(), true),
              browser->RzFileListBox1.get());
    // The combo box is looked up among the panel's controls too, so a change of its parent would
    // break this step.
    EXPECT_EQ(browser->Panel2->FindNextControl(browser->RzFileListBox1.get(), true),
              browser->ComboBox1.get());
}

// Only a text that is exactly an item's sets its mask.
TEST_F(BrowserWindow, TheFileTypeSetsTheMaskOnlyForAnItemsExactText) {
    for (const wchar_t* name : {L"a.html", L"b.htm", L"c.java", L"d.js", L"e.txt"})
        WriteBytes(In(name), "x");
    struct TRow {
        const wchar_t* Text;
        std::vector<std::wstring> Listed;
    };
    // The rows run in order on one list, so a text that is no item's shows the result of the row
    // before it. "HTML Files (*.html)" has a space the item lacks, and the list still holds b.htm
    // from the row above; "*.txt" likewise leaves all files listed. Reordering the rows changes
    // what they expect. Tagloom.dat is not among the five files written here but is in the folder
    // once the windows are up.
    const TRow rows[] = {
        {L"Java Files (*.java)", {L"c.java"}},
        {L"java files (*.java)", {L"c.java"}},
        {L"HTM Files (*.htm)", {L"b.htm"}},
        {L"HTML Files (*.html)", {L"b.htm"}},  // the save dialog's text, not an item's
        {L"Java Script Files (*.js)", {L"d.js"}},
        {L"HTML Files(*.html)", {L"a.html"}},
        {L"All Files (*.*)", {L"a.html", L"b.htm", L"c.java", L"d.js", L"e.txt", L"Tagloom.dat"}},
        {L"*.txt", {L"a.html", L"b.htm", L"c.java", L"d.js", L"e.txt", L"Tagloom.dat"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        // The text is put in first and the handler then called directly, because the handler takes
        // the mask from the text.
        browser->ComboBox1->SetText(row.Text);
        browser->ComboBox1Change(browser->ComboBox1.get());
        EXPECT_EQ(Listed(), row.Listed);
    }
    // Chosen from the list, as a user does.
    browser->ComboBox1->SetItemIndex(2);
    // Selecting an item from code sends no notification, so the message a real choice causes is
    // sent to the combo box's parent, with the control's id in the low word and CBN_SELCHANGE in
    // the high word. Index 2 counts from 0 and is the Java item, hence the mask *.java.
    SendMessageW(browser->Panel2->Handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(browser->ComboBox1->Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(browser->ComboBox1->Handle()));
    EXPECT_EQ(List().Mask(), L"*.java");
}

TEST_F(BrowserWindow, TheListFollowsTheTreeAndTheNextSaveAsStartsThere) {
    const std::wstring sub = In(L"sub");
    CreateDirectoryW(sub.c_str(), nullptr);
    WriteBytes(sub + L"\\inner.html", "i");
    browser->RzDirectoryTree1->SetDirectory(sub);
    EXPECT_EQ(List().Directory(), sub);
    EXPECT_EQ(Listed(), std::vector<std::wstring>{L"inner.html"});
    dialogs.SaveAnswers.push_back(std::nullopt);
    main->SaveFileAs();
    EXPECT_EQ(dialogs.SaveCalls.back().InitialDir, sub);

    // A file that Save As makes in the folder shown is listed at once.
    Type(L"new");
    dialogs.SaveAnswers.push_back(TRecordingDialogs::TSaveAnswer{sub + L"\\made", 1});
    main->SaveFileAs();
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"inner.html", L"made.html"}));

    // Without another folder chosen, the next Save As starts at the last name in full; once
    // the tree has moved on, in the tree's folder with that name alone.
    dialogs.SaveAnswers.push_back(std::nullopt);
    main->SaveFileAs();
    EXPECT_EQ(dialogs.SaveCalls.back().FileName, sub + L"\\made.html");
    browser->RzDirectoryTree1->SetDirectory(folder.Path());
    dialogs.SaveAnswers.push_back(std::nullopt);
    main->SaveFileAs();
    EXPECT_EQ(dialogs.SaveCalls.back().FileName, L"made.html");
    EXPECT_EQ(dialogs.SaveCalls.back().InitialDir, folder.Path());
    DeleteFileW((sub + L"\\inner.html").c_str());
    DeleteFileW((sub + L"\\made.html").c_str());
}

TEST_F(BrowserWindow, OpeningAnUnmodifiedDocumentAsksNothing) {
    WriteBytes(In(L"page.html"), "<HTML>\nline\n");
    // The browser is brought to the front first, so that finding the main window there at the end
    // is an effect of opening the file.
    SetForegroundWindow(browser->Handle());
    DoubleClick(L"page.html");
    EXPECT_TRUE(dialogs.Confirmations.empty());
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    // The file's bare LF line ends reach the memo as CR LF, which the edit control needs to break
    // lines.
    EXPECT_EQ(Document(), (TDocument{L"<HTML>\r\nline\r\n", In(L"page.html"), false, "0110"}));
    // Loading must not be undoable, or Undo would bring the previous document's text back under
    // the new file's name.
    EXPECT_FALSE(Memo().CanUndo());
    EXPECT_EQ(GetForegroundWindow(), main->Handle());
}

// The keyboard alone opens a file: Tab and Shift+Tab go round the tree, the list and the
// combo box (whose focus is in its edit), and Enter on a listed file opens it.
TEST_F(BrowserWindow, TheKeyboardAloneMovesThroughTheWindowAndOpensAFile) {
    WriteBytes(In(L"a.html"), "first\n");
    WriteBytes(In(L"page.html"), "<HTML>\nline\n");
    List().UpdateFileList();
    SetForegroundWindow(browser->Handle());
    browser->RzDirectoryTree1->SetFocus();
    PumpMessages();
    auto focusedControl = [] {
        TWinControl* control = nullptr;
        for (HWND window = GetFocus(); window && !control; window = GetParent(window))
            control = TWinControl::FindControl(window);
        return control;
    };
    ASSERT_EQ(focusedControl(), browser->RzDirectoryTree1.get());
    const struct {
        bool Shift;
        TWinControl* Then;
    } steps[] = {
        {false, browser->RzFileListBox1.get()}, {false, browser->ComboBox1.get()},
        {false, browser->RzDirectoryTree1.get()}, {true, browser->ComboBox1.get()},
        {true, browser->RzFileListBox1.get()},
    };
    for (const auto& step : steps) {
        PressKeys(step.Shift ? std::vector<WORD>{VK_SHIFT, VK_TAB} : std::vector<WORD>{VK_TAB});
        ASSERT_EQ(focusedControl(), step.Then) << (step.Shift ? "Shift+Tab" : "Tab");
    }
    PressKeys({VK_HOME});
    PressKeys({VK_DOWN});
    ASSERT_EQ(List().FileName(), In(L"page.html"));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    EXPECT_EQ(Document(), (TDocument{L"<HTML>\r\nline\r\n", In(L"page.html"), false, "0110"}));
    EXPECT_EQ(GetForegroundWindow(), main->Handle());
    EXPECT_EQ(GetFocus(), Memo().Handle());
}

// A large text keeps the edit control busy for seconds: the wait cursor shows while the
// text goes in, and the cursor from before comes back after.
TEST_F(BrowserWindow, TheWaitCursorShowsWhileTheTextGoesIn) {
    WriteBytes(In(L"page.html"), "<HTML>\nline\n");
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // A known cursor is set first so that its return can be checked. System cursors are shared, so
    // loading the same one again gives the same handle and handles can be compared.
    SetCursor(arrow);
    HCURSOR shown = nullptr;
    const TNotifyEvent change = Memo().OnChange;
    // The change event fires while the text is going in, which is the one moment the test can look
    // at the cursor. The original handler is still called, so the window goes on working as usual.
    Memo().OnChange = [&](TObject* Sender) {
        shown = GetCursor();
        change(Sender);
    };
    DoubleClick(L"page.html");
    EXPECT_EQ(CurrentFileName, In(L"page.html"));
    EXPECT_EQ(shown, LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(BrowserWindow, AModifiedDocumentIsSavedOrDroppedAsAnswered) {
    WriteBytes(In(L"page.html"), "page\r\n");
    WriteBytes(In(L"own.html"), "own\r\n");
    struct TRow {
        const char* Case;
        TConfirmAnswer Answer;
        bool Named;
        std::optional<std::wstring> SaveAsName;  // for an untitled document
        std::string OwnFileAfter;
        bool Opened;
    };
    // An empty SaveAsName means two things: for a named document Save As is not asked at all,
    // while for an untitled one it is asked and cancelled. Cancelling is the one case that opens
    // nothing, as the changes would otherwise be lost.
    const TRow rows[] = {
        {"No drops the changes", TConfirmAnswer::No, true, {}, "own\r\n", true},
        {"Yes saves a named document first", TConfirmAnswer::Yes, true, {}, "own!\r\n", true},
        {"closed without an answer counts as Yes",
         TConfirmAnswer::None,
         true,
         {},
         "own!\r\n",
         true},
        {"Yes saves an untitled one with Save As", TConfirmAnswer::Yes, false, L"saved", "own\r\n",
         true},
        {"a cancelled Save As opens nothing", TConfirmAnswer::Yes, false, {}, "own\r\n", false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Case);
        // The rows share the folder, so own.html is written afresh and saved.html removed;
        // otherwise a row could pass on what an earlier one had saved.
        WriteBytes(In(L"own.html"), "own\r\n");
        DeleteFileW(In(L"saved.html").c_str());
        Memo().SetText(row.Named ? L"own" : L"");
        CurrentFileName = row.Named ? In(L"own.html") : L"";
        // The flag is cleared after the text is set, so that the typing below is what makes the
        // document modified.
        Memo().SetModified(false);
        // The caret goes to the end so that "!" gives "own!"; at the start it would give "!own".
        Memo().SetSelStart(Memo().GetTextLen());
        Type(row.Named ? L"!" : L"untitled");
        const TDocument before = Document();
        dialogs.ConfirmAnswers.push_back(row.Answer);
        if (!row.Named) {
            // The answer is queued only for an untitled document. A name is given as a path in the
            // working folder, and an empty optional is queued as the cancel.
            dialogs.SaveAnswers.push_back(
                row.SaveAsName ? std::optional<TRecordingDialogs::TSaveAnswer>(
                                     TRecordingDialogs::TSaveAnswer{In(*row.SaveAsName), 1})
                               : std::nullopt);
        }
        DoubleClick(L"page.html");
        EXPECT_EQ(dialogs.Confirmations.back(), L"Save Current File?");
        // With No the file keeps "own\r\n". With Yes it becomes "own!\r\n": the memo holds no line
        // end, and saving adds one.
        EXPECT_EQ(ReadBytes(In(L"own.html")), row.OwnFileAfter);
        if (row.SaveAsName) {
            EXPECT_EQ(ReadBytes(In(L"saved.html")), "untitled\r\n");
        }
        if (row.Opened) {
            EXPECT_EQ(Document(), (TDocument{L"page\r\n", In(L"page.html"), false, "0110"}));
        } else {
            // After a cancelled Save As the document still holds "untitled", has no name and
            // counts as modified, just as before the click.
            EXPECT_EQ(Document(), before);
        }
        // A left-over answer would mean that Save As was not asked when it should have been, and
        // the next row would then receive it.
        EXPECT_TRUE(dialogs.SaveAnswers.empty());
    }
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

// The file is read whole first: one that cannot be read, and a failed save of the document,
// leave the document, its name and the buttons as they were.
TEST_F(BrowserWindow, AFailedOpenOrSaveLeavesTheDocumentAsItWas) {
    WriteBytes(In(L"gone.html"), "g");
    WriteBytes(In(L"binary.html"), std::string("a\r\nb\0c", 6));
    WriteBytes(In(L"page.html"), "page");
    Memo().SetText(L"mine\r\n");
    CurrentFileName = In(L"mine.html");
    WriteBytes(CurrentFileName, "mine\r\n");
    Memo().SetModified(false);
    main->ColorMemo1Change(nullptr);
    const TDocument before = Document();

    // Files listed, then made unreadable: the message says which file and why.
    WriteBytes(In(L"held.html"), "h");
    WriteBytes(In(L"folder.html"), "f");
    const std::wstring sub = In(L"sub");
    CreateDirectoryW(sub.c_str(), nullptr);
    WriteBytes(sub + L"\\inner.html", "i");
    const struct {
        std::wstring Folder;
        std::wstring Name;
        std::function<void()> MakeUnreadable;
        std::wstring Cause;
    } unreadable[] = {
        {folder.Path(), L"gone.html", [&] { DeleteFileW(In(L"gone.html").c_str()); },
         SysErrorMessage(ERROR_FILE_NOT_FOUND)},
        {folder.Path(), L"folder.html",
         [&] {
             DeleteFileW(In(L"folder.html").c_str());
             CreateDirectoryW(In(L"folder.html").c_str(), nullptr);
         },
         SysErrorMessage(ERROR_ACCESS_DENIED)},
        {sub, L"inner.html",
         [&] {
             DeleteFileW((sub + L"\\inner.html").c_str());
             // The list made it the current folder, which cannot be removed.
             SetCurrentDirectoryW(folder.Path().c_str());
             RemoveDirectoryW(sub.c_str());
         },
         SysErrorMessage(ERROR_PATH_NOT_FOUND)},
        {folder.Path(), L"held.html", [] {},
         SysErrorMessage(ERROR_SHARING_VIOLATION) + L" Another program is using the file."},
    };
    // Held by another program that shares nothing.
    const HANDLE held = CreateFileW(In(L"held.html").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (const auto& file : unreadable) {
        SCOPED_TRACE(file.Name);
        List().SetDirectory(file.Folder);
        file.MakeUnreadable();
        // Still listed: the list has not read the folder since.
        for (int i = 0; i < List().Count(); ++i)
            if (List().Item(i) == file.Name) List().SetItemIndex(i);
        const std::wstring path = file.Folder + L"\\" + file.Name;
        ASSERT_EQ(List().FileName(), path);
        std::wstring message = L"<no error>";
        try {
            browser->RzFileListBox1DblClick(nullptr);
        } catch (const EFOpenError& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, L"Cannot open file " + path + L"\r\n\r\n" + file.Cause);
        EXPECT_EQ(Document(), before);
    }
    CloseHandle(held);
    RemoveDirectoryW(In(L"folder.html").c_str());
    List().SetDirectory(folder.Path());

    DoubleClick(L"binary.html");
    ASSERT_EQ(dialogs.ErrorBoxes.size(), 1u);
    EXPECT_NE(dialogs.ErrorBoxes[0].find(L"Cannot open file " + In(L"binary.html")),
              std::wstring::npos);
    EXPECT_NE(dialogs.ErrorBoxes[0].find(L"NUL character in line 2"), std::wstring::npos);
    EXPECT_EQ(Document(), before);

    // The document's own file has become read-only: its save fails, nothing is opened.
    Type(L"+");
    const TDocument modified = Document();
    SetFileAttributesW(CurrentFileName.c_str(), FILE_ATTRIBUTE_READONLY);
    dialogs.ConfirmAnswers.push_back(TConfirmAnswer::Yes);
    DoubleClick(L"page.html");
    SetFileAttributesW(CurrentFileName.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(dialogs.ErrorBoxes.size(), 2u);
    EXPECT_NE(dialogs.ErrorBoxes[1].find(L"File access denied"), std::wstring::npos);
    EXPECT_EQ(Document(), modified);
    EXPECT_EQ(ReadBytes(CurrentFileName), "mine\r\n");

    // Without a selection a double click does nothing.
    List().SetItemIndex(-1);
    browser->RzFileListBox1DblClick(nullptr);
    EXPECT_EQ(Document(), modified);
    EXPECT_EQ(dialogs.Confirmations.size(), 1u);
}

// Each kind of file opens with its text and is written back in its own encoding.
TEST_F(BrowserWindow, AFileOpensInItsEncodingAndIsSavedBackInIt) {
    struct TRow {
        const wchar_t* Name;
        std::string Bytes;
        std::wstring Text;
    };
    // Bytes is both the input and the expected result of saving. The UTF-16 rows give a length
    // because of their zero bytes: a two-byte mark and four two-byte characters make 10. In
    // ansi.html the byte E9 is followed by CR, which is not valid UTF-8, so the file must be taken
    // as ANSI; utf8.html has no mark and is recognised by its valid sequences. Literals are split
    // after a hex escape where the next letter would be read as a further digit.
    const TRow rows[] = {
        {L"utf8bom.html",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         L"caf\u00E9\r\n"},
        {L"utf8.html", "caf\xC3\xA9 \xE6\x97\xA5\r\n", L"caf\u00E9 \u65E5\r\n"},
        {L"utf16le.html",
         std::string("\xFF\xFE"
                     "a\0\xE9\0\r\0\n\0",
                     10),
         L"a\u00E9\r\n"},
        {L"utf16be.html", std::string("\xFE\xFF\0a\0\xE9\0\r\0\n", 10), L"a\u00E9\r\n"},
        {L"ansi.html", "caf\xE9\r\n", L"caf\u00E9\r\n"},
    };
    browser->ComboBox1->SetText(L"All Files (*.*)");
    browser->ComboBox1Change(nullptr);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(In(row.Name), row.Bytes);
        DoubleClick(row.Name);
        EXPECT_EQ(Memo().Text(), row.Text);
        // Nothing is typed between opening and saving, so a difference in the bytes can come only
        // from the encoding, the mark or the line ends. The document stays unmodified, and the
        // next row opens without a question.
        main->SaveFile();
        EXPECT_EQ(ReadBytes(In(row.Name)), row.Bytes);
    }
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

// A real page opened with the keyboard, its longest line (43,561 characters the control
// cannot shape, wider than the control reckons) reached with Down: End brings the line's
// end into view with the caret there, and what is typed goes in at the end.
TEST_F(BrowserWindow, TheEndOfALongLineOfAnOpenedPageComesIntoViewWithTheCaret) {
    SKIP_WITHOUT_CORPUS();
    const std::wstring page = CorpusText("ttml2_spec_ttml2.html");
    WriteBytes(In(L"ttml2.html"), CorpusBytes("ttml2_spec_ttml2.html"));
    List().UpdateFileList();
    SetForegroundWindow(browser->Handle());
    List().SetFocus();
    PressKeys({VK_HOME});
    PressKeys({VK_RETURN});
    while (Memo().Filling())
        PumpMessages();
    ASSERT_EQ(Memo().Text(), page);
    const TLongestLine longest = LongestLine(page);
    ASSERT_GT(longest.Length, 30000u);
    for (std::size_t i = 0; i < longest.Number; ++i)
        PressKeys({VK_DOWN});
    PressKeys({VK_END});
    PressKeys({VK_SHIFT, 'Q', 'Q'});
    EXPECT_EQ(Memo().Text().substr(longest.Start + longest.Length, 4), L"QQ\r\n");
    const HWND memo = Memo().Handle();
    EXPECT_EQ(SendMessageW(memo, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0),
              static_cast<LRESULT>(longest.Number));
    POINT caret{};
    GetCaretPos(&caret);
    RECT format{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_GE(caret.x, format.left);
    EXPECT_LT(caret.x, format.right);
    EXPECT_GE(caret.y, format.top);
    EXPECT_LT(caret.y, format.bottom);
}

}  // namespace
