// Holds a file open as another program can, sharing nothing, until it is told to let go:
// for the tests of saving and opening a file that another process holds.
//
//   file_holder_helper.exe <path> <held event> <release event>
//
// The held event is set once the file is open; the program then waits (a minute at most)
// for the release event. It ends with 1, setting nothing, when the file cannot be opened.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: file_holder_helper.exe <path> <held event> <release event>\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (!held || !release) return 2;
    SetEvent(held);
    WaitForSingleObject(release, 60'000);
    CloseHandle(file);
    return 0;
}
