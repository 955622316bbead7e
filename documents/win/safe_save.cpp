#include "documents/win/safe_save.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "documents/win/file_system.h"
#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

namespace {

// A copy goes in pieces of this size, which stay in the processor's cache: under Wine a
// 10 MB copy in pieces of 4 MB takes twice as long.
constexpr std::size_t kCopyPiece = 256 << 10;

// Writes all the bytes at the file's position; 0, or the system's error (a short write is
// a full disk).
DWORD WriteAll(TFileSystem& Files, HANDLE File, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!Files.Write(File, Bytes.data(), size, &written)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        Bytes.remove_prefix(written);
    }
    return 0;
}

// The whole content of From becomes that of To, flushed; 0, or the system's error.
DWORD CopyContent(TFileSystem& Files, HANDLE From, HANDLE To, LONGLONG Size) {
    if (!Files.Rewind(From) || !Files.Rewind(To)) return GetLastError();
    const std::size_t pieceSize =
        static_cast<std::size_t>(std::clamp<LONGLONG>(Size, 1, LONGLONG{kCopyPiece}));
    const auto piece = std::make_unique_for_overwrite<char[]>(pieceSize);
    for (;;) {
        DWORD read = 0;
        if (!Files.Read(From, piece.get(), static_cast<DWORD>(pieceSize), &read))
            return GetLastError();
        if (read == 0) break;
        if (const DWORD error = WriteAll(Files, To, {piece.get(), read})) return error;
    }
    if (!Files.Truncate(To) || !Files.Flush(To)) return GetLastError();
    return 0;
}

// Whether the path's last element holds a ":" (past the drive of a path such as "C:page").
bool StreamNameIn(const std::wstring& Path) {
    const std::wstring name = ExtractFileName(Path);
    const bool drive = ExtractFilePath(Path).empty() && name.size() >= 2 && name[1] == L':';
    return name.find(L':', drive ? 2 : 0) != std::wstring::npos;
}

// One save of one file; see safe_save.h for the road it takes.
class TSafeSave {
  public:
    explicit TSafeSave(std::wstring Path) : FPath(std::move(Path)) {}

    void Write(std::string_view Bytes) {
        Open();
        FWritten = true;
        if (const DWORD error = WriteAll(FFiles, FFile.Get(), Bytes))
            throw InOutErrorOf(error, FPath);
    }

    void Commit() {
        Open();  // an empty text has written nothing
        if (!FNew) {
            if (!FFiles.Truncate(FFile.Get()) || !FFiles.Flush(FFile.Get()))
                RaiseLastInOutError(FPath);
            FFile.Close();
        } else {
            const std::wstring newFile = NewFileBeside(FPath);
            if (!FFiles.Flush(FFile.Get())) RaiseLastInOutError(FPath);
            FFile.Close();
            // Made hidden, it must not stay so under its name.
            if (!FFiles.SetAttributes(newFile, FILE_ATTRIBUTE_ARCHIVE) ||
                !FFiles.Rename(newFile, FPath)) {
                RaiseLastInOutError(FPath);
            }
        }
        // The copy is deleted through the handle it was made with, which costs one opening
        // less; what earlier saves that were killed left goes too (looking costs less than
        // deleting what is not there).
        if (FBackup.Valid()) FFiles.DeleteOnClose(FBackup.Get());
        FBackup.Close();
        for (const std::wstring& left :
             {BackupBeside(FPath), BackupInTemporaryFolder(FPath), NewFileBeside(FPath)}) {
            if (FFiles.Attributes(left) != INVALID_FILE_ATTRIBUTES) FFiles.Delete(left);
        }
    }

    // After a failure: the file as it was before the save. 0, or the system's error when its
    // old content could not be put back, which is then kept in the copy (see KeptNote).
    DWORD RollBack() {
        if (FNew) {
            FFile.Close();
            FFiles.Delete(NewFileBeside(FPath));
            return 0;
        }
        if (FWritten && FBackup.Valid()) {
            if (const DWORD error = CopyContent(FFiles, FBackup.Get(), FFile.Get(), FOldSize)) {
                FFile.Close();
                FBackup.Close();
                FFiles.SetAttributes(FBackupName, FILE_ATTRIBUTE_NORMAL);
                return error;
            }
        }
        FFile.Close();
        if (FBackup.Valid()) {
            FBackup.Close();
            FFiles.Delete(FBackupName);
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
        // A device would take the bytes and keep none: the save must not look done.
        const std::wstring device = DeviceNameIn(FPath);
        if (!device.empty()) throw DeviceError(FPath, device);
        // Windows takes "a:b.html" for the stream "b.html" of the file "a", where the text
        // would be saved out of sight.
        if (StreamNameIn(FPath)) {
            throw InOutErrorOf(ERROR_INVALID_NAME, FPath,
                               L"A file's name cannot hold a \":\", which would name a hidden "
                               L"stream of another file.");
        }
        // Opening for writing, as the run-time's Rewrite would, gives the system's own
        // error for a folder, a missing folder, a bad name or a file held open.
        FFile = TKernelHandle(FFiles.Open(FPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
        if (!FFile.Valid()) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) throw InOutErrorOf(error, FPath);
            OpenNew();
            return;
        }
        if (GetFileType(FFile.Get()) != FILE_TYPE_DISK) throw DeviceError(FPath, L"");
        BY_HANDLE_FILE_INFORMATION info;
        if (!FFiles.Information(FFile.Get(), &info)) RaiseLastInOutError(FPath);
        // Wine lets a user who may write the Unix file (root always may) open a read-only
        // one for writing; Windows refuses. Wine opens a folder, too.
        if (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            throw InOutErrorOf(ERROR_ACCESS_DENIED, FPath);
        FOldSize = static_cast<LONGLONG>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
        Backup();
        if (!FFiles.Rewind(FFile.Get())) RaiseLastInOutError(FPath);
    }

    void OpenNew() {
        FNew = true;
        FFile = TKernelHandle(FFiles.Open(NewFileBeside(FPath), GENERIC_WRITE, 0, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_HIDDEN));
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
        TKernelHandle backup(FFiles.Open(Name, GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN));
        if (!backup.Valid()) return GetLastError();
        if (const DWORD error = CopyContent(FFiles, FFile.Get(), backup.Get(), FOldSize)) {
            backup.Close();
            FFiles.Delete(Name);
            return error;
        }
        FBackup = std::move(backup);
        FBackupName = Name;
        return 0;
    }

    std::wstring FPath;
    TFileSystem& FFiles = FileSystem();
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

std::wstring CopyLeftByACutShortSave(const std::wstring& Path) {
    for (const std::wstring& copy : {BackupBeside(Path), BackupInTemporaryFolder(Path)}) {
        if (!copy.empty() && GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES)
            return copy;
    }
    return L"";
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
