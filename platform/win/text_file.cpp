/*
 * Reads and writes a text file line by line. Assign sets the name, then Reset opens the file for
 * reading or Rewrite for writing. FReader marks the mode: it exists while reading and is absent
 * while writing, and the line methods check it once they know the file is open. Output is in the
 * system's ANSI code page; input is too, unless the file begins with a UTF-8 mark.
 */
#include "platform/win/text_file.h"

#include <vector>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"

bool FileExists(const std::wstring& Name) {
    const DWORD attributes = GetFileAttributesW(Name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void TTextFile::Assign(const std::wstring& Name) {
    // The reader's callback holds the raw file handle, so the reader goes before the handle is
    // closed.
    FReader.reset();
    FFile.Close();
    FName = Name;
}

void TTextFile::Open(DWORD Access, DWORD Share, DWORD Disposition) {
    // Opening again closes the current file first, so if CreateFileW then fails, no file is open.
    if (FFile.Valid()) Close();
    HANDLE file = CreateFileW(FName.c_str(), Access, Share, nullptr, Disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) RaiseLastInOutError();
    FFile = TKernelHandle(file);
}

void TTextFile::Rewrite() {
    Open(GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    FReader.reset();
}

void TTextFile::Reset() {
    Open(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    HANDLE file = FFile.Get();
    FReader.emplace([file](char* buffer, std::size_t room) -> std::size_t {
        DWORD read = 0;
        if (!ReadFile(file, buffer, static_cast<DWORD>(room), &read, nullptr))
            RaiseLastInOutError();
        return read;
    });
    // Skipping the mark keeps it out of the first line, and the result picks the code page for
    // ReadLn.
    FUtf8 = FReader->SkipUtf8Bom();
}

void TTextFile::WriteLn(const std::wstring& Line) {
    if (!FFile.Valid()) throw EInOutError(InOutFileNotOpen);
    if (FReader) throw EInOutError(InOutFileNotOpenForOutput);
    std::string bytes;
    // The conversion fails for a length of 0, so an empty line goes straight to its line break.
    if (!Line.empty()) {
        // The first call only measures; with the length passed in, no final NUL is counted or
        // written.
        const int n = WideCharToMultiByte(CP_ACP, 0, Line.data(), static_cast<int>(Line.size()),
                                          nullptr, 0, nullptr, nullptr);
        bytes.resize(n);
        WideCharToMultiByte(CP_ACP, 0, Line.data(), static_cast<int>(Line.size()), bytes.data(), n,
                            nullptr, nullptr);
    }
    bytes += "\r\n";
    DWORD written = 0;
    if (!WriteFile(FFile.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr)) {
        RaiseLastInOutError();
    }
    // WriteFile can succeed with fewer bytes than asked, which is reported as a full disk.
    if (written != bytes.size()) throw EInOutError(InOutDiskFull);
}

std::wstring TTextFile::ReadLn() {
    if (!FFile.Valid()) throw EInOutError(InOutFileNotOpen);
    if (!FReader) throw EInOutError(InOutFileNotOpenForInput);
    const std::string bytes = FReader->ReadLn();
    // An empty line also ends up here, so callers need Eof to tell it from the end of the file.
    if (bytes.empty()) return {};
    const UINT codePage = FUtf8 ? CP_UTF8 : CP_ACP;
    const int n =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring line(n, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), line.data(), n);
    return line;
}

bool TTextFile::Eof() {
    if (!FFile.Valid()) throw EInOutError(InOutFileNotOpen);
    if (!FReader) throw EInOutError(InOutFileNotOpenForInput);
    return FReader->Eof();
}

void TTextFile::Close() {
    if (!FFile.Valid()) throw EInOutError(InOutFileNotOpen);
    FReader.reset();
    if (!FFile.Close()) RaiseLastInOutError();
}
