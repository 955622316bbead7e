// The file operations a save takes, behind one interface: the system's by default. A test
// puts in one of its own that makes any of them fail, to see that every failing step of a
// save leaves the old file as it was.
#pragma once

#include <windows.h>

#include <string>

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;

    // As CreateFileW, with no security attributes and no template.
    virtual HANDLE Open(const std::wstring& Name, DWORD Access, DWORD Share, DWORD Disposition,
                        DWORD FlagsAndAttributes);
    virtual BOOL Information(HANDLE File, BY_HANDLE_FILE_INFORMATION* Info);
    virtual BOOL Rewind(HANDLE File);  // to the first byte
    virtual BOOL Read(HANDLE File, void* Buffer, DWORD Size, DWORD* Done);
    virtual BOOL Write(HANDLE File, const void* Bytes, DWORD Size, DWORD* Done);
    virtual BOOL Truncate(HANDLE File);  // at the position
    virtual BOOL Flush(HANDLE File);
    // Marks a file opened with DELETE access to go when its handle is closed.
    virtual BOOL DeleteOnClose(HANDLE File);
    virtual DWORD Attributes(const std::wstring& Name);
    virtual BOOL SetAttributes(const std::wstring& Name, DWORD Attributes);
    // Names From To in one step, never over a file that is there.
    virtual BOOL Rename(const std::wstring& From, const std::wstring& To);
    virtual BOOL Delete(const std::wstring& Name);
};

// The one in use.
TFileSystem& FileSystem();
// Puts Files in use (nullptr: the system's again); returns the one it replaces.
TFileSystem* SetFileSystem(TFileSystem* Files);
