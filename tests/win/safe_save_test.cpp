#include "documents/win/safe_save.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/sysutils.h"
#include "documents/win/document_file.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"
#include "tests/win/document_folder.h"
#include "tests/win/large_text.h"

namespace {

class SafeSave : public TDocumentFolder {};

TEST_F(SafeSave, AHiddenFileStaysHidden) {
    WriteBytes(L"page.html", "<p>old</p>\r\n");
    SetFileAttributesW(Path(L"page.html").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(Path(L"page.html").c_str()) & FILE_ATTRIBUTE_HIDDEN,
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
}

// The file saved is the same file: its number in the volume and its hard links (which show
// the new content) stay.
TEST_F(SafeSave, ASaveKeepsTheFileItself) {
    WriteBytes(L"page.html", "<p>old, and longer than the new</p>\r\n");
    ASSERT_TRUE(CreateHardLinkW(Path(L"link.html").c_str(), Path(L"page.html").c_str(), nullptr));
    const BY_HANDLE_FILE_INFORMATION before = InformationOf(Path(L"page.html"));
    ASSERT_EQ(before.nNumberOfLinks, 2u);
    WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8);
    const BY_HANDLE_FILE_INFORMATION after = InformationOf(Path(L"page.html"));
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
    EXPECT_EQ(ReadBytes(L"link.html"), "<p>new</p>\r\n");
    EXPECT_EQ(after.nNumberOfLinks, 2u);
    EXPECT_EQ(after.nFileIndexHigh, before.nFileIndexHigh);
    EXPECT_EQ(after.nFileIndexLow, before.nFileIndexLow);
    EXPECT_EQ(Names(), (std::set<std::wstring>{L"link.html", L"page.html"}));
}

// A file saved under a new name is not hidden, as its unnamed form was.
TEST_F(SafeSave, ANewFileIsNamedOnlyOnceWrittenAndIsNotHidden) {
    WriteDocument(Path(L"new.html"), L"<p>new</p>", TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadBytes(L"new.html"), "<p>new</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(Path(L"new.html").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Names(), std::set<std::wstring>{L"new.html"});
    // A failure before the end leaves no file of that name.
    EXPECT_THROW(SaveFileSafely(Path(L"other.html"),
                                [](const TDocumentSink& Write) {
                                    Write("<p>half");
                                    throw std::runtime_error("stopped");
                                }),
                 std::runtime_error);
    EXPECT_EQ(Names(), std::set<std::wstring>{L"new.html"});
}

// A failure while the new content goes into the file puts the old content back from the copy.
TEST_F(SafeSave, AFailureWhileWritingPutsTheOldContentBack) {
    const std::string old(300'000, 'o');
    WriteBytes(L"page.html", old);
    const std::string longer(700'000, 'n');
    EXPECT_EQ(MessageOf([&] {
                  SaveFileSafely(Path(L"page.html"), [&](const TDocumentSink& Write) {
                      Write(longer);
                      throw InOutErrorOf(ERROR_DISK_FULL, Path(L"page.html"));
                  });
              }),
              FileError(L"Disk full", Path(L"page.html"), ERROR_DISK_FULL));
    EXPECT_TRUE(ReadBytes(L"page.html") == old);
    EXPECT_THROW(SaveFileSafely(Path(L"page.html"),
                                [&](const TDocumentSink& Write) {
                                    Write("short");
                                    throw std::runtime_error("stopped");
                                }),
                 std::runtime_error);
    EXPECT_TRUE(ReadBytes(L"page.html") == old);
    EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    EXPECT_EQ(GetFileAttributesW(BackupInTemporaryFolder(Path(L"page.html")).c_str()),
              INVALID_FILE_ATTRIBUTES);
}

// Where the folder takes no copy (here a folder is in the way of its name), the copy goes to
// the temporary folder; where neither takes one, nothing is written and the error says so.
TEST_F(SafeSave, TheOldContentIsCopiedToTheTemporaryFolderWhenItsOwnTakesNoCopy) {
    WriteBytes(L"page.html", "<p>old</p>\r\n");
    const std::wstring beside = BackupBeside(Path(L"page.html"));
    const std::wstring temporary = BackupInTemporaryFolder(Path(L"page.html"));
    ASSERT_EQ(ExtractFileDir(beside), FFolder);
    ASSERT_NE(ExtractFileDir(temporary), FFolder);
    ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
    WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(temporary.c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(CreateDirectoryW(temporary.c_str(), nullptr));
    // The temporary folder is not this test's own: nothing is left there.
    const struct TRemoved {
        const std::wstring& Folder;
        ~TRemoved() { RemoveDirectoryW(Folder.c_str()); }
    } removed{temporary};
    EXPECT_EQ(MessageOf([&] {
                  WriteDocument(Path(L"page.html"), L"<p>newer</p>", TDocumentEncoding::Utf8);
              }),
              FileError(L"File access denied", Path(L"page.html"), ERROR_ACCESS_DENIED) +
                  L"\r\nNo copy of its old content could be made, so it was left as it was.");
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
    EXPECT_EQ(Names(), (std::set<std::wstring>{L"page.html", L"~page.html.velmora-backup"}));
}

// What saves killed half-way left, hidden, goes with the next save of the same path.
TEST_F(SafeSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "existing file" : "new file");
        if (exists) WriteBytes(L"page.html", "<p>old</p>\r\n");
        const std::wstring page = Path(L"page.html");
        for (const std::wstring& left :
             {BackupBeside(page), BackupInTemporaryFolder(page), NewFileBeside(page)}) {
            TKernelHandle file(CreateFileW(left.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_HIDDEN, nullptr));
            ASSERT_TRUE(file.Valid());
        }
        WriteDocument(page, L"<p>new</p>", TDocumentEncoding::Utf8);
        EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
        EXPECT_EQ(GetFileAttributesW(BackupInTemporaryFolder(page).c_str()),
                  INVALID_FILE_ATTRIBUTES);
        DeleteFileW(page.c_str());
    }
}

std::string Utf8Of(const std::wstring& Text) {
    return EncodeDocument(Text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes;
}

// document_save_helper.exe, beside this program.
std::wstring SaveHelper() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return ExtractFilePath(self) + L"document_save_helper.exe";
}

class TEvent {
  public:
    explicit TEvent(const std::wstring& Name)
        : FName(Name), FEvent(CreateEventW(nullptr, TRUE, FALSE, Name.c_str())) {}
    const std::wstring& Name() const { return FName; }
    HANDLE Get() const { return FEvent.Get(); }
    void Reset() { ResetEvent(FEvent.Get()); }

  private:
    std::wstring FName;
    TKernelHandle FEvent;
};

double Milliseconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LONGLONG FileSize(const std::wstring& FullPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(FullPath.c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<LONGLONG>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// document_save_helper.exe saving LargeText(2) to a path, killed at a chosen moment.
class TSaveToKill {
  public:
    explicit TSaveToKill(std::wstring Target) : FTarget(std::move(Target)) {}

    // From the start of the save to its end, not killed.
    double Whole() {
        return Run([&] { return WaitForSingleObject(FFinished.Get(), 60'000); });
    }
    // Killed Delay ms after the save began.
    void KillAfter(double Delay) {
        Run([&] { return WaitUntil(Milliseconds() + Delay); });
    }
    // Killed Delay ms after the copy of the old content, of OldSize bytes, is whole: while
    // the file itself is being written.
    void KillAfterTheCopy(LONGLONG OldSize, double Delay) {
        Run([&] {
            const std::wstring copy = BackupBeside(FTarget);
            while (FileSize(copy) != OldSize) {
                if (WaitForSingleObject(FFinished.Get(), 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
            }
            return WaitUntil(Milliseconds() + Delay);
        });
    }

  private:
    DWORD WaitUntil(double End) {
        while (Milliseconds() < End) {
            if (WaitForSingleObject(FFinished.Get(), 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
        }
        return WAIT_TIMEOUT;
    }

    // Starts the helper, runs Wait once its save has begun, then kills it; the ms Wait took.
    double Run(const std::function<DWORD()>& Wait) {
        const std::wstring helper = SaveHelper();
        std::wstring command = L"\"" + helper + L"\" \"" + FTarget + L"\" large 2 " +
                               FStarted.Name() + L" " + FFinished.Name();
        FStarted.Reset();
        FFinished.Reset();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, FALSE,
                            CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "the helper did not start: " << GetLastError();
            return 0;
        }
        const TKernelHandle processHandle(process.hProcess);
        const TKernelHandle threadHandle(process.hThread);
        EXPECT_EQ(WaitForSingleObject(FStarted.Get(), 60'000), WAIT_OBJECT_0);
        const double start = Milliseconds();
        Wait();
        const double waited = Milliseconds() - start;
        TerminateProcess(processHandle.Get(), 1);
        WaitForSingleObject(processHandle.Get(), 60'000);
        return waited;
    }

    std::wstring FTarget;
    const std::wstring FTag = std::to_wstring(GetCurrentProcessId());
    TEvent FStarted{L"velmora-save-started-" + FTag};
    TEvent FFinished{L"velmora-save-finished-" + FTag};
};

// A program saving a 10 MB document is killed at random moments of its save, spread over
// the whole of it and over the writing of the file itself: each time, the old or the new
// content is whole, at the path or, while the file was being written, in the copy beside
// it; a new name never holds a part, not even an empty file. What the killed save left has
// one of the names a user is told of, and the next save leaves nothing else behind. The
// moments come from a seed that is printed (VELMORA_KILL_SEED sets it, to repeat a run).
TEST_F(SafeSave, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewContentWhole) {
    ASSERT_NE(GetFileAttributesW(SaveHelper().c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string oldBytes = Utf8Of(LargeText(1));
    const std::string newBytes = Utf8Of(LargeText(2));
    const std::wstring page = Path(L"page.html");
    TSaveToKill save(page);

    // How long each road takes: over a file, and to a new name.
    WriteDocument(page, LargeText(1), TDocumentEncoding::Utf8);
    const double overAFile = save.Whole();
    ASSERT_TRUE(ReadBytes(L"page.html") == newBytes);
    DeleteFileW(page.c_str());
    const double toANewName = save.Whole();
    DeleteFileW(page.c_str());

    enum TRoad { kOverAFile, kWhileWritingTheFile, kToANewName };
    constexpr int kRoundsEach = 10;
    char seedText[16] = {};
    const unsigned seed = GetEnvironmentVariableA("VELMORA_KILL_SEED", seedText, sizeof seedText)
                              ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                              : GetTickCount();
    std::printf("The moments of the kills come from seed %u.\n", seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    int oldWhole = 0, newWhole = 0, inTheCopy = 0, noFile = 0;
    for (int round = 0; round < 3 * kRoundsEach; ++round) {
        const TRoad road = static_cast<TRoad>(round % 3);
        SCOPED_TRACE(round);
        // Moments spread evenly over the save and a little past it.
        const double share =
            (round / 3 + std::uniform_real_distribution<>(0, 1)(random)) / kRoundsEach;
        if (road != kToANewName) WriteDocument(page, LargeText(1), TDocumentEncoding::Utf8);
        if (road == kOverAFile) save.KillAfter(share * overAFile * 1.2);
        if (road == kToANewName) save.KillAfter(share * toANewName * 1.2);
        if (road == kWhileWritingTheFile)
            save.KillAfterTheCopy(static_cast<LONGLONG>(oldBytes.size()), share * 10);

        for (const std::wstring& name : Names()) {
            EXPECT_TRUE(name == L"page.html" || name == L"~page.html.velmora-backup" ||
                        name == L"~page.html.velmora-new")
                << "a killed save left " << testing::PrintToString(name);
        }
        const std::string atThePath = ReadBytes(L"page.html");
        if (atThePath == newBytes) {
            ++newWhole;
        } else if (road != kToANewName && atThePath == oldBytes) {
            ++oldWhole;
        } else if (road != kToANewName && ReadFileBytes(BackupBeside(page)) == oldBytes) {
            ++inTheCopy;
        } else if (road == kToANewName && FileSize(page) < 0) {
            ++noFile;
        } else {
            ADD_FAILURE() << "neither content is whole: " << atThePath.size()
                          << " bytes at the path, " << FileSize(BackupBeside(page))
                          << " in the copy";
        }
        WriteDocument(page, L"<p>next</p>", TDocumentEncoding::Utf8);
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
        DeleteFileW(page.c_str());
    }
    std::printf(
        "A save over a file took %.0f ms, to a new name %.0f ms. Killed, it left the old "
        "content whole %d times, the new %d, the old in its copy %d, no file %d.\n",
        overAFile, toANewName, oldWhole, newWhole, inTheCopy, noFile);
}
}  // namespace
