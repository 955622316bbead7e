// The editor's commands when a save or an open fails, on the real windows and files: the
// error box names the file and the reason, the document (its text, Modified, its file name,
// the window's caption and the buttons) stays as it was, and so does the file on disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "documents/win/safe_save.h"
#include "platform/win/os_error.h"
#include "tests/win/document_folder.h"
#include "tests/win/editor_windows.h"
#include "tests/win/failing_files.h"
#include "tests/win/file_holder.h"
#include "tests/win/win_test_support.h"

namespace {

std::string ReadBytes(const std::wstring& Name) {
    std::ifstream in(Name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& Name, const std::string& Bytes) {
    std::ofstream(Name.c_str(), std::ios::binary) << Bytes;
}

// The file's number in its volume and its links, or zeros when it is not there.
std::string IdentityOf(const std::wstring& Name) {
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(Name);
    return std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow) + " " +
           std::to_string(info.nNumberOfLinks) + " links";
}

class DocumentFaults : public testing::Test {
  protected:
    void SetUp() override { MakeEditorWindows(main, browser); }
    void TearDown() override { FreeEditorWindows(main, browser); }

    std::wstring In(const std::wstring& Name) const { return folder.In(Name); }
    TColorMemo& Memo() { return *main->ColorMemo1; }
    std::string States() {
        std::string s;
        for (TSpeedButton* b : {main->SpeedButton2.get(), main->SpeedButton3.get(),
                                main->SpeedButton4.get(), main->SpeedButton7.get()})
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    struct TDocument {
        std::wstring Text;
        bool Modified;
        std::wstring FileName;
        std::wstring Caption;
        std::string States;
        std::wstring SaveResult;
        TDocumentEncoding Encoding;
        bool operator==(const TDocument&) const = default;
    };
    TDocument Document() {
        return {Memo().Text(), Memo().Modified(), CurrentFileName, main->Caption(),
                States(),      SaveResult,        CurrentEncoding};
    }
    // A document that the user has typed into: named by Name (untitled when empty), whose
    // file holds "old".
    void TypedDocument(const std::wstring& Name) {
        Memo().SetText(L"old\r\n");
        CurrentFileName = Name;
        CurrentEncoding = TDocumentEncoding::Utf8;
        SaveResult = L"Yes";
        Memo().SetModified(false);
        Memo().SetFocus();
        Memo().SetSelStart(Memo().GetTextLen());
        for (const wchar_t c : std::wstring(L"typed"))
            SendMessageW(Memo().Handle(), WM_CHAR, c, 1);
    }
    // A key pressed in the memo, which the window's procedure takes as the program does.
    void Key(WORD Code) { SendMessageW(Memo().Handle(), WM_KEYDOWN, Code, 0); }

    // The one error box shown since the last call holds the file's name and the cause.
    void ExpectOneErrorBox(const std::wstring& File, const std::wstring& Cause) {
        ASSERT_EQ(dialogs.ErrorBoxes.size(), 1u);
        const std::wstring& box = dialogs.ErrorBoxes[0];
        EXPECT_NE(box.find(File + L"\r\n"), std::wstring::npos) << testing::PrintToString(box);
        EXPECT_NE(box.find(Cause), std::wstring::npos) << testing::PrintToString(box);
        dialogs.ErrorBoxes.clear();
    }

    TWorkingFolder folder{L"velmora-faults-"};
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> browser;
};

// Each failing save, by Save (F2) for a named document or Save As (F3) for a new name, shows
// one error box with the file and the reason, and changes neither the document nor the old
// file. A Save As that fails leaves SaveResult "No", as a cancelled one does.
TEST_F(DocumentFaults, AFailedSaveLeavesTheDocumentAndTheFileAsTheyWere) {
    const std::string old = "old\r\n";
    std::optional<TFileHeldByAnotherProcess> holder;
    std::optional<TFailingFiles> failing;
    std::optional<TFilesInUse> inUse;
    const struct {
        const char* Name;
        std::wstring File;  // the document's own (Save), or the one Save As is given
        bool SaveAs;
        std::function<void()> Arrange;
        std::wstring Cause;
    } rows[] = {
        {"a read-only file", In(L"page.html"), false,
         [&] { SetFileAttributesW(In(L"page.html").c_str(), FILE_ATTRIBUTE_READONLY); },
         SysErrorMessage(ERROR_ACCESS_DENIED)},
        {"a folder in the file's place", In(L"page.html"), false,
         [&] {
             DeleteFileW(In(L"page.html").c_str());
             CreateDirectoryW(In(L"page.html").c_str(), nullptr);
         },
         SysErrorMessage(ERROR_ACCESS_DENIED)},
        {"the file's folder gone", In(L"gone\\page.html"), false, [] {},
         SysErrorMessage(ERROR_PATH_NOT_FOUND)},
        {"a name with <", In(L"a<b.html"), true, [] {}, SysErrorMessage(ERROR_INVALID_NAME)},
        {"the NUL device's name", In(L"nul.html"), true, [] {}, L"NUL is a device, not a file."},
        {"the console's name", In(L"con.html"), true, [] {}, L"CON is a device, not a file."},
        {"a file another process holds", In(L"page.html"), false,
         [&] { holder.emplace(In(L"page.html")); },
         SysErrorMessage(ERROR_SHARING_VIOLATION) + L" Another program is using the file."},
        {"a full disk at the first write into the file", In(L"page.html"), false,
         [&] {
             failing.emplace(L"write page.html", ERROR_DISK_FULL);
             inUse.emplace(*failing);
         },
         L"Disk full"},
        {"a full disk at the first write of a new file", In(L"new.html"), true,
         [&] {
             failing.emplace(L"write ~new.html.velmora-new", ERROR_DISK_FULL);
             inUse.emplace(*failing);
         },
         L"Disk full"},
        {"a failed rename of a new file", In(L"new.html"), true,
         [&] {
             failing.emplace(L"rename to new.html", ERROR_ACCESS_DENIED);
             inUse.emplace(*failing);
         },
         SysErrorMessage(ERROR_ACCESS_DENIED)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(In(L"page.html"), old);
        TypedDocument(row.SaveAs ? L"" : row.File);
        if (row.SaveAs) {
            dialogs.SaveAnswers.push_back(TRecordingDialogs::TSaveAnswer{row.File, 1});
        }
        const std::string identity = IdentityOf(In(L"page.html"));
        row.Arrange();
        const DWORD attributes = GetFileAttributesW(In(L"page.html").c_str());
        TDocument expected = Document();
        if (row.SaveAs) expected.SaveResult = L"No";

        Key(row.SaveAs ? VK_F3 : VK_F2);
        const DWORD attributesAfter = GetFileAttributesW(In(L"page.html").c_str());
        inUse.reset();
        holder.reset();
        const std::string bytesAfter = ReadBytes(In(L"page.html"));
        if (failing) {
            EXPECT_FALSE(failing->Failed.empty()) << "no step failed";
        }
        failing.reset();

        ExpectOneErrorBox(row.File, row.Cause);
        EXPECT_EQ(Document(), expected);
        EXPECT_EQ(attributesAfter, attributes);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryW(In(L"page.html").c_str());
        } else {
            EXPECT_EQ(bytesAfter, old);
            EXPECT_EQ(IdentityOf(In(L"page.html")), identity);
        }
        EXPECT_EQ(GetFileAttributesW(In(L"new.html").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetFileAttributesW(In(L"~new.html.velmora-new").c_str()),
                  INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetFileAttributesW(In(L"~page.html.velmora-backup").c_str()),
                  INVALID_FILE_ATTRIBUTES);
        SetFileAttributesW(In(L"page.html").c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_TRUE(dialogs.SaveAnswers.empty());
    }
}

// New, Close and Test end where the save they asked for failed: the document stays in the
// memo, the window stays open, and the shell is not called.
TEST_F(DocumentFaults, ACommandThatSavesFirstEndsWhereItsSaveFailed) {
    const struct {
        const char* Name;
        std::function<void()> Command;
        bool Asks;
    } commands[] = {
        {"New", [&] { Key(VK_F12); }, true},
        {"closing the window", [&] { SendMessageW(main->Handle(), WM_CLOSE, 0, 0); }, true},
        {"Test", [&] { Key(VK_F9); }, false},
        {"Open from the browser",
         [&] { DoubleClickListed(*browser->RzFileListBox1, L"other.html"); }, true},
    };
    WriteBytes(In(L"other.html"), "other\r\n");
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        WriteBytes(In(L"page.html"), "old\r\n");
        TypedDocument(In(L"page.html"));
        const TDocument before = Document();
        if (command.Asks) dialogs.ConfirmAnswers.push_back(TConfirmAnswer::Yes);
        {
            TFailingFiles failing(L"write page.html", ERROR_DISK_FULL);
            const TFilesInUse inUse(failing);
            command.Command();
        }
        ExpectOneErrorBox(In(L"page.html"), L"Disk full");
        EXPECT_EQ(Document(), before);
        EXPECT_TRUE(IsWindowVisible(main->Handle()));
        EXPECT_TRUE(dialogs.ShellCalls.empty());
        EXPECT_TRUE(dialogs.ConfirmAnswers.empty());
        EXPECT_EQ(ReadBytes(In(L"page.html")), "old\r\n");
    }
}

// A file that cannot be read, listed and double-clicked: the error box says "Cannot open
// file" with its path and why, and the document shown stays as it was, never emptied.
TEST_F(DocumentFaults, AFileThatCannotBeReadLeavesTheDocumentShown) {
    // Windows, and Wine, open the NUL device for this name: the file is made past that
    // reading of it, as a program on the Unix side could.
    const std::wstring nul = In(L"nul.html");
    {
        const TKernelHandle made(CreateFileW((L"\\\\?\\" + nul).c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(made.Valid());
        DWORD written = 0;
        WriteFile(made.Get(), "nul", 3, &written, nullptr);
    }
    WriteBytes(In(L"held.html"), "held\r\n");
    WriteBytes(In(L"binary.html"), std::string("text\r\n\0", 7));
    // 250 MB of lone line feeds: their text as CR LF, 1 GB, does not fit in the 2 GB of a
    // 32-bit process beside the file's bytes and their first decoding.
    WriteBytes(In(L"lines.html"), std::string(250'000'000, '\n'));
    std::optional<TFileHeldByAnotherProcess> holder;
    const struct {
        const wchar_t* Name;
        std::function<void()> Arrange;
        std::wstring Cause;
    } rows[] = {
        {L"held.html", [&] { holder.emplace(In(L"held.html")); },
         SysErrorMessage(ERROR_SHARING_VIOLATION) + L" Another program is using the file."},
        {L"nul.html", [] {}, L"NUL is a device, not a file."},
        {L"binary.html", [] {}, L"The file holds a NUL character in line 2"},
        {L"lines.html", [] {},
         SysErrorMessage(ERROR_NOT_ENOUGH_MEMORY) +
             L"\r\nIts text does not fit in the memory the editor has."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.Name)));
        Memo().SetText(L"mine\r\n");
        CurrentFileName = In(L"mine.html");
        Memo().SetModified(false);
        main->ShowDocumentState(TForm1::TDocumentEvent::Opened);
        const TDocument before = Document();
        row.Arrange();
        DoubleClickListed(*browser->RzFileListBox1, row.Name);
        holder.reset();
        ASSERT_EQ(dialogs.ErrorBoxes.size(), 1u);
        EXPECT_NE(dialogs.ErrorBoxes[0].find(L"Cannot open file " + In(row.Name)),
                  std::wstring::npos)
            << testing::PrintToString(dialogs.ErrorBoxes[0]);
        ExpectOneErrorBox(In(row.Name), row.Cause);
        EXPECT_EQ(Document(), before);
    }
    EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + nul).c_str()));
}

// Files that are odd but can be read open with their defined text: bytes that are no
// UTF-8 as the system's code page, a UTF-16 file's odd last byte as U+FFFD, an empty file
// and one of a byte order mark alone as an empty document in that encoding.
TEST_F(DocumentFaults, OddFilesOpenWithTheirDefinedText) {
    const struct {
        const wchar_t* Name;
        std::string Bytes;
        std::wstring Text;
        TDocumentEncoding Encoding;
    } rows[] = {
        {L"ansi.html", "caf\xE9 \xC3(\r\n", L"caf\u00E9 \u00C3(\r\n", TDocumentEncoding::Ansi},
        {L"cut.html", "caf\xC3", L"caf\u00C3", TDocumentEncoding::Ansi},
        {L"overlong.html", "\xC0\xAF\xED\xA0\x80", L"\u00C0\u00AF\u00ED\u00A0\u20AC",
         TDocumentEncoding::Ansi},
        {L"odd.html",
         std::string("\xFF\xFE"
                     "a\0b\0c",
                     7),
         L"ab\uFFFD", TDocumentEncoding::Utf16Le},
        {L"empty.html", "", L"", TDocumentEncoding::Utf8},
        {L"mark.html", "\xEF\xBB\xBF", L"", TDocumentEncoding::Utf8Bom},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.Name)));
        WriteBytes(In(row.Name), row.Bytes);
        Memo().SetText(L"mine\r\n");
        Memo().SetModified(false);
        DoubleClickListed(*browser->RzFileListBox1, row.Name);
        EXPECT_TRUE(dialogs.ErrorBoxes.empty()) << testing::PrintToString(dialogs.ErrorBoxes);
        dialogs.ErrorBoxes.clear();
        EXPECT_EQ(Memo().Text(), row.Text);
        EXPECT_EQ(CurrentFileName, In(row.Name));
        EXPECT_EQ(CurrentEncoding, row.Encoding);
        EXPECT_FALSE(Memo().Modified());
        EXPECT_EQ(States(), "0110");
    }
}

// A file beside which a save cut short left the copy of its old content (killed while
// writing the file, the save leaves a file of mixed content): it opens as it is, and the user
// is told where its old content may be, before a save removes that copy.
TEST_F(DocumentFaults, OpeningAFileWhoseSaveWasCutShortSaysWhereItsOldContentMayBe) {
    const std::wstring page = In(L"page.html");
    for (const std::wstring& copy : {BackupBeside(page), BackupInTemporaryFolder(page)}) {
        SCOPED_TRACE(testing::PrintToString(copy));
        WriteBytes(page, "half new, half old\r\n");
        WriteBytes(copy, "old\r\n");
        Memo().SetText(L"mine\r\n");
        Memo().SetModified(false);
        DoubleClickListed(*browser->RzFileListBox1, L"page.html");
        EXPECT_TRUE(dialogs.ErrorBoxes.empty());
        EXPECT_EQ(Memo().Text(), L"half new, half old\r\n");
        EXPECT_EQ(CurrentFileName, page);
        ASSERT_EQ(dialogs.Informations.size(), 1u);
        EXPECT_EQ(dialogs.Informations[0],
                  L"A save of " + page +
                      L" was cut short: the file may hold only part of what was being saved. What "
                      L"it held before that save may be in " +
                      copy + L", which the next save of the file removes.");
        dialogs.Informations.clear();
        main->SaveFile();
        EXPECT_EQ(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(ReadBytes(page), "half new, half old\r\n");
        // Without a copy left, nothing is said.
        DoubleClickListed(*browser->RzFileListBox1, L"page.html");
        EXPECT_TRUE(dialogs.Informations.empty());
    }
}

// The edit control holds no more than about 2^28 characters, or as many as its memory
// takes: a fill it takes no more of leaves only the file's first part in the memo, which
// becomes untitled with an error box that says so, so that no save cuts the file short;
// also when a save (here Test's, which then ends) puts the rest in. A limit set on the control
// stands for its end here: it refuses what goes past it the same way.
TEST_F(DocumentFaults, AFillTheControlTakesNoMoreOfLeavesAnUntitledPart) {
    std::string bytes;
    for (int n = 0; bytes.size() < 600'000; ++n)
        bytes += "<P>line " + std::to_string(n) + " of a page too large for the control</P>\r\n";
    WriteBytes(In(L"large.html"), bytes);
    SendMessageW(Memo().Handle(), EM_SETLIMITTEXT, 200'000, 0);
    for (const bool savedWhileFilling : {false, true}) {
        SCOPED_TRACE(savedWhileFilling ? "saved while it fills" : "left to fill");
        Memo().SetText(L"mine\r\n");
        Memo().SetModified(false);
        CurrentFileName.clear();
        DoubleClickListed(*browser->RzFileListBox1, L"large.html");
        ASSERT_TRUE(Memo().Filling());
        EXPECT_EQ(CurrentFileName, In(L"large.html"));
        if (savedWhileFilling) Key(VK_F9);
        const ULONGLONG until = GetTickCount64() + 60'000;
        while (Memo().Filling() && GetTickCount64() < until)
            Application->ProcessMessages();
        ASSERT_FALSE(Memo().Filling());
        ExpectOneErrorBox(In(L"large.html"),
                          L"The edit control took no more of it than the part shown, which is now "
                          L"untitled, so that no save cuts the file short.");
        EXPECT_EQ(CurrentFileName, L"");
        EXPECT_GT(Memo().GetTextLen(), 0);
        EXPECT_LT(Memo().GetTextLen(), static_cast<int>(bytes.size()));
        // Test again: the part goes to Save As (cancelled here), not over the file.
        const std::size_t asked = dialogs.SaveCalls.size();
        dialogs.SaveAnswers.push_back(std::nullopt);
        Key(VK_F9);
        EXPECT_EQ(dialogs.SaveCalls.size(), asked + 1);
        EXPECT_TRUE(ReadBytes(In(L"large.html")) == bytes);
        EXPECT_TRUE(dialogs.ShellCalls.empty());
        EXPECT_TRUE(dialogs.ErrorBoxes.empty());
    }
    SendMessageW(Memo().Handle(), EM_SETLIMITTEXT, 0, 0);
}

// 20 MB of text opens by stages, through the staged fill, and is all there at its end, not
// modified; the document it replaced is gone only once the file was read whole.
TEST_F(DocumentFaults, ATwentyMegabyteFileOpensWhole) {
    std::string bytes;
    bytes.reserve(20'100'000);
    for (int n = 0; bytes.size() < 20'000'000; ++n)
        bytes +=
            "<P>line " + std::to_string(n) + " of a large page, <A HREF=\"#x\">a link</A></P>\r\n";
    WriteBytes(In(L"large.html"), bytes);
    Memo().SetText(L"mine\r\n");
    Memo().SetModified(false);
    DoubleClickListed(*browser->RzFileListBox1, L"large.html");
    EXPECT_TRUE(dialogs.ErrorBoxes.empty()) << testing::PrintToString(dialogs.ErrorBoxes);
    EXPECT_TRUE(Memo().Filling());
    EXPECT_EQ(CurrentFileName, In(L"large.html"));
    const ULONGLONG until = GetTickCount64() + 600'000;
    while (Memo().Filling() && GetTickCount64() < until)
        Application->ProcessMessages();
    ASSERT_FALSE(Memo().Filling()) << "the fill did not end";
    EXPECT_EQ(Memo().GetTextLen(), static_cast<int>(bytes.size()));
    const std::wstring text = Memo().Text();
    EXPECT_TRUE(text == std::wstring(bytes.begin(), bytes.end())) << "the text is not the file's";
    EXPECT_FALSE(Memo().Modified());
    EXPECT_EQ(States(), "0110");
    EXPECT_EQ(CurrentEncoding, TDocumentEncoding::Utf8);
}

}  // namespace
