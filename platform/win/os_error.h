// Failures of the operating system as the program reports them.
#pragma once

#include <windows.h>

#include <string>

// The system's text for an error code, without its final line break.
std::wstring SysErrorMessage(DWORD Code);

// Raises EOSError for the calling thread's last error.
[[noreturn]] void RaiseLastOSError();

// Raises EInOutError for the calling thread's last error, as a file operation of the
// run-time does ("File not open" when the system gave no code).
[[noreturn]] void RaiseLastInOutError();
