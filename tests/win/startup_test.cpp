// The main window's start-up: the keyword file made, read and loaded into the memo.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/default_keywords.h"
#include "app/main_window.h"
#include "win_test_support.h"

namespace {

// Starts the main window in a working folder of its own and checks what its OnCreate leaves
// behind: the bytes of the keyword file, the rule in the memo, the memo's Modified flag and the
// error boxes. A test first prepares the file, or leaves it missing, then calls CreateMainWindow
// and inspects the results through Rules() and dialogs. Preparation has to come first because the
// file is read during creation. Tests that start the window twice reset the form in between.
std::string ReadBytes(const std::wstring& name) {
    std::ifstream in(name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps line ends and the 0x1A byte exactly as given. Earlier content is replaced, and
// the stream is closed on return, so the window can open the file.
void WriteBytes(const std::wstring& name, const std::string& bytes) {
    std::ofstream out(name.c_str(), std::ios::binary);
    out << bytes;
}

std::vector<std::wstring> Entries(const TColorRule& rule) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < rule.Keywords().Count(); ++i)
        entries.push_back(rule.Keywords()[i]);
    return entries;
}

// Members are destroyed in reverse order, so the folder and the dialog recorder outlive the form
// that uses them.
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
        // Set between construction and OnCreate, so a test can tell whether OnCreate got as far as
        // clearing the flag.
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
    std::string expected;
    // Each default ends in CR LF, the last one included. Copying wide characters into a narrow
    // string keeps them intact just for ASCII text.
    for (const wchar_t* line : DefaultKeywords) {
        expected += std::string(line, line + wcslen(line)) + "\r\n";
    }
    const std::string written = ReadBytes(L"Tagloom.dat");
    // The fixed size also notices a change to DefaultKeywords itself, which the comparison with
    // expected would simply follow.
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
    // The tests spell the file name out, so this ties their literal to the program's constant.
    EXPECT_EQ(KeywordFileName, L"Tagloom.dat");
}

TEST_F(Startup, EachWorkingDirectoryGetsItsOwnFile) {
    CreateMainWindow();
    form.reset();
    const TWorkingFolder second(L"velmora-startup-");
    ASSERT_NE(second.Path(), folder.Path());
    CreateMainWindow();
    EXPECT_EQ(ReadBytes(L"Tagloom.dat").size(), 185u);
    // The form goes before second does at the end of this body; TearDown would run too late for
    // that.
    form.reset();
}

TEST_F(Startup, AnExistingEmptyFileGivesAnEmptyRule) {
    WriteBytes(L"Tagloom.dat", "");
    CreateMainWindow();
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    // An empty file counts as existing: no defaults are filled in, yet the rule is still added,
    // with no keywords.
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
    // Only CR LF parts lines: the empty second line is kept and the lone LF stays inside the third
    // entry. The 0x1A byte ends the text, so <S> is the last entry and <X>;green is dropped.
    WriteBytes(L"Tagloom.dat", std::string("<B>;red\r\n\r\n<I>\n<U>;blue\r\n<S>\x1a\r\n<X>;green"));
    CreateMainWindow();
    ASSERT_EQ(Rules().Count(), 1);
    EXPECT_EQ(Entries(*Rules().Items(0)),
              (std::vector<std::wstring>{L"<B>;red", L"", L"<I>\n<U>;blue", L"<S>"}));
}

TEST_F(Startup, TheFileIsReadInTheCodePageOrAsUtf8AfterItsMark) {
    WriteBytes(L"Tagloom.dat", "<\xA9>;red");
    CreateMainWindow();
    wchar_t ansi[8] = {};
    // The expected text is converted with the same system code page, so the test holds whichever
    // one is set. Seven characters and the terminator just fit the buffer of 8.
    MultiByteToWideChar(CP_ACP, 0, "<\xA9>;red", -1, ansi, 8);
    EXPECT_EQ(Entries(*Rules().Items(0)), std::vector<std::wstring>{ansi});

    form.reset();
    // EF BB BF marks the file as UTF-8 and must not show up in the first entry; C3 A9 then decodes
    // to U+00E9.
    WriteBytes(L"Tagloom.dat", "\xEF\xBB\xBF<\xC3\xA9>;red\r\n<B>");
    CreateMainWindow();
    EXPECT_EQ(Entries(*Rules().Items(0)), (std::vector<std::wstring>{L"<\u00E9>;red", L"<B>"}));
}

TEST_F(Startup, AnUncreatableFileIsReportedAndTheWindowComesUp) {
    // A directory that already has the file's name makes creating the file fail.
    ASSERT_TRUE(CreateDirectoryW(L"Tagloom.dat", nullptr));
    CreateMainWindow(true);
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{L"Velmora HTML: File access denied."});
    EXPECT_EQ(Rules().Count(), 0);
    EXPECT_TRUE(form->ColorMemo1->Modified()) << "clearing Modified is skipped";
    EXPECT_TRUE(form->HandleAllocated());
}

TEST_F(Startup, AnUnreadableFileIsReported) {
    WriteBytes(L"Tagloom.dat", "<B>;red\r\n");
    // Share mode 0 refuses any further open while this handle is held; Windows reports that as
    // error 32, the number in the expected message.
    HANDLE locked = CreateFileW(L"Tagloom.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    CreateMainWindow(true);
    CloseHandle(locked);
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{L"Velmora HTML: I/O error 32."});
    EXPECT_EQ(Rules().Count(), 0);
    EXPECT_TRUE(form->ColorMemo1->Modified());
}

TEST_F(Startup, TheMainWindowHasItsLayout) {
    CreateMainWindow();
    EXPECT_EQ(form->Caption(), L"Velmora HTML - V1.1");
    EXPECT_EQ(form->ClientWidth(), 632);
    EXPECT_EQ(form->ClientHeight(), 491);
    EXPECT_EQ(form->Panel1->Parent(), form.get());
    // The TRect values serve as four numbers to compare: left, top, width and height, not right
    // and bottom.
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
    // 500 wide letters are far more than 577 pixels can hold, so wrapping would give more than one
    // line.
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

}  // namespace
