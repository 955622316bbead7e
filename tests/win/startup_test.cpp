// The main window's start-up: the keyword file made, read and loaded into the memo.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/default_keywords.h"
#include "app/main_window.h"
#include "platform/win/os_error.h"
#include "win_test_support.h"

namespace {

// Read in binary, so a CR LF stays two bytes and the sizes compared are those on disk. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::wstring& name) {
    std::ifstream in(name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode writes LF, CR and 0x1A bytes as given, and an existing file is replaced. The stream
// closes on return, so the bytes are on disk before the form reads them.
void WriteBytes(const std::wstring& name, const std::string& bytes) {
    std::ofstream out(name.c_str(), std::ios::binary);
    out << bytes;
}

// Copies the keywords in their order, so that one comparison covers count, order and text, and a
// failure prints the whole list.
std::vector<std::wstring> Entries(const TColorRule& rule) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < rule.Keywords().Count(); ++i)
        entries.push_back(rule.Keywords()[i]);
    return entries;
}

// The form is declared last and depends on the folder and the recorder before it: TearDown
// destroys it while both still exist.
class Startup : public testing::Test {
  protected:
    void TearDown() override {
        form.reset();
        Form1 = nullptr;
    }

    // Creates the main window as the program does: layout first, then its OnCreate.
    void CreateMainWindow(bool modifiedBefore = false) {
        form = std::make_unique<TForm1>(Application);
        Form1 = form.get();
        // Set before DoCreate, so that a test can tell whether the start-up ran as far as clearing
        // the flag or stopped at a failure.
        if (modifiedBefore) form->ColorMemo1->SetModified(true);
        form->DoCreate();
    }

    TDrawRules& Rules() { return form->ColorMemo1->ColorRules(); }

    TWorkingFolder folder{L"velmora-startup-"};
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Startup, MissingFileIsCreatedWithTheDefaultsAndLoaded) {
    CreateMainWindow(true);
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    // Each wide character is narrowed to one byte, which holds only while the default keywords are
    // plain ASCII.
    std::string expected;
    for (const wchar_t* line : DefaultKeywords) {
        expected += std::string(line, line + wcslen(line)) + "\r\n";
    }
    const std::string written = ReadBytes(L"Tagloom.dat");
    // The expected text comes from the same table as the file, so it would follow any change to
    // that table; the fixed size does not.
    EXPECT_EQ(written.size(), 185u);
    EXPECT_EQ(written, expected);

    ASSERT_EQ(Rules().Count(), 1);
    const TColorRule& rule = *Rules().Items(0);
    EXPECT_EQ(Entries(rule),
              std::vector<std::wstring>(DefaultKeywords.begin(), DefaultKeywords.end()));
    EXPECT_EQ(rule.KeyDrawingType(), dtKeyShow);
    EXPECT_EQ(rule.ZOrder(), 1);
    EXPECT_TRUE(rule.PartWord());
    EXPECT_FALSE(rule.KeyCase());
    EXPECT_FALSE(form->ColorMemo1->Modified());
    EXPECT_EQ(KeywordFileName, L"Tagloom.dat");
}

// The file name is relative, so finding the full 185 bytes after the second start shows that the
// file was made in the second folder too.
TEST_F(Startup, EachWorkingDirectoryGetsItsOwnFile) {
    CreateMainWindow();
    form.reset();
    const TWorkingFolder second(L"velmora-startup-");
    ASSERT_NE(second.Path(), folder.Path());
    CreateMainWindow();
    EXPECT_EQ(ReadBytes(L"Tagloom.dat").size(), 185u);
    // The second folder is a local and goes before TearDown runs, so the form made in it has to go
    // first.
    form.reset();
}

// Only a missing file gets the defaults. An empty one counts as the user's choice: the rule is
// still added with its usual settings, but with no keywords.
TEST_F(Startup, AnExistingEmptyFileGivesAnEmptyRule) {
    WriteBytes(L"Tagloom.dat", "");
    CreateMainWindow();
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    ASSERT_EQ(Rules().Count(), 1);
    const TColorRule& rule = *Rules().Items(0);
    EXPECT_EQ(rule.Keywords().Count(), 0);
    EXPECT_EQ(rule.KeyDrawingType(), dtKeyShow);
    EXPECT_EQ(rule.ZOrder(), 1);
    EXPECT_TRUE(rule.PartWord());
    EXPECT_FALSE(rule.KeyCase());
    EXPECT_EQ(ReadBytes(L"Tagloom.dat"), "") << "an existing file is never rewritten";
}

TEST_F(Startup, AnExistingFileIsReadLineByLine) {
    // Only a CR ends a line: the blank line gives an empty entry, and the lone LF stays inside the
    // third one. The 0x1A ends the file, so <S> is the last entry and <X>;green is never read.
    WriteBytes(L"Tagloom.dat", std::string("<B>;red\r\n\r\n<I>\n<U>;blue\r\n<S>\x1a\r\n<X>;green"));
    CreateMainWindow();
    ASSERT_EQ(Rules().Count(), 1);
    EXPECT_EQ(Entries(*Rules().Items(0)),
              (std::vector<std::wstring>{L"<B>;red", L"", L"<I>\n<U>;blue", L"<S>"}));
}

TEST_F(Startup, TheFileIsReadInTheCodePageOrAsUtf8AfterItsMark) {
    WriteBytes(L"Tagloom.dat", "<\xA9>;red");
    CreateMainWindow();
    // Seven characters and the closing null fill the array exactly. The expected text is converted
    // with the system's own code page, so the test does not depend on which one is set.
    wchar_t ansi[8] = {};
    MultiByteToWideChar(CP_ACP, 0, "<\xA9>;red", -1, ansi, 8);
    EXPECT_EQ(Entries(*Rules().Items(0)), std::vector<std::wstring>{ansi});

    form.reset();
    // The three mark bytes select UTF-8 and are not part of the first entry; C3 A9 then becomes
    // the single character U+00E9. The last line has no line end and still loads.
    WriteBytes(L"Tagloom.dat", "\xEF\xBB\xBF<\xC3\xA9>;red\r\n<B>");
    CreateMainWindow();
    EXPECT_EQ(Entries(*Rules().Items(0)), (std::vector<std::wstring>{L"<\u00E9>;red", L"<B>"}));
}

// The box the keyword file's failure gives: the run-time's message, the file with its path,
// and the system's words for the cause.
std::wstring KeywordFileBox(const wchar_t* Message, const std::wstring& Folder,
                            const wchar_t* Failed, const std::wstring& Cause) {
    return std::wstring(L"Velmora HTML: ") + Message + L"\r\n\r\nThe keyword file " + Folder +
           L"\\Tagloom.dat could not be " + Failed + L".\r\n" + Cause;
}

TEST_F(Startup, AnUncreatableFileIsReportedAndTheWindowComesUp) {
    // A directory holding the file's name makes creating the file fail with access denied, while
    // the folder around it stays writable.
    ASSERT_TRUE(CreateDirectoryW(L"Tagloom.dat", nullptr));
    CreateMainWindow(true);
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{KeywordFileBox(
                                      L"File access denied", folder.Path(), L"created",
                                      SysErrorMessage(ERROR_ACCESS_DENIED))});
    // The failure ends the keyword loading before a rule is added, yet the window itself is still
    // made.
    EXPECT_EQ(Rules().Count(), 0);
    EXPECT_TRUE(form->ColorMemo1->Modified()) << "clearing Modified is skipped";
    EXPECT_TRUE(form->HandleAllocated());
}

TEST_F(Startup, AnUnreadableFileIsReported) {
    WriteBytes(L"Tagloom.dat", "<B>;red\r\n");
    // A share mode of 0 refuses every other open until the handle is closed. The file already
    // exists, so the start-up fails at reading it, not at creating it.
    HANDLE locked = CreateFileW(L"Tagloom.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    CreateMainWindow(true);
    CloseHandle(locked);
    // ERROR_SHARING_VIOLATION is 32, the number in the message; the hint about another program
    // follows the system's words.
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{
                                      KeywordFileBox(L"I/O error 32", folder.Path(), L"read",
                                                     SysErrorMessage(ERROR_SHARING_VIOLATION) +
                                                         L" Another program is using the file.")});
    EXPECT_EQ(Rules().Count(), 0);
    EXPECT_TRUE(form->ColorMemo1->Modified());
}

// Keys longer than the limit are refused, the other entries load, and one box names the
// file and the lines.
TEST_F(Startup, EntriesWithKeysTooLongAreLeftOutAndReportedOnce) {
    // The limit applies to the key, not to the whole entry: 1000 characters followed by ;blue make
    // an entry of 1005, and it loads.
    const std::string longest(MaxKeyLength, 'k');
    const std::wstring file = L"The keyword file " + folder.In(L"Tagloom.dat");
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::vector<std::wstring> Entries;
        std::wstring Box;  // empty: none
    };
    const std::wstring limit = L"Velmora HTML: Key too long\r\n\r\n" + file;
    const TCase cases[] = {
        {"at the limit",
         "<B>;red\r\n" + longest + ";blue",
         {L"<B>;red", std::wstring(MaxKeyLength, L'k') + L";blue"},
         L""},
        {"one over it",
         "<B>;red\r\n" + longest + "k;blue\r\n<I>;green",
         {L"<B>;red", L"<I>;green"},
         limit + L" has a key longer than 1000 characters on line 2; that entry was left out."},
        {"two",
         longest + "k\r\n<B>\r\n" + longest + "kk",
         {L"<B>"},
         limit + L" has keys longer than 1000 characters on lines 1 and 3; those entries were "
                 L"left out."},
        {"LF line ends",
         "<B>\n<I>\n" + longest,
         {},
         limit + L" has a key longer than 1000 characters on line 1; that entry was left out.\r\n"
                 L"Its lines end at a CR only: in a file with LF line ends, all of it is one "
                 L"entry."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder serves all the cases, so the box of the case before must be dropped first.
        dialogs.ErrorBoxes.clear();
        WriteBytes(L"Tagloom.dat", c.Bytes);
        CreateMainWindow(true);
        EXPECT_EQ(dialogs.ErrorBoxes,
                  c.Box.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.Box});
        ASSERT_EQ(Rules().Count(), 1);
        const TColorRule& rule = *Rules().Items(0);
        EXPECT_EQ(Entries(rule), c.Entries);
        EXPECT_EQ(rule.ZOrder(), 1);
        EXPECT_TRUE(rule.PartWord());
        EXPECT_FALSE(rule.KeyCase());
        // Unlike a file that cannot be read, a refused entry does not stop the start-up: it goes
        // on to clear the flag.
        EXPECT_FALSE(form->ColorMemo1->Modified());
        // Without this, the next CreateMainWindow would build its form while the old one still
        // exists.
        form.reset();
    }
}

TEST_F(Startup, TheMainWindowHasItsLayout) {
    CreateMainWindow();
    EXPECT_EQ(form->Caption(), L"Velmora HTML - V1.1");
    EXPECT_EQ(form->ClientWidth(), 632);
    EXPECT_EQ(form->ClientHeight(), 491);
    EXPECT_EQ(form->Panel1->Parent(), form.get());
    // The rectangles hold left, top, width and height here, not right and bottom, so one
    // comparison checks all four.
    EXPECT_EQ((TRect{form->Panel1->Left(), form->Panel1->Top(), form->Panel1->Width(),
                     form->Panel1->Height()}),
              (TRect{17, 110, 590, 364}));
    TColorMemo& memo = *form->ColorMemo1;
    EXPECT_EQ(memo.Parent(), form->Panel1.get());
    EXPECT_EQ((TRect{memo.Left(), memo.Top(), memo.Width(), memo.Height()}),
              (TRect{8, 56, 577, 301}));
    const LONG style = GetWindowLongW(memo.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_EQ(memo.Font().Name(), L"MS Sans Serif");
    EXPECT_EQ(memo.Font().Height(), -11);
    EXPECT_EQ(memo.Text(), L"");
    EXPECT_FALSE(memo.InState(csLoading));
    // With a horizontal scroll bar the control does not wrap: a long line stays one line.
    memo.SetText(std::wstring(500, L'w'));
    // 500 wide letters are far longer than the 577 pixel memo, so a wrapping control would report
    // several lines.
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

}  // namespace
