/*
 * Turns Windows error codes into message text or exceptions. Both raising functions read
 * GetLastError first, before another call can overwrite it.
 */
#include "platform/win/os_error.h"

#include "platform/sysutils.h"

std::wstring SysErrorMessage(DWORD Code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system allocated the buffer, so its text is copied before LocalFree; when the lookup
    // fails, the length is 0 and the message empty.
    std::wstring message(text ? text : L"", length);
    if (text) LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return message;
}

void RaiseLastInOutError() {
    const DWORD code = GetLastError();
    throw EInOutError(code ? static_cast<int>(code) : InOutFileNotOpen);
}

void RaiseLastOSError() {
    const DWORD code = GetLastError();
    throw EOSError(static_cast<int>(code), SysErrorMessage(code));
}
