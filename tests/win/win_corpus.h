// The project's corpus of real documents, read by the Windows tests through Wine's view of
// the Linux file system. It lives beside the repository, in ../shared/corpus; a plain
// clone has none, and the tests that read it skip themselves then.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

inline std::wstring CorpusDir() {
    std::wstring dir = L"Z:" VELMORA_SOURCE_DIR_W L"/../shared/corpus";
    for (wchar_t& c : dir)
        if (c == L'/') c = L'\\';
    return dir;
}

inline bool CorpusAvailable() {
    const DWORD attributes = GetFileAttributesW(CorpusDir().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A corpus document's bytes as they are stored.
inline std::string CorpusBytes(const char* Name) {
    const std::wstring path = CorpusDir() + L"\\" + std::wstring(Name, Name + strlen(Name));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// A UTF-8 corpus document as the memo holds it: its lines broken by CR LF.
inline std::wstring CorpusText(const char* Name) {
    std::string bytes = CorpusBytes(Name);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    std::wstring text;
    text.reserve(wide.size() + wide.size() / 16);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) text += L'\r';
        text += wide[i];
    }
    return text;
}

// The longest line of a text broken by CR LF.
struct TLongestLine {
    std::size_t Start = 0;
    std::size_t Length = 0;  // without the line break
    std::size_t Number = 0;  // counted from 0
};

inline TLongestLine LongestLine(std::wstring_view Text) {
    TLongestLine longest;
    std::size_t number = 0;
    for (std::size_t at = 0; at < Text.size(); ++number) {
        std::size_t next = Text.find(L"\r\n", at);
        if (next == std::wstring_view::npos) next = Text.size();
        if (next - at > longest.Length) longest = {at, next - at, number};
        at = next + 2;
    }
    return longest;
}

#define SKIP_WITHOUT_CORPUS()                                                     \
    do {                                                                          \
        if (!CorpusAvailable())                                                   \
            GTEST_SKIP() << "no corpus beside the repository (../shared/corpus)"; \
    } while (false)
