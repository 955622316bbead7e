/*
 * Words the messages of the run-time's exceptions and cuts paths into their parts. The path
 * functions look at the text alone and never ask the file system. They cut at the last "\" or "/",
 * so the results of ExtractFilePath and ExtractFileName join up to the whole path.
 */
#include "platform/sysutils.h"

#include <algorithm>
#include <initializer_list>

std::wstring InOutErrorMessage(int code) {
    switch (code) {
        case 2:
            return L"File not found";
        case 3:
            return L"Invalid filename";
        case 4:
            return L"Too many open files";
        case 5:
            return L"File access denied";
        case 100:
            return L"Read beyond end of file";
        case 101:
            return L"Disk full";
        case 106:
            return L"Invalid numeric input";
        default:
            // Codes without a wording of their own show their number: 103 gives "I/O error 103".
            return L"I/O error " + std::to_wstring(code);
    }
}

namespace {

std::size_t LastSeparator(const std::wstring& Path) {
    return Path.find_last_of(L"\\/");
}

}  // namespace

std::wstring ExtractFilePath(const std::wstring& Path) {
    const std::size_t last = LastSeparator(Path);
    return last == std::wstring::npos ? L"" : Path.substr(0, last + 1);
}

std::wstring ExtractFileDir(const std::wstring& Path) {
    const std::size_t last = LastSeparator(Path);
    if (last == std::wstring::npos) return L"";
    std::wstring folder = Path.substr(0, last);
    // On Windows a bare "C:" means the drive's current folder, not its root, so "C:\a.txt" gives
    // "C:\".
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}

std::wstring ExtractFileName(const std::wstring& Path) {
    return Path.substr(ExtractFilePath(Path).size());
}

std::wstring DeviceNameIn(const std::wstring& Path) {
    std::wstring name = ExtractFileName(Path);
    // npos is the largest size, so min picks whichever mark comes first, or the whole name when
    // there is neither. "nul .txt" becomes "nul ", and the loop below drops the blank.
    name = name.substr(0, std::min(name.find(L'.'), name.find(L':')));
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (name == device) return name;
    // COM1 passes; COM0 and COM10 do not.
    const bool numbered = name.size() == 4 && name[3] >= L'1' && name[3] <= L'9' &&
                          (name.starts_with(L"COM") || name.starts_with(L"LPT"));
    return numbered ? name : L"";
}

std::wstring ExtractFileExt(const std::wstring& Path) {
    const std::size_t last = LastSeparator(Path);
    const std::size_t dot = Path.rfind(L'.');
    // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
    return dot == std::wstring::npos || (last != std::wstring::npos && dot < last)
               ? L""
               : Path.substr(dot);
}

EListError ListIndexError(int Index) {
    return EListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), FErrorCode(code) {}

// The base is initialised before the members, so the message is built from fileName and cause
// before they are moved from.
EInOutError::EInOutError(int code, std::wstring fileName, std::wstring cause)
    : Exception(InOutErrorMessage(code) + L"\r\n\r\n" + fileName +
                (cause.empty() ? L"" : L"\r\n" + cause)),
      FErrorCode(code),
      FFileName(std::move(fileName)),
      FCause(std::move(cause)) {}

// As the run-time words it: the code on the first line, the system's text on the next.
EOSError::EOSError(int code, const std::wstring& systemMessage)
    : Exception(code == 0
                    ? L"A call to an OS function failed"
                    : L"System Error.  Code: " + std::to_wstring(code) + L".\r\n" + systemMessage),
      FErrorCode(code) {}
