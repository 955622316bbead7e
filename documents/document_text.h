// A document's bytes and the memo's text: the encoding is told by the bytes, line breaks
// in the memo are always CR LF, and a document is written back in the encoding it came in,
// unless its bytes would then be read back as another text.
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

// A new document is written as an ANSI one: in the code page when it holds the text (a page
// without a charset is read so by browsers), else as UTF-8 with its mark.
constexpr TDocumentEncoding kNewDocumentEncoding = TDocumentEncoding::Ansi;

// The system's 8-bit code page, which only the operating system knows.
class TCodePage {
  public:
    virtual ~TCodePage() = default;
    virtual std::wstring Decode(std::string_view Bytes) const = 0;
    // The bytes of the text, or nothing when the code page cannot hold one of its characters.
    // Called side by side for different parts of a text.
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
    // The encoding written (see WrittenEncoding).
    TDocumentEncoding Encoding;
};

TDocumentEncoding DetectEncoding(std::string_view Bytes);

// The memo's text of a file: every CR LF, lone LF and lone CR becomes CR LF. Invalid
// sequences (in a file with a UTF-8 mark, or a UTF-16 file's odd last byte) become U+FFFD.
// Raises EDocumentError when the text holds a NUL character.
TDocumentText DecodeDocument(std::string_view Bytes, const TCodePage& AnsiCodePage);

// The encoding a text asked to be written in is written in, so that its file reads back as
// the same text: UTF-8 with its mark for an ANSI text that the code page cannot hold, or
// whose bytes would be taken for another encoding (they would begin with a byte order
// mark, or be the UTF-8 of some other text), and for a UTF-8 text that begins with U+FEFF,
// which without the mark would be taken for one; the one asked for otherwise.
TDocumentEncoding WrittenEncoding(std::wstring_view Text, TDocumentEncoding Encoding,
                                  const TCodePage& AnsiCodePage);

// Takes the bytes of a file piece by piece, in order.
using TDocumentSink = std::function<void(std::string_view Bytes)>;

// The file of a memo's text: each of its lines followed by CR LF (a text without a final
// line break gets one, an empty text has no lines), after the encoding's mark if it has one.
// Returns the encoding written (see WrittenEncoding), which is chosen before anything is
// written. A large text goes to Write in pieces, and is never held whole in its encoded form.
TDocumentEncoding EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                                 const TCodePage& AnsiCodePage, const TDocumentSink& Write);
// The same, as one string.
TDocumentBytes EncodeDocument(std::wstring_view Text, TDocumentEncoding Encoding,
                              const TCodePage& AnsiCodePage);
