#include "platform/win/document_file.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

namespace {
// Beyond this the text and its copies would not fit in a 32-bit process.
constexpr LONGLONG kLargestDocument = 256LL << 20;

class TSystemCodePage : public TCodePage {
  public:
    std::wstring Decode(std::string_view Bytes) const override {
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
        const bool utf8 = GetACP() == CP_UTF8;
        const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
        const int size = static_cast<int>(Text.size());
        const int n = WideCharToMultiByte(CP_ACP, flags, Text.data(), size, nullptr, 0, nullptr,
                                          usedDefaultOut);
        if (usedDefault || n == 0) return std::nullopt;
        std::string bytes(n, '\0');
        WideCharToMultiByte(CP_ACP, flags, Text.data(), size, bytes.data(), n, nullptr, nullptr);
        return bytes;
    }
};

// A file this save made, deleted again unless the save gets through.
class TFileToRemove {
  public:
    explicit TFileToRemove(std::wstring Name) : FName(std::move(Name)) {}
    ~TFileToRemove() {
        if (!FName.empty()) DeleteFileW(FName.c_str());
    }
    TFileToRemove(const TFileToRemove&) = delete;
    TFileToRemove& operator=(const TFileToRemove&) = delete;
    void Keep() { FName.clear(); }

  private:
    std::wstring FName;
};

void WriteAll(HANDLE File, std::string_view Bytes) {
    DWORD written = 0;
    if (!WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr))
        RaiseLastInOutError();
    if (written != Bytes.size()) throw EInOutError(InOutDiskFull);
}

// The file that takes the place of the one at Path: a temporary file in the same folder,
// made when the first bytes come, so that a large text is being encoded while the files
// are opened. Unless Commit gets through, the old file stays as it was and the temporary
// is removed.
class TReplacement {
  public:
    explicit TReplacement(std::wstring Path) : FPath(std::move(Path)) {}

    void Write(std::string_view Bytes) {
        Open();
        WriteAll(FFile.Get(), Bytes);
    }

    // Flushes the file and puts it in the old one's place in one step.
    void Commit() {
        Open();  // an empty text has written nothing
        if (!FlushFileBuffers(FFile.Get())) RaiseLastInOutError();
        if (!FFile.Close()) RaiseLastInOutError();
        if (FAttributes && !SetFileAttributesW(FTemporaryName.c_str(), FAttributes))
            RaiseLastInOutError();
        if (!MoveFileExW(FTemporaryName.c_str(), FPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            RaiseLastInOutError();
        }
        FTemporary->Keep();
        if (FNewTarget) FNewTarget->Keep();
    }

  private:
    void Open() {
        if (FTemporary) return;
        // Opening the target for writing, as the run-time's Rewrite would, gives the
        // system's own error for a folder, a missing folder, a bad name or a file held
        // open. The move cannot be trusted with these: under Wine it replaces a read-only
        // file, and it fails without an error code for some bad names.
        {
            TKernelHandle target(CreateFileW(FPath.c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!target.Valid()) RaiseLastInOutError();
            if (GetLastError() != ERROR_ALREADY_EXISTS) FNewTarget.emplace(FPath);
            // Wine lets a user who may write the Unix file (root always may) open a
            // read-only one for writing; Windows refuses.
            BY_HANDLE_FILE_INFORMATION info;
            if (!GetFileInformationByHandle(target.Get(), &info)) RaiseLastInOutError();
            if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                throw EInOutError(ERROR_ACCESS_DENIED);
            // The file put in the old one's place takes over its hidden and system marks.
            FAttributes = info.dwFileAttributes &
                          (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        }
        wchar_t temporary[MAX_PATH];
        const std::wstring folder = ExtractFilePath(FPath);
        if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"vlm", 0, temporary))
            RaiseLastInOutError();
        FTemporaryName = temporary;
        FTemporary.emplace(FTemporaryName);
        FFile = TKernelHandle(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!FFile.Valid()) RaiseLastInOutError();
    }

    std::wstring FPath;
    DWORD FAttributes = 0;
    // Removed on the way out unless kept; declared before the file, which is closed first.
    std::optional<TFileToRemove> FNewTarget;
    std::wstring FTemporaryName;
    std::optional<TFileToRemove> FTemporary;
    TKernelHandle FFile;
};

}  // namespace

const TCodePage& SystemCodePage() {
    static const TSystemCodePage codePage;
    return codePage;
}

TDocumentText ReadDocument(const std::wstring& Path) {
    TKernelHandle file(CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) RaiseLastInOutError();
    // Wine opens a folder as a file; Windows refuses it.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.Get(), &info)) RaiseLastInOutError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw EInOutError(ERROR_ACCESS_DENIED);
    const LONGLONG size = static_cast<LONGLONG>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    if (size > kLargestDocument) throw EInOutError(ERROR_NOT_ENOUGH_MEMORY);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                      &read, nullptr)) {
            RaiseLastInOutError();
        }
        if (read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return DecodeDocument(bytes, SystemCodePage());
}

TDocumentEncoding WriteDocument(const std::wstring& Path, std::wstring_view Text,
                                TDocumentEncoding Encoding) {
    TReplacement replacement(Path);
    const TDocumentEncoding written =
        EncodeDocument(Text, Encoding, SystemCodePage(),
                       [&](std::string_view Bytes) { replacement.Write(Bytes); });
    replacement.Commit();
    return written;
}
