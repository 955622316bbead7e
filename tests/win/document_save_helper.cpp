// Saves one document with WriteDocument, or reads one with ReadDocument, and ends: for the
// tests that kill a save half-way or look at the file from the Unix side. A failure prints
// the error's message.
//
//   document_save_helper.exe <path> text <text>
//   document_save_helper.exe <path> large <seed> [<started event> <finished event>]
//   document_save_helper.exe <path> read
//
// "large" saves LargeText(seed); the named events, when given, are set just before the save
// and just after it. "read" prints the number of characters read.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/sysutils.h"
#include "documents/win/document_file.h"
#include "tests/win/large_text.h"

namespace {

void Set(const wchar_t* EventName) {
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName)) {
        SetEvent(event);
        CloseHandle(event);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool read = argc == 3 && std::wstring(argv[2]) == L"read";
    if (argc < 4 && !read) {
        std::fputs(
            "usage: document_save_helper.exe <path> text <text> | large <seed> [events] | read\n",
            stderr);
        return 2;
    }
    const std::wstring path = argv[1];
    const std::wstring kind = argv[2];
    const bool large = kind == L"large";
    const std::wstring text = read    ? L""
                              : large ? LargeText(static_cast<unsigned>(_wtoi(argv[3])))
                                      : argv[3];
    try {
        if (read) {
            std::printf("read %u characters\n",
                        static_cast<unsigned>(ReadDocument(path).Text.size()));
            return 0;
        }
        if (large && argc > 5) Set(argv[4]);
        WriteDocument(path, text, TDocumentEncoding::Utf8);
        if (large && argc > 5) Set(argv[5]);
    } catch (const Exception& error) {
        const std::wstring& message = error.Message();
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()),
                                nullptr, 0, nullptr, nullptr);
        std::string bytes(size, '\0');
        WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()),
                            bytes.data(), size, nullptr, nullptr);
        std::printf("%s\n", bytes.c_str());
        return 1;
    }
    return 0;
}
