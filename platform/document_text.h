// A document's bytes and the memo's text: the encoding is told by the bytes, line breaks
// in the memo are always CR LF, and a document is written back in the encoding it came in.
// The text is UTF-16 code units, one per wchar_t, on every platform (characters beyond
// U+FFFF are surrogate pairs even where wchar_t is wider), as the edit control holds it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sysutils.h"

enum class TDocumentEncoding {
    Ansi,     // the system's code page
    Utf8,     // without a byte order mark
    Utf8Bom,  // with EF BB BF
    Utf16Le,  // with FF FE
    Utf16Be,  // with FE FF
};

// A new document: ASCII text in it is byte for byte what an ANSI file would hold.
constexpr TDocumentEncoding kNewDocumentEncoding = TDocumentEncoding::Utf8;

// The system's 8-bit code page, which only the operating system knows.
class TCodePage {
  public:
    virtual ~TCodePage() = default;
    virtual std::wstring Decode(std::string_view Bytes) const = 0;
    // The bytes of the text, or nothing when the code page cannot hold one of its characters.
    virtual std::optional<std::string> Encode(std::wstring_view Text) const = 0;
};

// A file that cannot be shown as text: the edit control would drop all after a NUL.
class EDocumentError : public Exception {
  public:
    using Exception::Exception;
};

struct TDocumentText {
    std::wstring Text;
    TDocumentEncoding Encoding;
};

struct TDocumentBytes {
    std::string Bytes;
    // The encoding written: UTF-8 with its mark when an ANSI document holds characters its
    // code page cannot hold, the one asked for otherwise.
    TDocumentEncoding Encoding;
};

TDocumentEncoding DetectEncoding(std::string_view Bytes);

// The memo's text of a file: every CR LF, lone LF and lone CR becomes CR LF. Invalid
// sequences (in a file with a UTF-8 mark, or a UTF-16 file's odd last byte) become U+FFFD.
// Raises EDocumentError when the text holds a NUL character.
TDocumentText DecodeDocument(std::string_view Bytes, const TCodePage& AnsiCodePage);

// Takes the bytes of a file piece by piece, in order.
using TDocumentSink = std::function<void(std::string_view Bytes)>;

// The file of a memo's text: each of its lines followed by CR LF (a text without a final
// line break gets one, an empty text has no lines), after the encoding's mark if it has one.
// Returns the encoding written: UTF-8 with its mark when an ANSI document holds characters
// its code page cannot hold, the one asked for otherwise. A large text goes to Write in
// pieces, and is never held whole in its encoded form.
TDocumentEncoding EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                                 const TCodePage& AnsiCodePage, const TDocumentSink& Write);
// The same, as one string.
TDocumentBytes EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                              const TCodePage& AnsiCodePage);
