// The run-time's text files: a line-by-line file that raises EInOutError at the first
// failing step. Lines are 8-bit text in the system's code page; a file that begins with
// a UTF-8 byte order mark is read as UTF-8.
#pragma once

#include <optional>
#include <string>

#include "platform/text_reader.h"
#include "platform/win/win_handles.h"

bool FileExists(const std::wstring& Name);

class TTextFile {
  public:
    TTextFile() = default;
    ~TTextFile() = default;
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Binds the file variable to a name; an open file is closed first, quietly.
    void Assign(const std::wstring& Name);
    // Creates the file, or empties an existing one, for writing.
    void Rewrite();
    // Opens the existing file for reading; an open file is closed first.
    void Reset();
    void WriteLn(const std::wstring& Line);
    std::wstring ReadLn();
    bool Eof();
    void Close();
    bool IsOpen() const { return FFile.Valid(); }

  private:
    void Open(DWORD Access, DWORD Share, DWORD Disposition);

    std::wstring FName;
    TKernelHandle FFile;
    std::optional<TTextReader> FReader;
    bool FUtf8 = false;
};
