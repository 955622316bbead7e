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
    throw EInOutError(code ? InOutErrorCode(code) : InOutFileNotOpen);
}

void RaiseLastOSError() {
    const DWORD code = GetLastError();
    throw EOSError(static_cast<int>(code), SysErrorMessage(code));
}

int InOutErrorCode(DWORD Code) {
    if (Code == ERROR_DISK_FULL || Code == ERROR_HANDLE_DISK_FULL) return InOutDiskFull;
    return Code ? static_cast<int>(Code) : InOutFileNotOpen;
}

std::wstring InOutErrorCause(DWORD Code) {
    // Wine's words for these ("Sharing violation.") do not say what they mean to a user.
    if (Code == ERROR_SHARING_VIOLATION || Code == ERROR_LOCK_VIOLATION)
        return SysErrorMessage(Code) + L" Another program is using the file.";
    // Both words of a full disk read as one.
    if (Code == ERROR_HANDLE_DISK_FULL) Code = ERROR_DISK_FULL;
    return SysErrorMessage(Code);
}

EInOutError InOutErrorOf(DWORD Code, const std::wstring& FileName, const std::wstring& Note) {
    std::wstring cause = InOutErrorCause(Code);
    if (!Note.empty()) cause += (cause.empty() ? L"" : L"\r\n") + Note;
    return EInOutError(InOutErrorCode(Code), FileName, cause);
}

EInOutError DeviceError(const std::wstring& FileName, const std::wstring& Device) {
    return InOutErrorOf(ERROR_INVALID_NAME, FileName,
                        (Device.empty() ? L"It" : Device) + L" is a device, not a file.");
}

void RaiseLastInOutError(const std::wstring& FileName) {
    throw InOutErrorOf(GetLastError(), FileName);
}
