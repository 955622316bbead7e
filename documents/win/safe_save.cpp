#include "documents/win/safe_save.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

namespace {

// A copy goes in pieces of this size, which stay in the processor's cache: under Wine a
// 10 MB copy in pieces of 4 MB takes twice as long.
constexpr std::size_t kCopyPiece = 256 << 10;

// Writes all the bytes at the file's position; 0, or the system's error (a short write is
// a full disk).
DWORD WriteAll(HANDLE File, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(File, Bytes.data(), size, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        Bytes.remove_prefix(written);
    }
    return 0;
}

// The whole content of From becomes that of To, flushed; 0, or the system's error.
DWORD CopyContent(HANDLE From, HANDLE To, LONGLONG Size) {
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(From, start, nullptr, FILE_BEGIN) ||
        !SetFilePointerEx(To, start, nullptr, FILE_BEGIN)) {
        return GetLastError();
    }
    const std::size_t pieceSize =
        static_cast<std::size_t>(std::clamp<LONGLONG>(Size, 1, LONGLONG{kCopyPiece}));
    const auto piece = std::make_unique_for_overwrite<char[]>(pieceSize);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(From, piece.get(), static_cast<DWORD>(pieceSize), &read, nullptr))
            return GetLastError();
        if (read == 0) break;
        if (const DWORD error = WriteAll(To, {piece.get(), read})) return error;
    }
    if (!SetEndOfFile(To) || !FlushFileBuffers(To)) return GetLastError();
    return 0;
}

// One save of one file; see safe_save.h for the road it takes.
class TSafeSave {
  public:
    explicit TSafeSave(std::wstring Path) : FPath(std::move(Path)) {}

    void Write(std::string_view Bytes) {
        Open();
        FWritten = true;
        if (const DWORD error = WriteAll(FFile.Get(), Bytes)) throw InOutErrorOf(error, FPath);
    }

    void Commit() {
        Open();  // an empty text has written nothing
        if (!FNew) {
            if (!SetEndOfFile(FFile.Get()) || !FlushFileBuffers(FFile.Get()))
                RaiseLastInOutError(FPath);
            FFile.Close();
        } else {
            const std::wstring newFile = NewFileBeside(FPath);
            if (!FlushFileBuffers(FFile.Get())) RaiseLastInOutError(FPath);
            FFile.Close();
            // Made hidden, it must not stay so under its name.
            if (!SetFileAttributesW(newFile.c_str(), FILE_ATTRIBUTE_ARCHIVE) ||
                !MoveFileExW(newFile.c_str(), FPath.c_str(), MOVEFILE_WRITE_THROUGH)) {
                RaiseLastInOutError(FPath);
            }
        }
        // The copy is deleted through the handle it was made with, which costs one opening
        // less; what earlier saves that were killed left goes too (looking costs less than
        // deleting what is not there).
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (FBackup.Valid()) {
            SetFileInformationByHandle(FBackup.Get(), FileDispositionInfo, &disposition,
                                       sizeof disposition);
        }
        FBackup.Close();
        for (const std::wstring& left :
             {BackupBeside(FPath), BackupInTemporaryFolder(FPath), NewFileBeside(FPath)}) {
            if (GetFileAttributesW(left.c_str()) != INVALID_FILE_ATTRIBUTES)
                DeleteFileW(left.c_str());
        }
    }

    // After a failure: the file as it was before the save. 0, or the system's error when its
    // old content could not be put back, which is then kept in the copy (see KeptNote).
    DWORD RollBack() {
        if (FNew) {
            FFile.Close();
            DeleteFileW(NewFileBeside(FPath).c_str());
            return 0;
        }
        if (FWritten && FBackup.Valid()) {
            if (const DWORD error = CopyContent(FBackup.Get(), FFile.Get(), FOldSize)) {
                FFile.Close();
                FBackup.Close();
                SetFileAttributesW(FBackupName.c_str(), FILE_ATTRIBUTE_NORMAL);
                return error;
            }
        }
        FFile.Close();
        if (FBackup.Valid()) {
            FBackup.Close();
            DeleteFileW(FBackupName.c_str());
        }
        return 0;
    }

    std::wstring KeptNote() const {
        return L"Its old content could not be put back; it is kept in " + FBackupName + L".";
    }

  private:
    // The file is opened when the first bytes come, so that a large text is being encoded
    // meanwhile.
    void Open() {
        if (FFile.Valid()) return;
        // Opening for writing, as the run-time's Rewrite would, gives the system's own
        // error for a folder, a missing folder, a bad name or a file held open.
        FFile =
            TKernelHandle(CreateFileW(FPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!FFile.Valid()) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) throw InOutErrorOf(error, FPath);
            OpenNew();
            return;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(FFile.Get(), &info)) RaiseLastInOutError(FPath);
        // Wine lets a user who may write the Unix file (root always may) open a read-only
        // one for writing; Windows refuses. Wine opens a folder, too.
        if (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            throw InOutErrorOf(ERROR_ACCESS_DENIED, FPath);
        FOldSize = static_cast<LONGLONG>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
        Backup();
        const LARGE_INTEGER start{};
        if (!SetFilePointerEx(FFile.Get(), start, nullptr, FILE_BEGIN)) RaiseLastInOutError(FPath);
    }

    void OpenNew() {
        FNew = true;
        FFile = TKernelHandle(CreateFileW(NewFileBeside(FPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!FFile.Valid()) RaiseLastInOutError(FPath);
    }

    // The copy of the old content, beside the file or else in the temporary folder. When
    // neither can be made, the cause is the one beside the file.
    void Backup() {
        const DWORD error = BackupAt(BackupBeside(FPath));
        if (error == 0) return;
        const std::wstring temporary = BackupInTemporaryFolder(FPath);
        if (!temporary.empty() && BackupAt(temporary) == 0) return;
        throw InOutErrorOf(error, FPath,
                           L"No copy of its old content could be made, so it was left as it was.");
    }

    DWORD BackupAt(const std::wstring& Name) {
        TKernelHandle backup(CreateFileW(Name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                         nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!backup.Valid()) return GetLastError();
        if (const DWORD error = CopyContent(FFile.Get(), backup.Get(), FOldSize)) {
            backup.Close();
            DeleteFileW(Name.c_str());
            return error;
        }
        FBackup = std::move(backup);
        FBackupName = Name;
        return 0;
    }

    std::wstring FPath;
    TKernelHandle FFile;  // the file itself, or the new file for a new name
    bool FNew = false;
    bool FWritten = false;  // bytes may have gone into the file
    LONGLONG FOldSize = 0;
    TKernelHandle FBackup;
    std::wstring FBackupName;
};

// A name of its own for each path, the same on every save of it.
std::uint32_t PathHash(const std::wstring& Path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(Path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(Path.c_str(), length, full.data(), nullptr);
    }
    full.resize(length < full.size() ? length : 0);
    if (full.empty()) full = Path;
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint32_t hash = 2166136261u;
    for (const wchar_t c : full)
        hash = (hash ^ static_cast<std::uint32_t>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::wstring BackupBeside(const std::wstring& Path) {
    return ExtractFilePath(Path) + L"~" + ExtractFileName(Path) + L".velmora-backup";
}

std::wstring BackupInTemporaryFolder(const std::wstring& Path) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return L"";
    wchar_t hash[9];
    wsprintfW(hash, L"%08X", PathHash(Path));
    return std::wstring(folder, length) + L"~" + ExtractFileName(Path) + L"." + hash +
           L".velmora-backup";
}

std::wstring NewFileBeside(const std::wstring& Path) {
    return ExtractFilePath(Path) + L"~" + ExtractFileName(Path) + L".velmora-new";
}

void SaveFileSafely(const std::wstring& Path,
                    const std::function<void(const TDocumentSink& Write)>& Produce) {
    TSafeSave save(Path);
    try {
        Produce([&](std::string_view Bytes) { save.Write(Bytes); });
        save.Commit();
    } catch (const EInOutError& error) {
        if (save.RollBack() != 0)
            throw EInOutError(error.ErrorCode(), error.FileName(),
                              error.Cause() + L"\r\n" + save.KeptNote());
        throw;
    } catch (...) {
        if (const DWORD error = save.RollBack()) throw InOutErrorOf(error, Path, save.KeptNote());
        throw;
    }
}
