/*
 * Tests reading, encoding and saving documents on real files in a temporary folder. WriteBytes and
 * ReadBytes go straight to the system, so the bytes on disk are judged apart from ReadDocument and
 * WriteDocument, and Names lists the folder so that a temporary file left behind shows as an extra
 * name. A typical test lays down page.html, saves over it, then compares bytes, encoding and
 * names. MessageOf turns the exception of a failing call into a string to compare. The folder path
 * is shared state, which the failed-write test renews between its cases.
 */
#include "platform/win/document_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>

#include "platform/sysutils.h"
#include "platform/win/win_handles.h"

namespace {
using namespace std::string_literals;

// A fresh folder of its own for each test, removed with what is in it.
class DocumentFileTest : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the name follows directly. Two calls
        // within one clock tick build the same name, which works because TearDown has removed the
        // earlier folder by then.
        FFolder = std::wstring(temp) + L"velmora-documents-" + std::to_wstring(GetTickCount()) +
                  L"-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(FFolder.c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::wstring& name : Names()) {
            const std::wstring path = Path(name);
            // A read-only file cannot be deleted, and the failed-write test leaves one, so the
            // attribute goes first. DeleteFileW fails on a folder, which then falls to
            // RemoveDirectoryW; that removes only an empty one.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
        }
        RemoveDirectoryW(FFolder.c_str());
    }

    std::wstring Path(const std::wstring& Name) const { return FFolder + L"\\" + Name; }

    void WriteBytes(const std::wstring& Name, const std::string& Bytes) const {
        TKernelHandle file(CreateFileW(Path(Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.Valid());
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written,
                              nullptr));
    }

    std::string ReadBytes(const std::wstring& Name) const {
        TKernelHandle file(CreateFileW(Path(Name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        // A missing file or a folder yields this marker instead of a failure, so a test can
        // compare the state before and after a save even where page.html is no readable file.
        if (!file.Valid()) return "<cannot open>";
        // One read of at most 65536 bytes: a longer file would come back cut, so the large text is
        // not checked through here.
        std::string bytes(1 << 16, '\0');
        DWORD read = 0;
        ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        bytes.resize(read);
        return bytes;
    }

    std::set<std::wstring> Names() const {
        std::set<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((FFolder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.insert(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    std::wstring FFolder;
};

TEST_F(DocumentFileTest, FilesReadAndWrittenBackKeepTheirEncodingAndBytes) {
    // Bytes is laid down, Encoding and Text are what reading must give, and Written is what saving
    // that text must leave. A lone LF is read as CR LF, and a missing final line end is added on
    // saving ("x\r\ny" gains two bytes), but an empty text stays empty. The s suffix keeps the
    // zero bytes of the UTF-16 rows, where a plain literal would end at the first one.
    const struct {
        const char* Name;
        std::string Bytes;
        TDocumentEncoding Encoding;
        std::wstring Text;
        std::string Written;
    } files[] = {
        {"utf8 bom", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n"s, TDocumentEncoding::Utf8Bom,
         L"<p>caf\u00E9</p>\r\n", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n"s},
        {"utf16 le", "\xFF\xFE<\0p\0>\0\r\0\n\0"s, TDocumentEncoding::Utf16Le, L"<p>\r\n",
         "\xFF\xFE<\0p\0>\0\r\0\n\0"s},
        {"utf16 be", "\xFE\xFF\0<\0p\0>\0\r\0\n"s, TDocumentEncoding::Utf16Be, L"<p>\r\n",
         "\xFE\xFF\0<\0p\0>\0\r\0\n"s},
        {"ansi", "caf\xE9 \x80\r\n"s, TDocumentEncoding::Ansi, L"caf\u00E9 \u20AC\r\n",
         "caf\xE9 \x80\r\n"s},
        {"utf8, lf", "a\nb\n"s, TDocumentEncoding::Utf8, L"a\r\nb\r\n", "a\r\nb\r\n"s},
        {"no final line end", "x\r\ny"s, TDocumentEncoding::Utf8, L"x\r\ny", "x\r\ny\r\n"s},
        {"empty", ""s, TDocumentEncoding::Utf8, L"", ""s},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        WriteBytes(L"page.html", file.Bytes);
        const TDocumentText read = ReadDocument(Path(L"page.html"));
        EXPECT_EQ(read.Encoding, file.Encoding);
        EXPECT_EQ(read.Text, file.Text);
        // WriteDocument returns the encoding it really used, which equals the one asked for as
        // long as the text fits it.
        EXPECT_EQ(WriteDocument(Path(L"page.html"), read.Text, read.Encoding), file.Encoding);
        EXPECT_EQ(ReadBytes(L"page.html"), file.Written);
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
}

TEST_F(DocumentFileTest, ANewDocumentIsWrittenAsUtf8WithoutMark) {
    EXPECT_EQ(WriteDocument(Path(L"new.html"), L"<p>caf\u00E9</p>", kNewDocumentEncoding),
              TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadBytes(L"new.html"), "<p>caf\xC3\xA9</p>\r\n");
    EXPECT_EQ(Names(), std::set<std::wstring>{L"new.html"});
}

// A large text of every kind of character, in runs of every length, written in pieces
// across threads: the bytes are the system's own UTF-8 for it, and it reads back whole.
TEST_F(DocumentFileTest, ALargeTextIsWrittenAsTheSystemsUtf8) {
    // In UTF-8 these take one byte (ASCII), two (U+00E9), three (U+65E5) and four (the surrogate
    // pair D83D DE00).
    const std::wstring kinds[] = {L"<p class=\"x\">",  L"\u00E9", L"\u65E5\u672C",
                                  L"\xD83D\xDE00",     L"\r\n",   L"\t",
                                  L"abcdefghijklmnopq"};
    std::wstring text;
    std::uint32_t seed = 20261222;
    while (text.size() < 2'500'000) {
        // The unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same text on
        // each run.
        seed = seed * 1664525 + 1013904223;
        const std::wstring& kind = kinds[(seed >> 16) % std::size(kinds)];
        // Line breaks whole: a lone CR would come back as CR LF.
        text += kind == L"\r\n" ? kind : kind.substr(0, 1 + (seed >> 8) % 17);
        // A cut to length 1 leaves the pair as a lone D83D. Its second half is put back, since a
        // lone surrogate has no UTF-8 form and would not read back as itself.
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text += L'\xDE00';
    }
    // With a line end already there, saving adds none, and the text read back can equal this one
    // exactly.
    text += L"\r\n";
    const int length = static_cast<int>(text.size());
    std::string expected(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, expected.data(),
                        static_cast<int>(expected.size()), nullptr, nullptr);
    // Compared with == because EXPECT_EQ would print both texts, megabytes long, on a failure.
    EXPECT_TRUE(EncodeDocument(text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes == expected);
    WriteDocument(Path(L"large.html"), text, TDocumentEncoding::Utf8);
    const TDocumentText read = ReadDocument(Path(L"large.html"));
    EXPECT_EQ(read.Encoding, TDocumentEncoding::Utf8);
    EXPECT_TRUE(read.Text == text);
}

TEST_F(DocumentFileTest, AHiddenFileStaysHidden) {
    WriteBytes(L"page.html", "<p>old</p>\r\n");
    SetFileAttributesW(Path(L"page.html").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    // The save puts a temporary file in the old one's place, so the hidden attribute survives only
    // if it is carried over.
    WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8);
    EXPECT_EQ(ReadBytes(L"page.html"), "<p>new</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(Path(L"page.html").c_str()) & FILE_ATTRIBUTE_HIDDEN,
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
}

// U+0101 has a best fit "a" in Windows-1252: taking it would lose the character as surely
// as a "?" would.
TEST_F(DocumentFileTest, AnAnsiDocumentItsCodePageCannotHoldIsWrittenAsUtf8WithMark) {
    WriteBytes(L"page.html", "caf\xE9\r\n");
    // E9 before a CR is not valid UTF-8, hence Ansi. Without this start the fallback below would
    // not be what is tested.
    ASSERT_EQ(ReadDocument(Path(L"page.html")).Encoding, TDocumentEncoding::Ansi);
    const std::wstring text = L"caf\u00E9 \u0101\r\n";
    EXPECT_EQ(WriteDocument(Path(L"page.html"), text, TDocumentEncoding::Ansi),
              TDocumentEncoding::Utf8Bom);
    // The literal is split because "caf" consists of hex digits and would otherwise be read as
    // part of the \xBF escape. The whole text changes encoding: the E9 that did fit is now C3 A9.
    EXPECT_EQ(ReadBytes(L"page.html"),
              "\xEF\xBB\xBF"
              "caf\xC3\xA9 \xC4\x81\r\n");
    const TDocumentText read = ReadDocument(Path(L"page.html"));
    EXPECT_EQ(read.Text, text);
    EXPECT_EQ(read.Encoding, TDocumentEncoding::Utf8Bom);
}

// Returns "<no error>" when Call does not throw, a text that matches no expected message. An
// exception not derived from Exception passes through and fails the test.
std::wstring MessageOf(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const Exception& error) {
        return error.Message();
    }
    return L"<no error>";
}

TEST_F(DocumentFileTest, AFailedReadSaysWhy) {
    WriteBytes(L"binary.html", "ab\0c"s);
    CreateDirectoryW(Path(L"folder.html").c_str(), nullptr);
    EXPECT_EQ(MessageOf([&] { ReadDocument(Path(L"missing.html")); }), L"File not found");
    EXPECT_EQ(MessageOf([&] { ReadDocument(Path(L"no folder\\page.html")); }),
              InOutErrorMessage(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(MessageOf([&] { ReadDocument(Path(L"folder.html")); }), L"File access denied");
    EXPECT_THROW(ReadDocument(Path(L"binary.html")), EDocumentError);
}

// Each failing save raises with the run-time's message and leaves the folder as it was: the
// old file byte for byte, and no temporary file.
TEST_F(DocumentFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "\xEF\xBB\xBF<p>old</p>\r\n";
    // Target is relative to the folder because FFolder changes between cases; Path joins the two
    // only when the case runs, as it does inside Arrange.
    const struct {
        const char* Name;
        std::wstring Target;
        std::function<void()> Arrange;
        std::wstring Message;
    } faults[] = {
        {"read-only file", L"page.html",
         [&] {
             // The bytes must come before the attribute, since a read-only file cannot be opened
             // for writing.
             WriteBytes(L"page.html", old);
             SetFileAttributesW(Path(L"page.html").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         L"File access denied"},
        {"folder", L"page.html", [&] { CreateDirectoryW(Path(L"page.html").c_str(), nullptr); },
         L"File access denied"},
        {"missing folder", L"no folder\\page.html", [] {}, InOutErrorMessage(ERROR_PATH_NOT_FOUND)},
        {"invalid name", L"page?.html", [] {}, InOutErrorMessage(ERROR_INVALID_NAME)},
        {"invalid name <", L"a<b.html", [] {}, InOutErrorMessage(ERROR_INVALID_NAME)},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.Name);
        fault.Arrange();
        const std::set<std::wstring> before = Names();
        // Where no page.html was arranged, or it is a folder, this is "<cannot open>" both times,
        // so the comparison then shows that the save created no such file.
        const std::string oldBytes = ReadBytes(L"page.html");
        const DWORD oldAttributes = GetFileAttributesW(Path(L"page.html").c_str());
        EXPECT_EQ(MessageOf([&] {
                      WriteDocument(Path(fault.Target), L"<p>new</p>", TDocumentEncoding::Utf8Bom);
                  }),
                  fault.Message);
        EXPECT_EQ(Names(), before);
        EXPECT_EQ(ReadBytes(L"page.html"), oldBytes);
        EXPECT_EQ(GetFileAttributesW(Path(L"page.html").c_str()), oldAttributes);
        TearDown();
        SetUp();
    }
}

// Held for reading only, the file cannot be opened for writing; shared for writing too, it is
// the last step, putting the temporary file in its place, that fails.
TEST_F(DocumentFileTest, AFileAnotherProgramHoldsOpenIsLeftAsItWas) {
    const struct {
        const char* Name;
        DWORD Share;
        std::set<std::wstring> Messages;
    } holders[] = {
        {"shared for reading", FILE_SHARE_READ, {InOutErrorMessage(ERROR_SHARING_VIOLATION)}},
        {"shared for reading and writing",
         FILE_SHARE_READ | FILE_SHARE_WRITE,
         {L"File access denied", InOutErrorMessage(ERROR_SHARING_VIOLATION)}},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.Name);
        WriteBytes(L"page.html", "<p>old</p>\r\n");
        // Neither share mode includes FILE_SHARE_DELETE, so the file cannot be replaced while this
        // handle is open, even where writing is shared.
        TKernelHandle held(CreateFileW(Path(L"page.html").c_str(), GENERIC_READ, holder.Share,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.Valid());
        const std::wstring message = MessageOf(
            [&] { WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8); });
        EXPECT_TRUE(holder.Messages.contains(message)) << testing::PrintToString(message);
        held.Close();
        EXPECT_EQ(ReadBytes(L"page.html"), "<p>old</p>\r\n");
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
}
}  // namespace
