/*
 * Moves documents between the disk and the memo. Reading turns away devices, folders and files
 * that are too large before it takes a byte, then reads the whole file into memory and lets
 * DecodeDocument tell its encoding. Writing leaves the opening, the backup and the rollback to
 * SaveFileSafely and only supplies the bytes, which EncodeDocument hands over in pieces. Both ways
 * share one code page object for ANSI text.
 */
#include "documents/win/document_file.h"

#include <windows.h>

#include <new>
#include <optional>
#include <string>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "documents/win/safe_save.h"
#include "platform/win/win_handles.h"

namespace {
// Beyond this the text and its copies would not fit in a 32-bit process.
constexpr LONGLONG kLargestDocument = 256LL << 20;

class TSystemCodePage : public TCodePage {
  public:
    std::wstring Decode(std::string_view Bytes) const override {
        // The system's conversion fails on a length of 0, so empty input is answered before it.
        if (Bytes.empty()) return {};
        const int size = static_cast<int>(Bytes.size());
        const int n = MultiByteToWideChar(CP_ACP, 0, Bytes.data(), size, nullptr, 0);
        std::wstring text(n, L'\0');
        MultiByteToWideChar(CP_ACP, 0, Bytes.data(), size, text.data(), n);
        return text;
    }

    // No best-fit characters: an "a" for an "ä" would lose text as surely as a "?".
    std::optional<std::string> Encode(std::wstring_view Text) const override {
        if (Text.empty()) return std::string();
        // For UTF-8 the system refuses both the no-best-fit flag and the used-default output, so
        // neither is passed.
        const bool utf8 = GetACP() == CP_UTF8;
        const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
        const int size = static_cast<int>(Text.size());
        const int n = WideCharToMultiByte(CP_ACP, flags, Text.data(), size, nullptr, 0, nullptr,
                                          usedDefaultOut);
        // The sizing call already tells whether a character had to be replaced, so no buffer is
        // filled for a text the page cannot hold.
        if (usedDefault || n == 0) return std::nullopt;
        std::string bytes(n, '\0');
        WideCharToMultiByte(CP_ACP, flags, Text.data(), size, bytes.data(), n, nullptr, nullptr);
        return bytes;
    }
};

// The file's bytes from its start, decoded.
TDocumentText ReadText(HANDLE File, std::size_t Size, const std::wstring& Path) {
    std::string bytes(Size, '\0');
    std::size_t filled = 0;
    // One read may give fewer bytes than asked for, so reading goes on from where the last one
    // stopped.
    while (filled < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(File, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read,
                      nullptr)) {
            RaiseLastInOutError(Path);
        }
        // The file has become shorter since its size was taken; the bytes never filled are cut off
        // below.
        if (read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return DecodeDocument(bytes, SystemCodePage());
}

}  // namespace

const TCodePage& SystemCodePage() {
    static const TSystemCodePage codePage;
    return codePage;
}

TDocumentText ReadDocument(const std::wstring& Path) {
    // A device gives no bytes (NUL) or waits for them (CON): never the file listed.
    const std::wstring device = DeviceNameIn(Path);
    if (!device.empty()) throw DeviceError(Path, device);
    // Sharing for writing lets a file be read that another program holds open for writing.
    TKernelHandle file(CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) RaiseLastInOutError(Path);
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw DeviceError(Path, L"");
    // Wine opens a folder as a file; Windows refuses it.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.Get(), &info)) RaiseLastInOutError(Path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw InOutErrorOf(ERROR_ACCESS_DENIED, Path);
    // The high half counts units of 2^32 bytes: a high half of 1 and a low half of 5 give
    // 4294967301.
    const LONGLONG size = static_cast<LONGLONG>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    if (size > kLargestDocument) throw InOutErrorOf(ERROR_NOT_ENOUGH_MEMORY, Path);
    // Covers the buffer for the bytes as well as the text decoded from them; other exceptions pass
    // through unchanged.
    try {
        return ReadText(file.Get(), static_cast<std::size_t>(size), Path);
    } catch (const std::bad_alloc&) {
        throw InOutErrorOf(ERROR_NOT_ENOUGH_MEMORY, Path,
                           L"Its text does not fit in the memory the editor has.");
    }
}

TDocumentEncoding WriteDocument(const std::wstring& Path, std::wstring_view Text,
                                TDocumentEncoding Encoding) {
    TDocumentEncoding written = Encoding;
    // The callback has run by the time the save returns, so the encoding is known then; a failed
    // save raises and returns none.
    SaveFileSafely(Path, [&](const TDocumentSink& Write) {
        written = EncodeDocument(Text, Encoding, SystemCodePage(), Write);
    });
    return written;
}
