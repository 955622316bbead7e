// Exceptions of the run-time library: every error the program reports is one of these.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
  public:
    explicit Exception(std::wstring message) : FMessage(std::move(message)) {}
    const std::wstring& Message() const { return FMessage; }
    const char* what() const noexcept override { return "Exception"; }

  private:
    std::wstring FMessage;
};

// The run-time's input/output error; the code is the operating system's error number or
// one of the run-time's own (100 and up).
class EInOutError : public Exception {
  public:
    explicit EInOutError(int code);
    // An error of a file: the run-time's message comes first, then, after an empty line, the
    // file's name and the cause in the system's words, each on a line of its own.
    EInOutError(int code, std::wstring fileName, std::wstring cause);
    int ErrorCode() const { return FErrorCode; }
    const std::wstring& FileName() const { return FFileName; }
    const std::wstring& Cause() const { return FCause; }

  private:
    int FErrorCode;
    std::wstring FFileName;
    std::wstring FCause;
};

// The message the run-time gives an input/output error code.
std::wstring InOutErrorMessage(int code);

// The run-time's own input/output error codes.
constexpr int InOutDiskFull = 101;
constexpr int InOutFileNotOpen = 103;
constexpr int InOutFileNotOpenForInput = 104;
constexpr int InOutFileNotOpenForOutput = 105;

// Parts of a file path, "\" or "/" separating its elements: the folder with its final
// separator ("" when there is none); the folder without it, but for a drive root ("C:\");
// the last element's extension from its last "." on ("" when it has none).
std::wstring ExtractFilePath(const std::wstring& Path);
std::wstring ExtractFileDir(const std::wstring& Path);
std::wstring ExtractFileExt(const std::wstring& Path);
// The last element: the path without its folder.
std::wstring ExtractFileName(const std::wstring& Path);
// The device that the path's last element names as Windows reads it, in capitals ("NUL" for
// "nul.html": the extension, what follows a ":" and the blanks before them do not count),
// or "" for the name of a file. The devices are CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9, CONIN$ and CONOUT$.
std::wstring DeviceNameIn(const std::wstring& Path);

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

class EInvalidCast : public Exception {
  public:
    EInvalidCast() : Exception(L"Invalid class typecast") {}
};

class EListError : public Exception {
  public:
    using Exception::Exception;
};

// "List index out of bounds (Index)", as the run-time's lists raise it.
EListError ListIndexError(int Index);

// A call the program cannot make in the state it is in, such as a control's window
// asked for before the control has a parent.
class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
};

// A failed call of the operating system: its error code and the system's text for it.
class EOSError : public Exception {
  public:
    EOSError(int code, const std::wstring& systemMessage);
    int ErrorCode() const { return FErrorCode; }

  private:
    int FErrorCode;
};

// A file that cannot be opened: "Cannot open file <path>", then, after an empty line, why.
class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::wstring& path, const std::wstring& cause = L"")
        : Exception(L"Cannot open file " + path + (cause.empty() ? L"" : L"\r\n\r\n" + cause)) {}
};

// A resource the program asked for is not in the module.
class EResNotFound : public Exception {
  public:
    explicit EResNotFound(const std::wstring& name)
        : Exception(L"Resource " + name + L" not found") {}
};
