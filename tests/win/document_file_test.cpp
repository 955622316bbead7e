/*
 * Checks ReadDocument and WriteDocument against real files, comparing raw bytes so that encodings,
 * byte order marks and line ends are pinned down. A typical test puts bytes in the folder with
 * WriteBytes, reads them as text, saves that text and looks at the result with ReadBytes.
 * WriteDocument returns the encoding it used, which differs from the one asked for when that one
 * cannot hold the text. The failure tests run the call through MessageOf, which turns an exception
 * into its message, and compare it with what FileError builds. Several tests also compare Names,
 * so a stray file left by a save fails them.
 */
#include "documents/win/document_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"
#include "tests/win/document_folder.h"

namespace {
using namespace std::string_literals;

class DocumentFileTest : public TDocumentFolder {};

TEST_F(DocumentFileTest, FilesReadAndWrittenBackKeepTheirEncodingAndBytes) {
    // The s suffix matters in the UTF-16 rows: without it a string would end at its first zero
    // byte. Written differs from Bytes in two rows: "a\nb\n" comes back with CR LF, and "x\r\ny"
    // gains a final CR LF. The empty file stays empty. The ansi row needs a system code page with
    // the euro sign at 80, as Windows-1252 has it.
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
        // Saving in the encoding just read must keep it; a fallback to another one would show in
        // the return value.
        EXPECT_EQ(WriteDocument(Path(L"page.html"), read.Text, read.Encoding), file.Encoding);
        EXPECT_EQ(ReadBytes(L"page.html"), file.Written);
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
}

TEST_F(DocumentFileTest, ANewDocumentIsWrittenInTheCodePageWhenItHoldsTheText) {
    EXPECT_EQ(WriteDocument(Path(L"new.html"), L"<p>caf\u00E9</p>", kNewDocumentEncoding),
              TDocumentEncoding::Ansi);
    EXPECT_EQ(ReadBytes(L"new.html"), "<p>caf\xE9</p>\r\n");
    // The same file is saved over with two characters that Windows-1252 lacks, so the code page is
    // given up for UTF-8 with the mark: U+65E5 becomes E6 97 A5.
    EXPECT_EQ(WriteDocument(Path(L"new.html"), L"<p>\u65E5\u672C</p>", kNewDocumentEncoding),
              TDocumentEncoding::Utf8Bom);
    EXPECT_EQ(ReadBytes(L"new.html"), "\xEF\xBB\xBF<p>\xE6\x97\xA5\xE6\x9C\xAC</p>\r\n");
    EXPECT_EQ(Names(), std::set<std::wstring>{L"new.html"});
}

// A large text of every kind of character, in runs of every length, written in pieces
// across threads: the bytes are the system's own UTF-8 for it, and it reads back whole.
TEST_F(DocumentFileTest, ALargeTextIsWrittenAsTheSystemsUtf8) {
    const std::wstring kinds[] = {L"<p class=\"x\">",  L"\u00E9", L"\u65E5\u672C",
                                  L"\xD83D\xDE00",     L"\r\n",   L"\t",
                                  L"abcdefghijklmnopq"};
    std::wstring text;
    // The seed is fixed and the arithmetic wraps at 32 bits, so the text is the same on every run.
    std::uint32_t seed = 20261222;
    while (text.size() < 2'500'000) {
        seed = seed * 1664525 + 1013904223;
        const std::wstring& kind = kinds[(seed >> 16) % std::size(kinds)];
        // Line breaks whole: a lone CR would come back as CR LF.
        text += kind == L"\r\n" ? kind : kind.substr(0, 1 + (seed >> 8) % 17);
        // A piece of one unit cut from the pair D83D DE00 is a lone high surrogate, which UTF-8
        // cannot carry; adding DE00 makes the pair whole.
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text += L'\xDE00';
    }
    // A save adds a final line break where there is none, so without this one the text read back
    // could be longer than the text written.
    text += L"\r\n";
    const int length = static_cast<int>(text.size());
    // Without a buffer the call returns the number of bytes needed. The explicit length keeps a
    // terminating zero out of the count.
    std::string expected(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, expected.data(),
                        static_cast<int>(expected.size()), nullptr, nullptr);
    // Compared inside EXPECT_TRUE, a mismatch does not print megabytes of text.
    EXPECT_TRUE(EncodeDocument(text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes == expected);
    WriteDocument(Path(L"large.html"), text, TDocumentEncoding::Utf8);
    const TDocumentText read = ReadDocument(Path(L"large.html"));
    EXPECT_EQ(read.Encoding, TDocumentEncoding::Utf8);
    EXPECT_TRUE(read.Text == text);
}

// U+0101 has a best fit "a" in Windows-1252: taking it would lose the character as surely
// as a "?" would.
TEST_F(DocumentFileTest, AnAnsiDocumentItsCodePageCannotHoldIsWrittenAsUtf8WithMark) {
    // E9 opens a three-byte sequence in UTF-8, but CR follows it, so the bytes are not valid UTF-8
    // and the file is read as Ansi.
    WriteBytes(L"page.html", "caf\xE9\r\n");
    ASSERT_EQ(ReadDocument(Path(L"page.html")).Encoding, TDocumentEncoding::Ansi);
    const std::wstring text = L"caf\u00E9 \u0101\r\n";
    EXPECT_EQ(WriteDocument(Path(L"page.html"), text, TDocumentEncoding::Ansi),
              TDocumentEncoding::Utf8Bom);
    // The literal is in two parts because a hex escape takes in every hex digit that follows: the
    // letters of "caf" would become part of \xBF.
    EXPECT_EQ(ReadBytes(L"page.html"),
              "\xEF\xBB\xBF"
              "caf\xC3\xA9 \xC4\x81\r\n");
    const TDocumentText read = ReadDocument(Path(L"page.html"));
    EXPECT_EQ(read.Text, text);
    EXPECT_EQ(read.Encoding, TDocumentEncoding::Utf8Bom);
}

TEST_F(DocumentFileTest, AnErrorOfAFileSaysWhichFileAndWhy) {
    // The run-time code is not always the system's: both disk full codes become 101, while 123,
    // which has no wording of its own, keeps its number in the message.
    const struct {
        DWORD Code;
        int RunTimeCode;
        std::wstring Message;
    } errors[] = {
        {ERROR_ACCESS_DENIED, 5, L"File access denied"},
        {ERROR_PATH_NOT_FOUND, 3, L"Invalid filename"},
        // A full disk reads the same whichever way the system says it.
        {ERROR_DISK_FULL, 101, L"Disk full"},
        {ERROR_HANDLE_DISK_FULL, 101, L"Disk full"},
        {ERROR_INVALID_NAME, 123, L"I/O error 123"},
    };
    for (const auto& error : errors) {
        SCOPED_TRACE(error.Code);
        const EInOutError raised = InOutErrorOf(error.Code, L"C:\\x\\page.html");
        EXPECT_EQ(raised.ErrorCode(), error.RunTimeCode);
        EXPECT_EQ(raised.FileName(), L"C:\\x\\page.html");
        EXPECT_EQ(raised.Message(),
                  FileError(error.Message, L"C:\\x\\page.html",
                            error.Code == ERROR_HANDLE_DISK_FULL ? ERROR_DISK_FULL : error.Code));
    }
    // Kept out of the table because a sharing violation adds a sentence after the text FileError
    // builds.
    const EInOutError held = InOutErrorOf(ERROR_SHARING_VIOLATION, L"C:\\x\\page.html");
    EXPECT_EQ(held.ErrorCode(), 32);
    EXPECT_EQ(held.Message(),
              FileError(L"I/O error 32", L"C:\\x\\page.html", ERROR_SHARING_VIOLATION) +
                  L" Another program is using the file.");
}

TEST_F(DocumentFileTest, AFailedReadSaysWhichFileAndWhy) {
    WriteBytes(L"binary.html", "ab\0c"s);
    WriteBytes(L"held.html", "held");
    // Opening a directory as if it were a file is refused with access denied, not with file not
    // found.
    CreateDirectoryW(Path(L"folder.html").c_str(), nullptr);
    // Share mode 0 refuses any other open for reading or writing while this handle lives, which
    // gives the sharing violation for held.html.
    TKernelHandle held(CreateFileW(Path(L"held.html").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.Valid());
    const struct {
        std::wstring Name;
        std::wstring Message;
        DWORD Code;
    } files[] = {
        {L"missing.html", L"File not found", ERROR_FILE_NOT_FOUND},
        {L"no folder\\page.html", L"Invalid filename", ERROR_PATH_NOT_FOUND},
        {L"folder.html", L"File access denied", ERROR_ACCESS_DENIED},
        {L"held.html", L"I/O error 32", ERROR_SHARING_VIOLATION},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        EXPECT_EQ(MessageOf([&] { ReadDocument(Path(file.Name)); }),
                  FileError(file.Message, Path(file.Name), file.Code) +
                      (file.Code == ERROR_SHARING_VIOLATION ? L" Another program is using the file."
                                                            : L""));
    }
    // This file opens without trouble; its content, with a zero byte in it, is what is refused,
    // hence a different exception type.
    EXPECT_THROW(ReadDocument(Path(L"binary.html")), EDocumentError);
}

// Each failing save raises with the run-time's message, the file and the cause, and leaves
// the folder as it was: the old file byte for byte, and nothing else.
TEST_F(DocumentFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    const std::string old = "\xEF\xBB\xBF<p>old</p>\r\n";
    const struct {
        const char* Name;
        std::wstring Target;
        // Run inside the loop, in the row's own fresh folder, before the state to be preserved is
        // recorded.
        std::function<void()> Arrange;
        std::wstring Message;
        DWORD Code;
    } faults[] = {
        {"read-only file", L"page.html",
         [&] {
             WriteBytes(L"page.html", old);
             SetFileAttributesW(Path(L"page.html").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         L"File access denied", ERROR_ACCESS_DENIED},
        {"folder", L"page.html", [&] { CreateDirectoryW(Path(L"page.html").c_str(), nullptr); },
         L"File access denied", ERROR_ACCESS_DENIED},
        {"missing folder", L"no folder\\page.html", [] {}, L"Invalid filename",
         ERROR_PATH_NOT_FOUND},
        {"invalid name", L"page?.html", [] {}, L"I/O error 123", ERROR_INVALID_NAME},
        {"invalid name <", L"a<b.html", [] {}, L"I/O error 123", ERROR_INVALID_NAME},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.Name);
        fault.Arrange();
        const std::set<std::wstring> before = Names();
        // When page.html is missing or is a folder, this is the "<cannot open>" marker, and the
        // attributes below still tell a folder from nothing. Both comparisons therefore hold for
        // rows without an old file.
        const std::string oldBytes = ReadBytes(L"page.html");
        const DWORD oldAttributes = GetFileAttributesW(Path(L"page.html").c_str());
        EXPECT_EQ(MessageOf([&] {
                      WriteDocument(Path(fault.Target), L"<p>new</p>", TDocumentEncoding::Utf8Bom);
                  }),
                  FileError(fault.Message, Path(fault.Target), fault.Code));
        EXPECT_EQ(Names(), before);
        EXPECT_EQ(ReadBytes(L"page.html"), oldBytes);
        EXPECT_EQ(GetFileAttributesW(Path(L"page.html").c_str()), oldAttributes);
        // The removal must come first: the folder's name is made of the tick count and process id,
        // so within one tick SetUp would ask for a name that still exists. The last SetUp leaves a
        // folder for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Held without sharing the writing, the file cannot be written: I/O error 32, and the
// file as it was. A program that only reads it and lets others write sees the new content.
TEST_F(DocumentFileTest, AFileAnotherProgramHoldsOpenIsWrittenOnlyWhenItSharesTheWriting) {
    // Both the holder's access and its sharing count. The second holder shares writing and still
    // blocks the save, because it has the file open for writing itself; the third only reads.
    const struct {
        const char* Name;
        DWORD Access;
        DWORD Share;
        bool Saved;
    } holders[] = {
        {"reading, shared for reading", GENERIC_READ, FILE_SHARE_READ, false},
        {"writing, shared for reading and writing", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"reading, shared for reading and writing", GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.Name);
        WriteBytes(L"page.html", "<p>old</p>\r\n");
        TKernelHandle held(CreateFileW(Path(L"page.html").c_str(), holder.Access, holder.Share,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.Valid());
        const std::wstring message = MessageOf(
            [&] { WriteDocument(Path(L"page.html"), L"<p>new</p>", TDocumentEncoding::Utf8); });
        EXPECT_EQ(message, holder.Saved ? L"<no error>"
                                        : FileError(L"I/O error 32", Path(L"page.html"),
                                                    ERROR_SHARING_VIOLATION) +
                                              L" Another program is using the file.");
        // WriteBytes opens with share mode 0, so a handle still open in the next round would make
        // it fail.
        held.Close();
        EXPECT_EQ(ReadBytes(L"page.html"), holder.Saved ? "<p>new</p>\r\n" : "<p>old</p>\r\n");
        EXPECT_EQ(Names(), std::set<std::wstring>{L"page.html"});
    }
}
}  // namespace
