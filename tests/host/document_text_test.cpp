/*
 * Checks the way from a file's bytes to the memo's text and back: DecodeDocument finds the
 * encoding and turns line breaks into CR LF, EncodeDocument writes the text, and WrittenEncoding
 * tells beforehand which encoding that will be. Fixed tables, large texts laid across piece
 * boundaries and seeded random bytes go through the same loop of decoding, encoding and decoding
 * again. The code page is an object handed to each call, so the expected ANSI bytes do not depend
 * on the machine's settings. The tests share only constants, so they can run in any order.
 */
#include "documents/document_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {
using namespace std::string_literals;

// Windows-1252 as the system has it: its five unassigned bytes stand for the C1 controls.
class TWindows1252 : public TCodePage {
  public:
    std::wstring Decode(std::string_view Bytes) const override {
        std::wstring out;
        // A plain char may be signed. Without the cast to unsigned char, byte 0xE9 would arrive as
        // -23, miss the table and become a wrong character.
        for (const char c : Bytes)
            out += ToChar(static_cast<unsigned char>(c));
        return out;
    }
    // Inverts Decode by trying every byte until ToChar gives the character. The mapping is one to
    // one, so the first match is the only one: U+20AC stops at 0x80. Text is taken unit by unit,
    // so a surrogate pair is two characters without a byte.
    std::optional<std::string> Encode(std::wstring_view Text) const override {
        std::string out;
        for (const wchar_t c : Text) {
            int byte = 0;
            while (byte < 256 && ToChar(byte) != c)
                ++byte;
            // One character without a byte refuses the whole text, with no partial result or
            // substitute. U+0080 is such a character, since byte 0x80 stands for U+20AC.
            if (byte == 256) return std::nullopt;
            out += static_cast<char>(byte);
        }
        return out;
    }

  private:
    static wchar_t ToChar(int Byte) {
        static constexpr std::array<wchar_t, 32> kHigh = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        // Only 0x80 to 0x9F differ from their code points. Byte 0x99 takes entry 25, U+2122, while
        // 0xE9 passes through as U+00E9.
        return Byte >= 0x80 && Byte < 0xA0 ? kHigh[Byte - 0x80] : static_cast<wchar_t>(Byte);
    }
};

const TWindows1252 kAnsi;

struct TFileCase {
    const char* Name;
    // A std::string, filled from literals with the s suffix, because UTF-16 rows hold zero bytes
    // at which a plain C string would end.
    std::string Bytes;
    TDocumentEncoding Encoding;
    std::wstring Text;
    // Differs from Bytes where reading or writing normalizes: other line breaks become CR LF, a
    // last line without a break gets one, and undecodable input becomes U+FFFD. Empty text stays
    // empty.
    std::string Written;
};

// A mark settles the encoding, so an invalid byte after UTF-8's mark becomes U+FFFD; without a
// mark one invalid sequence makes the whole file ANSI. CR LF, LF and a lone CR each count as one
// break: the CR, CR LF, LF, LF after "d" in the mixed row give four. Literals are split after some
// escapes because a hex escape swallows following hex digits, such as the "c" of "caf".
const TFileCase kFiles[] = {
    {"utf8 bom",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9\r\nb\r\n"s,
     TDocumentEncoding::Utf8Bom, L"caf\u00E9\r\nb\r\n",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9\r\nb\r\n"s},
    {"utf8 bom only", "\xEF\xBB\xBF"s, TDocumentEncoding::Utf8Bom, L"", "\xEF\xBB\xBF"s},
    {"utf8 bom, invalid byte",
     "\xEF\xBB\xBF"
     "a\xFF\r\n"s,
     TDocumentEncoding::Utf8Bom, L"a\uFFFD\r\n",
     "\xEF\xBB\xBF"
     "a\xEF\xBF\xBD\r\n"s},
    {"utf16 le, beyond the BMP",
     "\xFF\xFE"
     "a\0\x3D\xD8\x00\xDE\r\0\n\0"s,
     TDocumentEncoding::Utf16Le, L"a\xD83D\xDE00\r\n",
     "\xFF\xFE"
     "a\0\x3D\xD8\x00\xDE\r\0\n\0"s},
    {"utf16 le, unpaired surrogate", "\xFF\xFE\x00\xD8\r\0\n\0"s, TDocumentEncoding::Utf16Le,
     L"\xD800\r\n", "\xFF\xFE\x00\xD8\r\0\n\0"s},
    {"utf16 le, odd last byte",
     "\xFF\xFE"
     "a\0b"s,
     TDocumentEncoding::Utf16Le, L"a\uFFFD",
     "\xFF\xFE"
     "a\0\xFD\xFF\r\0\n\0"s},
    {"utf16 be, lf", "\xFE\xFF\0a\0\n\0\xE9\0\n"s, TDocumentEncoding::Utf16Be, L"a\r\n\u00E9\r\n",
     "\xFE\xFF\0a\0\r\0\n\0\xE9\0\r\0\n"s},
    {"utf8 without bom", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"s, TDocumentEncoding::Utf8,
     L"caf\u00E9 \u20AC \xD83D\xDE00\r\n", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"s},
    {"ascii", "<p>plain</p>\r\n"s, TDocumentEncoding::Utf8, L"<p>plain</p>\r\n",
     "<p>plain</p>\r\n"s},
    {"ansi e9", "caf\xE9 \x80\x81\r\n"s, TDocumentEncoding::Ansi, L"caf\u00E9 \u20AC\u0081\r\n",
     "caf\xE9 \x80\x81\r\n"s},
    {"invalid utf8: lone lead byte", "\xC3(\r\n"s, TDocumentEncoding::Ansi, L"\u00C3(\r\n",
     "\xC3(\r\n"s},
    {"invalid utf8: overlong slash", "a\xC0\xAF\r\n"s, TDocumentEncoding::Ansi,
     L"a\u00C0\u00AF\r\n", "a\xC0\xAF\r\n"s},
    {"invalid utf8: encoded surrogate", "\xED\xA0\x80\r\n"s, TDocumentEncoding::Ansi,
     L"\u00ED\u00A0\u20AC\r\n", "\xED\xA0\x80\r\n"s},
    {"invalid utf8: beyond U+10FFFF", "\xF4\x90\x80\x80\r\n"s, TDocumentEncoding::Ansi,
     L"\u00F4\u0090\u20AC\u20AC\r\n", "\xF4\x90\x80\x80\r\n"s},
    {"invalid utf8: cut at the end", "ab\xE2\x82"s, TDocumentEncoding::Ansi, L"ab\u00E2\u201A",
     "ab\xE2\x82\r\n"s},
    {"lf", "a\nb\n"s, TDocumentEncoding::Utf8, L"a\r\nb\r\n", "a\r\nb\r\n"s},
    {"mixed line breaks", "a\r\nb\nc\rd\r\r\n\n\ne"s, TDocumentEncoding::Utf8,
     L"a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne", "a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne\r\n"s},
    {"no final line end", "x\r\ny"s, TDocumentEncoding::Utf8, L"x\r\ny", "x\r\ny\r\n"s},
    {"only a line break", "\r\n"s, TDocumentEncoding::Utf8, L"\r\n", "\r\n"s},
    {"empty", ""s, TDocumentEncoding::Utf8, L"", ""s},
};

TEST(DocumentText, FilesDecodeToTheMemosTextAndEncodeBack) {
    for (const TFileCase& file : kFiles) {
        SCOPED_TRACE(file.Name);
        const TDocumentText read = DecodeDocument(file.Bytes, kAnsi);
        EXPECT_EQ(read.Encoding, file.Encoding);
        EXPECT_EQ(read.Text, file.Text);
        // Encodes what was read, not the row's expected values, so this is the path of a real load
        // and save.
        const TDocumentBytes written = EncodeDocument(read.Text, read.Encoding, kAnsi);
        EXPECT_EQ(written.Bytes, file.Written);
        EXPECT_EQ(written.Encoding, file.Encoding);
        // What was written reads back as the same text in the same encoding, and writes the
        // same bytes again.
        const TDocumentText reread = DecodeDocument(written.Bytes, kAnsi);
        EXPECT_EQ(reread.Encoding, file.Encoding);
        // Compares bytes rather than texts, because the first writing may have added a line end:
        // "x\r\ny" reads back as "x\r\ny\r\n", and only from then on is nothing added.
        EXPECT_EQ(EncodeDocument(reread.Text, reread.Encoding, kAnsi).Bytes, file.Written);
    }
}

TEST(DocumentText, ANulCharacterRefusesTheFileAndNamesItsLine) {
    const struct {
        std::string Bytes;
        const wchar_t* Line;
    } files[] = {
        {"ab\0c"s, L"line 1,"},
        {"a\r\nb\nc\0"s, L"line 3,"},
        {"a\rb\r\n\r\0"s, L"line 4,"},
        {"\0"s, L"line 1,"},
        {"\xFF\xFE"
         "a\0\n\0\0\0"s,
         L"line 2,"},
        {"\xEF\xBB\xBF\0"s, L"line 1,"},
        {"caf\xE9\0"s, L"line 1,"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(testing::PrintToString(file.Bytes));
        try {
            DecodeDocument(file.Bytes, kAnsi);
            // Reached only when decoding did not throw. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EDocumentError& error) {
            EXPECT_NE(error.Message().find(L"NUL character"), std::wstring::npos);
            EXPECT_NE(error.Message().find(file.Line), std::wstring::npos);
        }
    }
}

// A code page that is UTF-8, as Windows can be set to use: its bytes of any text are UTF-8.
class TUtf8CodePage : public TCodePage {
  public:
    // Bytes that are not UTF-8 fall to the code page given here. It has to be kAnsi, since passing
    // this object would lead the call back into this method.
    std::wstring Decode(std::string_view Bytes) const override {
        return DecodeDocument(Bytes, kAnsi).Text;
    }
    std::optional<std::string> Encode(std::wstring_view Text) const override {
        std::string bytes = EncodeDocument(Text, TDocumentEncoding::Utf8, kAnsi).Bytes;
        if (!Text.ends_with(L"\r\n") && !bytes.empty()) bytes.resize(bytes.size() - 2);
        return bytes;
    }
};

const TUtf8CodePage kUtf8CodePage;

// Whatever a text asks to be written in, its file reads back as the same text: the encoding
// written is UTF-8 with its mark wherever the one asked for would not give that.
TEST(DocumentText, AFileReadsBackAsTheTextThatWasWritten) {
    const struct {
        const char* Name;
        std::wstring Text;
        TDocumentEncoding Asked;
        TDocumentEncoding Written;
        std::string Bytes;
        // Rows that leave this out use kAnsi. A reference is enough because both code pages live
        // at namespace scope.
        const TCodePage& CodePage = kAnsi;
    } cases[] = {
        {"new, held by the code page", L"<b>caf\u00E9</b>", kNewDocumentEncoding,
         TDocumentEncoding::Ansi, "<b>caf\xE9</b>\r\n"},
        {"new, ascii", L"<b>x</b>\r\n", kNewDocumentEncoding, TDocumentEncoding::Ansi,
         "<b>x</b>\r\n"},
        {"new, empty", L"", kNewDocumentEncoding, TDocumentEncoding::Ansi, ""},
        {"new, not held by the code page", L"\u65E5\u672C", kNewDocumentEncoding,
         TDocumentEncoding::Utf8Bom, "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\r\n"},
        {"ansi, starts as UTF-16 LE's mark", L"\u00FF\u00FEab", TDocumentEncoding::Ansi,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xC3\xBF\xC3\xBE"
         "ab\r\n"},
        {"ansi, starts as UTF-16 BE's mark", L"\u00FE\u00FFab", TDocumentEncoding::Ansi,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xC3\xBE\xC3\xBF"
         "ab\r\n"},
        {"ansi, starts as UTF-8's mark", L"\u00EF\u00BB\u00BFab", TDocumentEncoding::Ansi,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF"
         "ab\r\n"},
        {"ansi, its bytes UTF-8 of another text", L"caf\u00C3\u00A9", TDocumentEncoding::Ansi,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF"
         "caf\xC3\x83\xC2\xA9\r\n"},
        {"new, its bytes UTF-8 of another text", L"caf\u00C3\u00A9", kNewDocumentEncoding,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF"
         "caf\xC3\x83\xC2\xA9\r\n"},
        {"ansi, UTF-8 of another text up to a byte that is not", L"caf\u00C3\u00A9 \u00E9",
         TDocumentEncoding::Ansi, TDocumentEncoding::Ansi, "caf\xC3\xA9 \xE9\r\n"},
        {"ansi, half of a mark", L"\u00EF\u00BB", TDocumentEncoding::Ansi, TDocumentEncoding::Ansi,
         "\xEF\xBB\r\n"},
        {"ansi, one byte of a mark", L"\u00FFa", TDocumentEncoding::Ansi, TDocumentEncoding::Ansi,
         "\xFF"
         "a\r\n"},
        {"ansi in a UTF-8 code page", L"caf\u00E9", TDocumentEncoding::Ansi,
         TDocumentEncoding::Ansi, "caf\xC3\xA9\r\n", kUtf8CodePage},
        {"ansi in a UTF-8 code page, starting with U+FEFF", L"\uFEFFa", TDocumentEncoding::Ansi,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\n",
         kUtf8CodePage},
        {"utf8, starting with U+FEFF", L"\uFEFFa", TDocumentEncoding::Utf8,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\n"},
        {"utf8, U+FEFF further on", L"a\uFEFF", TDocumentEncoding::Utf8, TDocumentEncoding::Utf8,
         "a\xEF\xBB\xBF\r\n"},
        {"utf8 with mark, starting with U+FEFF", L"\uFEFFa", TDocumentEncoding::Utf8Bom,
         TDocumentEncoding::Utf8Bom,
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\n"},
        {"utf16 le, starting with U+FEFF", L"\uFEFFa", TDocumentEncoding::Utf16Le,
         TDocumentEncoding::Utf16Le,
         "\xFF\xFE\xFF\xFE"
         "a\0\r\0\n\0"s},
        {"utf16 be, starting with U+FEFF", L"\uFEFFa", TDocumentEncoding::Utf16Be,
         TDocumentEncoding::Utf16Be,
         "\xFE\xFF\xFE\xFF\0"
         "a\0\r\0\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The prediction is checked apart from the encoding that EncodeDocument reports, as the
        // two must agree.
        EXPECT_EQ(WrittenEncoding(c.Text, c.Asked, c.CodePage), c.Written);
        const TDocumentBytes written = EncodeDocument(c.Text, c.Asked, c.CodePage);
        EXPECT_EQ(written.Encoding, c.Written);
        EXPECT_EQ(written.Bytes, c.Bytes);
        // The encoding read is not compared with the one written, because they may differ:
        // "<b>x</b>" is written as ANSI, but its bytes are ASCII and a file like that reads as
        // UTF-8.
        const TDocumentText read = DecodeDocument(written.Bytes, c.CodePage);
        EXPECT_EQ(read.Text,
                  c.Text.empty() || c.Text.ends_with(L"\r\n") ? c.Text : c.Text + L"\r\n");
        // Saved again in the encoding it was read in, it stays as it is.
        EXPECT_EQ(EncodeDocument(read.Text, read.Encoding, c.CodePage).Bytes, c.Bytes);
    }
}

// The bytes of an ANSI text are followed as UTF-8 across the pieces it is encoded in: a
// sequence cut by the end of the first piece (128 K units) is still seen for what it is.
TEST(DocumentText, AnAnsiTextIsTakenForUtf8AcrossItsPieces) {
    // 131072 UTF-16 units. It has to match the size of the encoder's first piece, or the sequences
    // below no longer straddle a boundary and the test proves nothing.
    constexpr std::size_t kFirst = 128 * 1024;
    const struct {
        const char* Name;
        // Each unit is one byte in kAnsi, so the units spell a UTF-8 sequence: U+00E2 U+20AC
        // U+2122 gives E2 80 99.
        std::wstring Across;
        TDocumentEncoding Written;
        std::size_t InTheFirst = 1;  // the units of Across in the first piece
        // Keeps the text going after the sequence. Where it is empty, the added CR LF follows E2
        // 80 directly, the sequence stays incomplete and the text remains ANSI.
        std::wstring After = std::wstring(1000, L'y');
    } cases[] = {
        {"a 2-byte sequence", L"\u00C3\u00A9", TDocumentEncoding::Utf8Bom},
        {"a 3-byte sequence cut after its first byte", L"\u00E2\u20AC\u2122",
         TDocumentEncoding::Utf8Bom},
        {"a 3-byte sequence cut after its second byte", L"\u00E2\u20AC\u2122",
         TDocumentEncoding::Utf8Bom, 2},
        {"a 4-byte sequence", L"\u00F0\u0178\u02DC\u20AC", TDocumentEncoding::Utf8Bom},
        {"a lead byte cut from its follower", L"\u00C3x", TDocumentEncoding::Ansi},
        {"a sequence cut by the end of the text", L"\u00E2\u20AC", TDocumentEncoding::Ansi, 1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The filler is shortened by InTheFirst, so exactly that many units of Across come before
        // the boundary. With 2, there are 131070 fillers, then E2 80 ends the first piece and 99
        // starts the next.
        const std::wstring text = std::wstring(kFirst - c.InTheFirst, L'x') + c.Across + c.After;
        EXPECT_EQ(WrittenEncoding(text, TDocumentEncoding::Ansi, kAnsi), c.Written);
        const TDocumentBytes written = EncodeDocument(text, TDocumentEncoding::Ansi, kAnsi);
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of over 130000
        // characters.
        EXPECT_TRUE(DecodeDocument(written.Bytes, kAnsi).Text == text + L"\r\n");
    }
}

TEST(DocumentText, AnAnsiDocumentItsCodePageCannotHoldIsWrittenAsUtf8WithMark) {
    const std::wstring text = L"\u20AC caf\u00E9 \u0100 \xD83D\xDE00";
    const TDocumentBytes written = EncodeDocument(text, TDocumentEncoding::Ansi, kAnsi);
    EXPECT_EQ(written.Encoding, TDocumentEncoding::Utf8Bom);
    EXPECT_EQ(written.Bytes, "\xEF\xBB\xBF\xE2\x82\xAC caf\xC3\xA9 \xC4\x80 \xF0\x9F\x98\x80\r\n");
    const TDocumentText read = DecodeDocument(written.Bytes, kAnsi);
    EXPECT_EQ(read.Text, text + L"\r\n");
    EXPECT_EQ(read.Encoding, TDocumentEncoding::Utf8Bom);
    // One character it holds is no reason to leave the code page.
    EXPECT_EQ(EncodeDocument(L"\u20AC caf\u00E9", TDocumentEncoding::Ansi, kAnsi).Bytes,
              "\x80 caf\xE9\r\n");
}

TEST(DocumentText, AnUnpairedSurrogateIsWrittenToUtf8AsAReplacementCharacter) {
    // DC00 has no high half before it and D800 no low half after it, so each becomes EF BF BD.
    // UTF-16 output keeps such a unit as it is, as a row of kFiles shows.
    EXPECT_EQ(EncodeDocument(L"a\xDC00"
                             L"b\xD800",
                             TDocumentEncoding::Utf8, kAnsi)
                  .Bytes,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\r\n");
}

// A large text is encoded in pieces, a first one of 128 K units, then of about a million
// each: a surrogate pair where a piece would end, and characters of every length around
// it, come out whole.
TEST(DocumentText, ALargeTextIsEncodedWholeAcrossItsPieces) {
    constexpr std::size_t kFirst = 128 * 1024;
    constexpr std::size_t kSecond = kFirst + 1024 * 1024;
    std::wstring text;
    std::string utf8;
    // Each text stands beside its UTF-8 bytes. Positions matter: the loop below takes the pair
    // from index 3 and the one-unit filler from index 5.
    const std::pair<std::wstring, std::string> pieces[] = {{L"<p>", "<p>"},
                                                           {L"\u00E9", "\xC3\xA9"},
                                                           {L"\u65E5", "\xE6\x97\xA5"},
                                                           {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                                                           {L"\r\n", "\r\n"},
                                                           {L"\t", "\t"}};
    auto add = [&](const std::pair<std::wstring, std::string>& Piece) {
        text += Piece.first;
        utf8 += Piece.second;
    };
    for (const std::size_t boundary : {kFirst, kSecond}) {
        // Stops with exactly boundary - 1 units, so the pair added next has its high half as the
        // last unit before the boundary and its low half as the first one after it.
        for (std::size_t k = 0; text.size() < boundary - 1; ++k) {
            // Modulo 6 this comes to k % 5, as k = 7 gives 50 % 6 = 2: the first five entries take
            // turns and the tab is left for filling.
            const auto& piece = pieces[(k * 7 + k / 5) % std::size(pieces)];
            // A piece that would reach the boundary is replaced by a tab, which adds one unit and
            // so cannot overshoot.
            add(text.size() + piece.first.size() < boundary ? piece : pieces[5]);
        }
        // A pair across the boundary.
        add(pieces[3]);
    }
    // With a final line end in place the encoder adds nothing, so the expected bytes are exactly
    // those collected.
    text += L"\r\n";
    utf8 += "\r\n";
    // Guards the setup: if the pairs were not at the boundaries, the comparisons below would pass
    // without testing them.
    ASSERT_EQ(text[kFirst - 1], L'\xD83D');
    ASSERT_EQ(text[kSecond - 1], L'\xD83D');
    EXPECT_EQ(EncodeDocument(text, TDocumentEncoding::Utf8, kAnsi).Bytes, utf8);
    for (const TDocumentEncoding encoding :
         {TDocumentEncoding::Utf16Le, TDocumentEncoding::Utf16Be}) {
        const TDocumentBytes written = EncodeDocument(text, encoding, kAnsi);
        // Two bytes of mark and two for each unit: 1179651 units give 2359304 bytes.
        EXPECT_EQ(written.Bytes.size(), 2 + 2 * text.size());
        EXPECT_EQ(DecodeDocument(written.Bytes, kAnsi).Text, text);
    }
}

// Any bytes give either an error or a text whose only line breaks are CR LF, which writes
// and reads back unchanged.
TEST(DocumentText, AnyBytesDecodeToCrLfTextThatRoundTrips) {
    // A fixed seed and plain remainders instead of a distribution give the same inputs with every
    // standard library, so a failure can be repeated.
    std::mt19937 random(20261222);
    // Chosen so that short strings often hit marks, line breaks, whole or broken UTF-8 sequences
    // and NULs. The list has no terminator of its own, so sizeof is its 16 entries.
    const char alphabet[] = {'a',    '\r',   '\n',   '\xC3', '\xA9', '\xE9', '\xF0', '\x9F',
                             '\x80', '\xFF', '\xFE', '\xEF', '\xBB', '\xBF', '\xD8', '\0'};
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 24, ' ');
        for (char& c : bytes)
            c = alphabet[random() % sizeof alphabet];
        TDocumentText read;
        try {
            read = DecodeDocument(bytes, kAnsi);
        } catch (const EDocumentError&) {
            continue;
        }
        ++decoded;
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (std::size_t i = 0; i < read.Text.size(); ++i) {
            if (read.Text[i] == L'\r') {
                // For a CR in last place, index size() is allowed and yields a null character, so
                // the check fails rather than reading past the end.
                ASSERT_EQ(read.Text[i + 1], L'\n');
            } else if (read.Text[i] == L'\n') {
                ASSERT_EQ(read.Text[i - 1], L'\r');
            }
        }
        const TDocumentBytes written = EncodeDocument(read.Text, read.Encoding, kAnsi);
        const TDocumentText reread = DecodeDocument(written.Bytes, kAnsi);
        std::wstring expected = read.Text;
        if (!expected.empty() && !expected.ends_with(L"\r\n")) expected += L"\r\n";
        ASSERT_EQ(reread.Text, expected);
        ASSERT_EQ(EncodeDocument(reread.Text, reread.Encoding, kAnsi).Bytes, written.Bytes);
    }
    // Refused inputs are skipped, so without this a decoder that refused everything would pass.
    EXPECT_GT(decoded, 1000);
}
}  // namespace
