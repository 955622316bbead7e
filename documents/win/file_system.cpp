/*
 * Passes each file operation of a save straight to its Windows call and holds the pointer to the
 * object that saves go through. Results come back untouched, so after a failure the caller must
 * ask GetLastError before making another call. A save takes its reference once, when it begins, so
 * a later switch does not reach it.
 */
#include "documents/win/file_system.h"

HANDLE TFileSystem::Open(const std::wstring& Name, DWORD Access, DWORD Share, DWORD Disposition,
                         DWORD FlagsAndAttributes) {
    return CreateFileW(Name.c_str(), Access, Share, nullptr, Disposition, FlagsAndAttributes,
                       nullptr);
}

BOOL TFileSystem::Information(HANDLE File, BY_HANDLE_FILE_INFORMATION* Info) {
    return GetFileInformationByHandle(File, Info);
}

BOOL TFileSystem::Rewind(HANDLE File) {
    const LARGE_INTEGER start{};
    return SetFilePointerEx(File, start, nullptr, FILE_BEGIN);
}

BOOL TFileSystem::Read(HANDLE File, void* Buffer, DWORD Size, DWORD* Done) {
    return ReadFile(File, Buffer, Size, Done, nullptr);
}

BOOL TFileSystem::Write(HANDLE File, const void* Bytes, DWORD Size, DWORD* Done) {
    return WriteFile(File, Bytes, Size, Done, nullptr);
}

BOOL TFileSystem::Truncate(HANDLE File) {
    return SetEndOfFile(File);
}

BOOL TFileSystem::Flush(HANDLE File) {
    return FlushFileBuffers(File);
}

BOOL TFileSystem::DeleteOnClose(HANDLE File) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(File, FileDispositionInfo, &disposition, sizeof disposition);
}

DWORD TFileSystem::Attributes(const std::wstring& Name) {
    return GetFileAttributesW(Name.c_str());
}

BOOL TFileSystem::SetAttributes(const std::wstring& Name, DWORD Attributes) {
    return SetFileAttributesW(Name.c_str(), Attributes);
}

BOOL TFileSystem::Rename(const std::wstring& From, const std::wstring& To) {
    // Without the flags for replacing and copying, a name already there or on another volume makes
    // the move fail.
    return MoveFileExW(From.c_str(), To.c_str(), MOVEFILE_WRITE_THROUGH);
}

BOOL TFileSystem::Delete(const std::wstring& Name) {
    return DeleteFileW(Name.c_str());
}

namespace {
TFileSystem SystemFiles;
TFileSystem* FilesInUse = &SystemFiles;
}  // namespace

TFileSystem& FileSystem() {
    return *FilesInUse;
}

TFileSystem* SetFileSystem(TFileSystem* Files) {
    // The system's own object is reported as nullptr, so passing the result back restores
    // whichever was in use.
    TFileSystem* const previous = FilesInUse == &SystemFiles ? nullptr : FilesInUse;
    // Only the pointer is kept, so the caller's object must outlive its use.
    FilesInUse = Files ? Files : &SystemFiles;
    return previous;
}
