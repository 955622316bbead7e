// Failures of the operating system as the program reports them.
#pragma once

#include <windows.h>

#include <string>

#include "platform/sysutils.h"

// The system's text for an error code, without its final line break.
std::wstring SysErrorMessage(DWORD Code);

// Raises EOSError for the calling thread's last error.
[[noreturn]] void RaiseLastOSError();

// Raises EInOutError for the calling thread's last error, as a file operation of the
// run-time does ("File not open" when the system gave no code).
[[noreturn]] void RaiseLastInOutError();

// The run-time's code for a system error code: a full disk is "Disk full" (101) however
// the system words it, any other code stays as it is.
int InOutErrorCode(DWORD Code);

// Why a file operation failed, in the system's words for the code.
std::wstring InOutErrorCause(DWORD Code);

// EInOutError for a system error code of a file: the run-time's code and message, the
// file's name and the cause; Note, when given, is a line after the cause.
EInOutError InOutErrorOf(DWORD Code, const std::wstring& FileName, const std::wstring& Note = L"");

// The error of a path that names a device instead of a file (Device, as DeviceNameIn gives
// it, or "" when only its handle told): "Invalid name", and a line that says so.
EInOutError DeviceError(const std::wstring& FileName, const std::wstring& Device);

// Raises InOutErrorOf the calling thread's last error.
[[noreturn]] void RaiseLastInOutError(const std::wstring& FileName);
