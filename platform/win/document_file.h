// Documents on disk: read whole, and written so that the old file is never lost. Every
// failing step raises EInOutError with the run-time's message for the system's error.
#pragma once

#include <string>
#include <string_view>

#include "platform/document_text.h"

// The system's ANSI code page.
const TCodePage& SystemCodePage();

// The file's text for the memo and the encoding it is in. A file holding a NUL character
// raises EDocumentError.
TDocumentText ReadDocument(const std::wstring& Path);

// Writes the text to a temporary file in the target's folder, flushes it and then puts it in
// the target's place in one step; on a failure the old file stays as it was. Returns the
// encoding written, which is UTF-8 with its mark when an ANSI document holds characters the
// code page cannot hold.
TDocumentEncoding WriteDocument(const std::wstring& Path, std::wstring_view Text,
                                TDocumentEncoding Encoding);
