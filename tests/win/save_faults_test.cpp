// Saving and reading documents when things go wrong: every file operation of a save failing
// in turn, names that are devices, and a file another process holds. A failed save leaves
// the old file as it was, the same file, and says which file and why.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "documents/win/document_file.h"
#include "documents/win/safe_save.h"
#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"
#include "tests/win/document_folder.h"
#include "tests/win/failing_files.h"
#include "tests/win/file_holder.h"

namespace {

// What makes a file itself: its number in the volume, its links and its attributes.
struct TIdentity {
    DWORD IndexHigh, IndexLow, Links, Attributes;
    bool operator==(const TIdentity&) const = default;
};

TIdentity IdentityOf(const std::wstring& FullPath) {
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(FullPath);
    return {info.nFileIndexHigh, info.nFileIndexLow, info.nNumberOfLinks, info.dwFileAttributes};
}

std::string Utf8Of(const std::wstring& Text) {
    return EncodeDocument(Text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes;
}

// Several pieces of the copy of the old content (256 KB each) and of the new text.
std::wstring LinesOf(const wchar_t* Word, std::size_t Units) {
    std::wstring text;
    for (int n = 0; text.size() < Units; ++n)
        text += L"<p>" + std::wstring(Word) + L" " + std::to_wstring(n) + L"</p>\r\n";
    return text;
}

bool IsLeftBySave(const std::wstring& Name) {
    return Name == L"~page.html.velmora-backup" || Name == L"~page.html.velmora-new";
}

constexpr DWORD kInjected = ERROR_IO_DEVICE;

class SaveFaults : public TDocumentFolder {
  protected:
    // How many file operations a save of Text to Target takes when none fails.
    int StepsOfASave(const std::wstring& Target, const std::wstring& Text) {
        TFailingFiles counting(0, false, 0);
        {
            const TFilesInUse inUse(counting);
            WriteDocument(Target, Text, TDocumentEncoding::Utf8);
        }
        return static_cast<int>(counting.Steps.size());
    }

    // The error of a failed save: the run-time's words for the cause, the file and the cause.
    void ExpectFailureMessage(const std::wstring& Message, const std::wstring& Target) {
        const std::wstring expected = FileError(L"I/O error 1117", Target, kInjected);
        EXPECT_EQ(Message.substr(0, expected.size()), expected);
    }

    const std::wstring FOldText = LinesOf(L"old", 600'000);
    const std::wstring FNewText = LinesOf(L"new", 1'300'000);
};

// A save over a file whose every file operation, one at a time, fails: it either fails,
// naming the file and the cause, with the file as it was (its content, its number, its hard
// link and its attributes) and nothing else left; or, where another road was open (the copy
// in the temporary folder) or only the clean-up failed, it completes. Never a mix.
TEST_F(SaveFaults, EachFailingStepOfASaveOverAFileLeavesItAsItWasOrTheSaveWhole) {
    const std::wstring page = Path(L"page.html");
    const std::string oldBytes = Utf8Of(FOldText);
    const std::string newBytes = Utf8Of(FNewText);
    WriteBytes(L"page.html", oldBytes);
    ASSERT_TRUE(CreateHardLinkW(Path(L"link.html").c_str(), page.c_str(), nullptr));
    const int steps = StepsOfASave(page, FNewText);
    ASSERT_GT(steps, 15);
    int failed = 0, saved = 0;
    for (int n = 1; n <= steps; ++n) {
        WriteBytes(L"page.html", oldBytes);
        const TIdentity before = IdentityOf(page);
        ASSERT_EQ(before.Links, 2u);
        TFailingFiles files(n, false, kInjected);
        std::wstring message;
        {
            const TFilesInUse inUse(files);
            message = MessageOf([&] { WriteDocument(page, FNewText, TDocumentEncoding::Utf8); });
        }
        SCOPED_TRACE(testing::Message() << "step " << n << ": " << files.Failed);
        ASSERT_FALSE(files.Failed.empty());
        EXPECT_EQ(IdentityOf(page), before);
        const std::string now = ReadBytes(L"page.html");
        if (message == L"<no error>") {
            ++saved;
            EXPECT_TRUE(now == newBytes) << "a save that reported success left the old content";
            // A failed clean-up leaves only what the next save removes.
            for (const std::wstring& name : Names())
                EXPECT_TRUE(name == L"page.html" || name == L"link.html" || IsLeftBySave(name));
            WriteDocument(page, L"<p>next</p>", TDocumentEncoding::Utf8);
        } else {
            ++failed;
            ExpectFailureMessage(message, page);
            EXPECT_TRUE(now == oldBytes) << now.size() << " bytes, not the old content";
            EXPECT_TRUE(ReadBytes(L"link.html") == oldBytes);
        }
        // What a failure of each kind of step must give; the others may go either way (a
        // failed read of the file spoils only the copy beside it, and the copy in the
        // temporary folder is made instead).
        const std::wstring& step = files.Failed;
        const bool ofTheFile = step.ends_with(L" page.html");
        const bool ofTheCopy = step.ends_with(L" ~page.html.velmora-backup");
        if (ofTheFile && !step.starts_with(L"read ") && !step.starts_with(L"rewind ")) {
            EXPECT_NE(message, L"<no error>") << "a failure writing the file itself went unseen";
        }
        if ((ofTheCopy && !step.starts_with(L"delete on close ")) ||
            step.starts_with(L"attributes of ")) {
            EXPECT_EQ(message, L"<no error>") << "the save could have gone another way";
        }
        EXPECT_EQ(Names(), (std::set<std::wstring>{L"link.html", L"page.html"}));
        EXPECT_EQ(GetFileAttributesW(BackupInTemporaryFolder(page).c_str()),
                  INVALID_FILE_ATTRIBUTES);
        std::printf("  %2d %-44ls %s\n", n, files.Failed.c_str(),
                    message == L"<no error>" ? "saved" : "failed, the old file kept");
    }
    std::printf("Of %d steps over a file, a failure of %d failed the save, of %d it completed.\n",
                steps, failed, saved);
}

// A save to a new name whose every step, one at a time, fails: no file of that name, and no
// new file left beside it; or the save complete.
TEST_F(SaveFaults, EachFailingStepOfASaveToANewNameLeavesNoFileOrTheSaveWhole) {
    const std::wstring page = Path(L"page.html");
    const std::string newBytes = Utf8Of(FNewText);
    const int steps = StepsOfASave(page, FNewText);
    DeleteFileW(page.c_str());
    ASSERT_GT(steps, 5);
    int failed = 0;
    for (int n = 1; n <= steps; ++n) {
        TFailingFiles files(n, false, kInjected);
        std::wstring message;
        {
            const TFilesInUse inUse(files);
            message = MessageOf([&] { WriteDocument(page, FNewText, TDocumentEncoding::Utf8); });
        }
        SCOPED_TRACE(testing::Message() << "step " << n << ": " << files.Failed);
        if (message == L"<no error>") {
            EXPECT_TRUE(ReadBytes(L"page.html") == newBytes);
            EXPECT_EQ(GetFileAttributesW(page.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
            DeleteFileW(page.c_str());
        } else {
            ++failed;
            ExpectFailureMessage(message, page);
        }
        EXPECT_EQ(Names(), std::set<std::wstring>{});
        // Only the look for what earlier saves left may fail without failing the save.
        EXPECT_EQ(message == L"<no error>", files.Failed.starts_with(L"attributes of "));
        std::printf("  %2d %-44ls %s\n", n, files.Failed.c_str(),
                    message == L"<no error>" ? "saved" : "failed, no file made");
    }
    std::printf("Of %d steps to a new name, a failure of %d failed the save.\n", steps, failed);
}

// When the disk goes wrong for good (every operation from one on fails, the clean-up too),
// the old content is still whole: in the file, or, when it could not be put back, in the
// copy that the message names; the next save, once the disk is well, leaves nothing else
// behind.
TEST_F(SaveFaults, WhenEveryStepFailsFromOneOnTheOldContentIsWholeWhereTheMessageSays) {
    const std::wstring page = Path(L"page.html");
    const std::string oldBytes = Utf8Of(FOldText);
    WriteBytes(L"page.html", oldBytes);
    const int steps = StepsOfASave(page, FNewText);
    int putBack = 0, kept = 0;
    for (int n = 1; n <= steps; ++n) {
        WriteBytes(L"page.html", oldBytes);
        const TIdentity before = IdentityOf(page);
        TFailingFiles files(n, true, kInjected);
        std::wstring message;
        {
            const TFilesInUse inUse(files);
            message = MessageOf([&] { WriteDocument(page, FNewText, TDocumentEncoding::Utf8); });
        }
        SCOPED_TRACE(testing::Message() << "from step " << n << ": " << files.Failed);
        EXPECT_EQ(IdentityOf(page), before);
        const std::wstring keptNote = L"it is kept in " + BackupBeside(page) + L".";
        if (message == L"<no error>") {
            // Only the clean-up failed.
            EXPECT_TRUE(ReadBytes(L"page.html") == Utf8Of(FNewText));
        } else if (message.find(keptNote) != std::wstring::npos) {
            ++kept;
            ExpectFailureMessage(message, page);
            EXPECT_TRUE(ReadFileBytes(BackupBeside(page)) == oldBytes);
        } else {
            ++putBack;
            ExpectFailureMessage(message, page);
            EXPECT_TRUE(ReadBytes(L"page.html") == oldBytes);
        }
        for (const std::wstring& name : Names())
            EXPECT_TRUE(name == L"page.html" || IsLeftBySave(name)) << testing::PrintToString(name);
        WriteDocument(page, L"<p>next</p>", TDocumentEncoding::Utf8);
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
    EXPECT_GT(kept, 0) << "no failure reached the writing of the file itself";
    std::printf(
        "Of %d first failing steps, the old content was put back after %d and kept in "
        "its copy after %d.\n",
        steps, putBack, kept);
}

// A name that Windows takes for a device (in any folder, whatever its extension) is no
// file: under Wine "nul.html" opens the NUL device, which takes every byte and keeps none,
// and "con.html" the console. Saving there is refused before anything is written, naming
// the file and the device; reading there, too.
TEST_F(SaveFaults, ADevicesNameIsRefusedForSavingAndOpening) {
    for (const wchar_t* name :
         {L"nul.html", L"NUL", L"con.html", L"aux.html", L"com1.html", L"lpt1.html", L"prn.js"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring path = Path(name);
        const std::wstring device = DeviceNameIn(path);
        const std::wstring expected = FileError(L"I/O error 123", path, ERROR_INVALID_NAME) +
                                      L"\r\n" + device + L" is a device, not a file.";
        EXPECT_EQ(MessageOf([&] { WriteDocument(path, L"<p>new</p>", TDocumentEncoding::Utf8); }),
                  expected);
        EXPECT_EQ(MessageOf([&] { ReadDocument(path); }), expected);
        EXPECT_EQ(Names(), std::set<std::wstring>{});
    }
    // Only the name's first part counts: these are files.
    for (const wchar_t* name : {L"nullity.html", L"a nul.html", L"com10.html"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        WriteDocument(Path(name), L"<p>new</p>", TDocumentEncoding::Utf8);
        EXPECT_EQ(ReadDocument(Path(name)).Text, L"<p>new</p>\r\n");
    }
}

// A ":" in a file's name would, on Windows, name a stream of another file ("a:b.html" the
// stream "b.html" of "a"), which no one sees: refused, and nothing is written (Wine would
// make a file of that name).
TEST_F(SaveFaults, ANameWithAColonIsRefused) {
    WriteBytes(L"page.html", "<p>old</p>\r\n");
    for (const wchar_t* name : {L"a:b.html", L"page.html:stream", L"page.html::$DATA"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring path = Path(name);
        EXPECT_EQ(MessageOf([&] { WriteDocument(path, L"<p>new</p>", TDocumentEncoding::Utf8); }),
                  FileError(L"I/O error 123", path, ERROR_INVALID_NAME) +
                      L"\r\nA file's name cannot hold a \":\", which would name a hidden stream "
                      L"of another file.");
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
        EXPECT_EQ(ReadBytes(L"page.html"), "<p>old</p>\r\n");
    }
}

// A file that another process holds open without sharing it: the save fails at once with
// "I/O error 32" and the words for it, and the file is as it was once let go; it cannot be
// read either. Before the other process opens it and after it lets go, both work.
TEST_F(SaveFaults, AFileAnotherProcessHoldsIsNeitherWrittenNorRead) {
    const std::wstring page = Path(L"page.html");
    WriteBytes(L"page.html", "<p>old</p>\r\n");
    const TIdentity before = IdentityOf(page);
    const std::wstring expected = FileError(L"I/O error 32", page, ERROR_SHARING_VIOLATION) +
                                  L" Another program is using the file.";
    {
        const TFileHeldByAnotherProcess held(page);
        EXPECT_EQ(MessageOf([&] { WriteDocument(page, L"<p>new</p>", TDocumentEncoding::Utf8); }),
                  expected);
        EXPECT_EQ(MessageOf([&] { ReadDocument(page); }), expected);
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>old</p>\r\n");
    EXPECT_EQ(IdentityOf(page), before);
    WriteDocument(page, L"<p>new</p>", TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadDocument(page).Text, L"<p>new</p>\r\n");
}

}  // namespace
