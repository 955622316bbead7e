// Documents read and written: the input's bytes decoded as a file is, then written in the
// encoding it came in and read back, which must give the same text; and the input read as
// a memo's text (UTF-16 code units) written in each encoding and read back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "documents/document_text.h"
#include "fuzz_support.h"

namespace {

// ISO 8859-1: every byte is the character of its code, both ways.
class TLatin1 : public TCodePage {
  public:
    std::wstring Decode(std::string_view Bytes) const override {
        std::wstring text;
        for (const char c : Bytes)
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return text;
    }
    std::optional<std::string> Encode(std::wstring_view Text) const override {
        std::string bytes;
        for (const wchar_t c : Text) {
            if (c > 0xFF) return std::nullopt;
            bytes += static_cast<char>(c);
        }
        return bytes;
    }
};

const TLatin1 kLatin1;

bool IsUtf8(TDocumentEncoding Encoding) {
    return Encoding == TDocumentEncoding::Utf8 || Encoding == TDocumentEncoding::Utf8Bom;
}

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The text a file written from Text reads back as: a final line break added, and in UTF-8
// an unpaired surrogate as U+FFFD.
std::wstring ReadBackAs(std::wstring Text, TDocumentEncoding Written) {
    if (!Text.empty() && !Text.ends_with(L"\r\n")) Text += L"\r\n";
    if (!IsUtf8(Written)) return Text;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (IsHighSurrogate(Text[i]) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(Text[i]) || IsLowSurrogate(Text[i])) {
            Text[i] = 0xFFFD;
        }
    }
    return Text;
}

void RequireOnlyCrLfBreaks(std::wstring_view Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == L'\r') {
            Require(i + 1 < Text.size() && Text[i + 1] == L'\n', "a lone CR in a decoded text");
            ++i;
        } else {
            Require(Text[i] != L'\n', "a lone LF in a decoded text");
        }
    }
}

void RequireWrittenTextReadsBack(const std::wstring& Text, TDocumentEncoding Asked) {
    const TDocumentBytes file = EncodeDocument(Text, Asked, kLatin1);
    std::string pieces;
    const TDocumentEncoding piecesWritten =
        EncodeDocument(Text, Asked, kLatin1, [&](std::string_view Bytes) { pieces.append(Bytes); });
    Require(piecesWritten == file.Encoding && pieces == file.Bytes,
            "writing in pieces gives other bytes than writing whole");
    Require(file.Encoding == WrittenEncoding(Text, Asked, kLatin1),
            "the encoding written is not the one WrittenEncoding tells");
    const TDocumentText back = DecodeDocument(file.Bytes, kLatin1);
    Require(back.Text == ReadBackAs(Text, file.Encoding), "a written text reads back otherwise");
}

// Two bytes a code unit, low byte first; a NUL (which no memo holds) as a blank, and every
// lone CR or LF as the CR LF the memo has.
std::wstring MemoTextOf(const std::uint8_t* Data, std::size_t Size) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < Size; i += 2) {
        const wchar_t c = static_cast<wchar_t>(Data[i] | Data[i + 1] << 8);
        if (c == L'\r' || c == L'\n') {
            if (c == L'\n' && text.ends_with(L'\r')) text.pop_back();
            text += L"\r\n";
        } else {
            text += c == 0 ? L' ' : c;
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    Require(DetectEncoding(bytes) == DetectEncoding(bytes), "detection is not repeatable");
    try {
        const TDocumentText document = DecodeDocument(bytes, kLatin1);
        Require(document.Encoding == DetectEncoding(bytes), "decoded in another encoding");
        RequireOnlyCrLfBreaks(document.Text);
        RequireWrittenTextReadsBack(document.Text, document.Encoding);
    } catch (const EDocumentError&) {
        // A NUL character: the file is refused.
    }

    const std::wstring text = MemoTextOf(Data, Size);
    for (const TDocumentEncoding asked :
         {TDocumentEncoding::Ansi, TDocumentEncoding::Utf8, TDocumentEncoding::Utf8Bom,
          TDocumentEncoding::Utf16Le, TDocumentEncoding::Utf16Be})
        RequireWrittenTextReadsBack(text, asked);
    return 0;
}
