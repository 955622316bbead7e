#include "documents/document_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "documents/overlapped_pieces.h"
#include "platform/line_breaks.h"

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

std::uint8_t Byte(std::string_view Bytes, std::size_t I) {
    return static_cast<std::uint8_t>(Bytes[I]);
}

// The code point of the well-formed UTF-8 sequence at I and its length, or a length of 0
// (overlong forms, surrogates and values beyond U+10FFFF are not well-formed).
struct TUtf8Sequence {
    char32_t CodePoint;
    std::size_t Length;
};

// The length of the sequence a byte begins, or 0 for a byte that begins none: a trailing
// byte, or C0, C1 and F5 to FF, which begin no well-formed sequence.
std::size_t Utf8LengthOf(std::uint8_t Lead) {
    if (Lead < 0x80) return 1;
    if (Lead < 0xC2 || Lead > 0xF4) return 0;
    return Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
}

TUtf8Sequence Utf8SequenceAt(std::string_view Bytes, std::size_t I) {
    const std::uint8_t lead = Byte(Bytes, I);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = Utf8LengthOf(lead);
    if (length == 0) return {0, 0};
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t codePoint = lead & (0x7F >> length);
    if (Bytes.size() - I < length) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = Byte(Bytes, I + k);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < kLeast[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {codePoint, length};
}

bool IsValidUtf8(std::string_view Bytes) {
    for (std::size_t i = 0; i < Bytes.size();) {
        const std::size_t length = Utf8SequenceAt(Bytes, i).Length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void AppendUtf16(std::wstring& Out, char32_t CodePoint) {
    if (CodePoint < 0x10000) {
        Out += static_cast<wchar_t>(CodePoint);
    } else {
        CodePoint -= 0x10000;
        Out += static_cast<wchar_t>(0xD800 + (CodePoint >> 10));
        Out += static_cast<wchar_t>(0xDC00 + (CodePoint & 0x3FF));
    }
}

std::wstring DecodeUtf8(std::string_view Bytes) {
    std::wstring out;
    out.reserve(Bytes.size());
    for (std::size_t i = 0; i < Bytes.size();) {
        const TUtf8Sequence sequence = Utf8SequenceAt(Bytes, i);
        if (sequence.Length == 0) {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
        } else {
            AppendUtf16(out, sequence.CodePoint);
            i += sequence.Length;
        }
    }
    return out;
}

// Unpaired surrogates stay as they are: the edit control holds them, and they are written
// back the same way.
std::wstring DecodeUtf16(std::string_view Bytes, bool BigEndian) {
    std::wstring out;
    out.reserve(Bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < Bytes.size(); i += 2) {
        const std::uint8_t first = Byte(Bytes, i);
        const std::uint8_t second = Byte(Bytes, i + 1);
        out += static_cast<wchar_t>(BigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    if (Bytes.size() % 2) out += static_cast<wchar_t>(kReplacement);
    return out;
}

// The memo's text of a decoded file, which the control would cut at a NUL character. A
// text whose breaks are all CR LF already is the memo's as it is, without a copy.
std::wstring MemoText(std::wstring Text) {
    const std::size_t nul = Text.find(L'\0');
    if (nul != std::wstring::npos) {
        const std::wstring_view before = std::wstring_view(Text).substr(0, nul);
        std::size_t line = 1;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == L'\n' ||
                (before[i] == L'\r' && (i + 1 == nul || before[i + 1] != L'\n'))) {
                ++line;
            }
        }
        throw EDocumentError(L"The file holds a NUL character in line " + std::to_wstring(line) +
                             L", so it cannot be edited as text");
    }
    if (HasCrLfBreaksOnly(Text)) return Text;
    return WithCrLfBreaks(Text);
}

// A unit of the text as a code point: a surrogate pair is joined, an unpaired surrogate is
// returned as it is; I moves past what was read.
char32_t NextCodePoint(std::wstring_view Text, std::size_t& I) {
    const char32_t unit = static_cast<char32_t>(Text[I++]);
    if (unit >= 0xD800 && unit <= 0xDBFF && I < Text.size()) {
        const char32_t low = static_cast<char32_t>(Text[I]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++I;
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return unit;
}

// Most text is ASCII: taken eight units at a time, it costs one test for all eight.
constexpr std::size_t kAsciiBlock = 8;

// Writes the kAsciiBlock units at Units to Out as bytes when all are ASCII. Where a unit is
// 16 bits (Windows), two units are read as one 32-bit word and four bytes are written as
// one: half the steps of a unit at a time. Every unit is read before anything is written,
// since a write through a char could change the text as far as the compiler knows.
bool CopyAsciiBlock(const wchar_t* Units, char* Out) {
    if constexpr (sizeof(wchar_t) == 2 && std::endian::native == std::endian::little) {
        std::uint32_t w[4];
        std::memcpy(w, Units, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3]) & 0xFF80FF80u) return false;
        const std::uint32_t bytes[2] = {(w[0] & 0xFF) | ((w[0] >> 8) & 0xFF00) |
                                            ((w[1] & 0xFF) << 16) | ((w[1] << 8) & 0xFF000000u),
                                        (w[2] & 0xFF) | ((w[2] >> 8) & 0xFF00) |
                                            ((w[3] & 0xFF) << 16) | ((w[3] << 8) & 0xFF000000u)};
        std::memcpy(Out, bytes, sizeof bytes);
    } else {
        char32_t units[kAsciiBlock];
        char32_t any = 0;
        for (std::size_t k = 0; k < kAsciiBlock; ++k)
            any |= units[k] = static_cast<char32_t>(Units[k]);
        if (any >= 0x80) return false;
        for (std::size_t k = 0; k < kAsciiBlock; ++k)
            Out[k] = static_cast<char>(units[k]);
    }
    return true;
}

// The UTF-8 form of the text at Out, which has room for 3 bytes a unit; returns its end.
// UTF-8 cannot hold an unpaired surrogate: it is written as U+FFFD.
char* EncodeUtf8(std::wstring_view Text, char* Out) {
    const std::size_t size = Text.size();
    for (std::size_t i = 0; i < size;) {
        if (size - i >= kAsciiBlock && CopyAsciiBlock(Text.data() + i, Out)) {
            Out += kAsciiBlock;
            i += kAsciiBlock;
            continue;
        }
        // A block's worth one unit at a time, the common cases first: a run of Japanese
        // text, say, goes by without a look at surrogates.
        for (const std::size_t stop = std::min(size, i + kAsciiBlock); i < stop;) {
            const char32_t unit = static_cast<char32_t>(Text[i]);
            if (unit < 0x80) {
                *Out++ = static_cast<char>(unit);
                ++i;
                continue;
            }
            if (unit < 0x800) {
                Out[0] = static_cast<char>(0xC0 | (unit >> 6));
                Out[1] = static_cast<char>(0x80 | (unit & 0x3F));
                Out += 2;
                ++i;
                continue;
            }
            char32_t c = unit;
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                c = NextCodePoint(Text, i);
            } else {
                ++i;
            }
            if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
            if (c < 0x10000) {
                *Out++ = static_cast<char>(0xE0 | (c >> 12));
            } else {
                *Out++ = static_cast<char>(0xF0 | (c >> 18));
                *Out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            }
            Out[0] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            Out[1] = static_cast<char>(0x80 | (c & 0x3F));
            Out += 2;
        }
    }
    return Out;
}

// The UTF-16 form of the text at Out, which has room for 4 bytes a unit; returns its end.
char* EncodeUtf16(std::wstring_view Text, bool BigEndian, char* Out) {
    auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        *Out++ = BigEndian ? high : low;
        *Out++ = BigEndian ? low : high;
    };
    for (const wchar_t c : Text) {
        const char32_t unit = static_cast<char32_t>(c);
        if (unit < 0x10000) {
            put(unit);
        } else {
            put(0xD800 + ((unit - 0x10000) >> 10));
            put(0xDC00 + ((unit - 0x10000) & 0x3FF));
        }
    }
    return Out;
}

// Text is encoded this many units at a time. Under Wine, a file written in fewer, larger
// pieces is flushed sooner; much larger pieces would keep the writing waiting longer for
// the first and cost more in fresh memory. The first piece is smaller, so that the writing
// starts sooner.
constexpr std::size_t kPieceUnits = 1024 * 1024;
constexpr std::size_t kFirstPieceUnits = 128 * 1024;
// Four bytes a unit hold any encoding of it: UTF-8 takes at most three, and a code page four
// (GB18030).
constexpr std::size_t kMostBytesPerUnit = 4;

std::vector<std::wstring_view> Pieces(std::wstring_view Text) {
    std::vector<std::wstring_view> pieces;
    while (!Text.empty()) {
        std::size_t units = std::min(Text.size(), pieces.empty() ? kFirstPieceUnits : kPieceUnits);
        // A surrogate pair stays in one piece.
        const char32_t last = static_cast<char32_t>(Text[units - 1]);
        if (units < Text.size() && last >= 0xD800 && last <= 0xDBFF) --units;
        pieces.push_back(Text.substr(0, units));
        Text.remove_prefix(units);
    }
    return pieces;
}

// Follows bytes that come piece by piece, a sequence possibly cut between two pieces:
// whether they are well-formed UTF-8, and whether they are the UTF-8 of a given text.
class TUtf8Reading {
  public:
    explicit TUtf8Reading(std::wstring_view Text) : FText(Text) {}

    void Take(std::string_view Bytes) {
        if (!FValid) return;
        if (!FCut.empty()) {
            const std::size_t length = Utf8LengthOf(Byte(FCut, 0));
            const std::size_t taken = std::min(length - FCut.size(), Bytes.size());
            FCut += Bytes.substr(0, taken);
            Bytes.remove_prefix(taken);
            if (FCut.size() < length) return;
            Read(FCut, 0);
            FCut.clear();
        }
        for (std::size_t i = 0; FValid && i < Bytes.size();) {
            const std::size_t length = Utf8LengthOf(Byte(Bytes, i));
            if (length != 0 && Bytes.size() - i < length) {
                FCut = Bytes.substr(i);
                return;
            }
            i += Read(Bytes, i);
        }
    }

    // After the last piece.
    bool Valid() const { return FValid && FCut.empty(); }
    bool OfTheText() const { return Valid() && FSame && FNext == FText.size(); }

  private:
    // The sequence at I: its length, or 0 when it is not well-formed.
    std::size_t Read(std::string_view Bytes, std::size_t I) {
        const TUtf8Sequence sequence = Utf8SequenceAt(Bytes, I);
        if (sequence.Length == 0) {
            FValid = false;
            return 0;
        }
        if (FSame) {
            FUnits.clear();
            AppendUtf16(FUnits, sequence.CodePoint);
            FSame = FText.substr(FNext, FUnits.size()) == FUnits;
            FNext += FUnits.size();
        }
        return sequence.Length;
    }

    std::wstring_view FText;
    std::size_t FNext = 0;  // the unit of the text the next sequence is to be
    bool FValid = true;
    bool FSame = true;
    std::string FCut;     // the start of a sequence the last piece ended in
    std::wstring FUnits;  // of one sequence
};

// The ANSI bytes of the text read back as the same text: the code page holds every
// character, and the bytes are taken for ANSI, or for UTF-8 of this very text (ASCII, say).
bool AnsiReadsBack(std::wstring_view Text, const TCodePage& AnsiCodePage) {
    TUtf8Reading utf8(Text);
    bool first = true;
    for (const std::wstring_view piece : Pieces(Text)) {
        const std::optional<std::string> bytes = AnsiCodePage.Encode(piece);
        if (!bytes) return false;
        if (first && (bytes->starts_with(kUtf8Bom) || bytes->starts_with(kUtf16LeBom) ||
                      bytes->starts_with(kUtf16BeBom))) {
            return false;
        }
        first = false;
        utf8.Take(*bytes);
    }
    return !utf8.Valid() || utf8.OfTheText();
}
}  // namespace

TDocumentEncoding DetectEncoding(std::string_view Bytes) {
    if (Bytes.starts_with(kUtf8Bom)) return TDocumentEncoding::Utf8Bom;
    if (Bytes.starts_with(kUtf16LeBom)) return TDocumentEncoding::Utf16Le;
    if (Bytes.starts_with(kUtf16BeBom)) return TDocumentEncoding::Utf16Be;
    return IsValidUtf8(Bytes) ? TDocumentEncoding::Utf8 : TDocumentEncoding::Ansi;
}

TDocumentText DecodeDocument(std::string_view Bytes, const TCodePage& AnsiCodePage) {
    const TDocumentEncoding encoding = DetectEncoding(Bytes);
    switch (encoding) {
        case TDocumentEncoding::Ansi:
            return {MemoText(AnsiCodePage.Decode(Bytes)), encoding};
        case TDocumentEncoding::Utf8:
            return {MemoText(DecodeUtf8(Bytes)), encoding};
        case TDocumentEncoding::Utf8Bom:
            return {MemoText(DecodeUtf8(Bytes.substr(kUtf8Bom.size()))), encoding};
        case TDocumentEncoding::Utf16Le:
        case TDocumentEncoding::Utf16Be:
            return {MemoText(DecodeUtf16(Bytes.substr(2), encoding == TDocumentEncoding::Utf16Be)),
                    encoding};
    }
    return {};
}

TDocumentEncoding WrittenEncoding(std::wstring_view Text, TDocumentEncoding Encoding,
                                  const TCodePage& AnsiCodePage) {
    switch (Encoding) {
        case TDocumentEncoding::Ansi:
            return AnsiReadsBack(Text, AnsiCodePage) ? Encoding : TDocumentEncoding::Utf8Bom;
        case TDocumentEncoding::Utf8:
            return Text.starts_with(L'\uFEFF') ? TDocumentEncoding::Utf8Bom : Encoding;
        case TDocumentEncoding::Utf8Bom:
        case TDocumentEncoding::Utf16Le:
        case TDocumentEncoding::Utf16Be:
            break;
    }
    return Encoding;
}

TDocumentEncoding EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                                 const TCodePage& AnsiCodePage, const TDocumentSink& Write) {
    Encoding = WrittenEncoding(Text, Encoding, AnsiCodePage);
    const bool ansi = Encoding == TDocumentEncoding::Ansi;
    const bool utf16 =
        Encoding == TDocumentEncoding::Utf16Le || Encoding == TDocumentEncoding::Utf16Be;
    const bool bigEndian = Encoding == TDocumentEncoding::Utf16Be;
    const std::string_view mark = Encoding == TDocumentEncoding::Utf8Bom ? kUtf8Bom
                                  : !utf16                               ? ""
                                  : bigEndian                            ? kUtf16BeBom
                                                                         : kUtf16LeBom;
    std::vector<std::wstring_view> pieces = Pieces(Text);
    // Every line ends in CR LF, the last one too.
    if (!Text.empty() && !Text.ends_with(L"\r\n")) pieces.push_back(L"\r\n");
    std::size_t longest = 0;
    for (const std::wstring_view piece : pieces)
        longest = std::max(longest, piece.size());
    if (pieces.empty()) {
        if (!mark.empty()) Write(mark);
        return Encoding;
    }
    // The pieces are encoded on threads of their own while those before are being
    // written; the mark comes with the first, so that nothing is written before the
    // encoding is under way.
    OverlapPieces(
        pieces.size(), longest * kMostBytesPerUnit + mark.size(),
        [&](std::size_t Index, char* Buffer) {
            char* out = Index == 0 ? std::copy(mark.begin(), mark.end(), Buffer) : Buffer;
            if (ansi) {
                // The code page holds the whole text: WrittenEncoding has seen to that.
                const std::string bytes = AnsiCodePage.Encode(pieces[Index]).value();
                out = std::copy(bytes.begin(), bytes.end(), out);
            } else {
                out = utf16 ? EncodeUtf16(pieces[Index], bigEndian, out)
                            : EncodeUtf8(pieces[Index], out);
            }
            return static_cast<std::size_t>(out - Buffer);
        },
        Write);
    return Encoding;
}

TDocumentBytes EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                              const TCodePage& AnsiCodePage) {
    TDocumentBytes document{{}, Encoding};
    document.Encoding = EncodeDocument(Text, Encoding, AnsiCodePage,
                                       [&](std::string_view Bytes) { document.Bytes += Bytes; });
    return document;
}
