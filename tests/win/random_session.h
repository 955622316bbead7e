// What a random session on the editor's windows needs besides its actions: the user who
// answers the real boxes from a thread of their own, the model's reading and writing of
// document bytes, and the process's counts of objects and memory.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "documents/document_text.h"

// ---- The user at the boxes -------------------------------------------------------------

// Answers the boxes of this process that come up, in the order they were expected. A box
// nobody expected is closed and noted, so that the session goes on and reports it; a box
// left up long after its answer is cancelled, so that the session never hangs.
class TBoxAnswerer {
  public:
    using TAnswer = std::function<void(HWND Box)>;

    TBoxAnswerer() : FThread([this] { Run(); }) {}
    ~TBoxAnswerer() {
        FStop = true;
        FThread.join();
    }
    TBoxAnswerer(const TBoxAnswerer&) = delete;
    TBoxAnswerer& operator=(const TBoxAnswerer&) = delete;

    void Expect(std::wstring Caption, std::string What, TAnswer Answer) {
        std::lock_guard<std::mutex> lock(FMutex);
        FQueue.push_back({std::move(Caption), std::move(What), std::move(Answer)});
    }
    // What went wrong since the last call: boxes that did not come, and boxes that came
    // unexpected or would not go. Clears the queue.
    std::vector<std::string> TakeProblems() {
        std::lock_guard<std::mutex> lock(FMutex);
        std::vector<std::string> problems;
        problems.swap(FProblems);
        for (const TExpected& missing : FQueue)
            problems.push_back("the box " + missing.What + " did not come");
        FQueue.clear();
        return problems;
    }

  private:
    struct TExpected {
        std::wstring Caption;
        std::string What;
        TAnswer Answer;
    };
    struct TSeen {
        HWND Window;
        std::chrono::steady_clock::time_point When;
    };

    static std::wstring TextOf(HWND Window) {
        wchar_t text[512] = {};
        GetWindowTextW(Window, text, 512);
        return text;
    }
    static std::string Narrow(const std::wstring& Text) {
        std::string out;
        for (wchar_t c : Text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    static BOOL CALLBACK AddStaticText(HWND Child, LPARAM Texts) {
        wchar_t name[16] = {};
        GetClassNameW(Child, name, 16);
        if (std::wstring(name) == L"Static" && GetWindowTextLengthW(Child) > 0)
            *reinterpret_cast<std::wstring*>(Texts) += L" [" + TextOf(Child) + L"]";
        return TRUE;
    }
    static std::string Describe(HWND Box) {
        std::wstring texts;
        EnumChildWindows(Box, AddStaticText, reinterpret_cast<LPARAM>(&texts));
        return "\"" + Narrow(TextOf(Box)) + "\"" + Narrow(texts);
    }
    static BOOL CALLBACK AddBox(HWND Window, LPARAM Boxes) {
        wchar_t name[16] = {};
        GetClassNameW(Window, name, 16);
        DWORD process = 0;
        GetWindowThreadProcessId(Window, &process);
        if (process == GetCurrentProcessId() && std::wstring(name) == L"#32770" &&
            IsWindowVisible(Window) && TextOf(Window) != L"Find") {
            reinterpret_cast<std::vector<HWND>*>(Boxes)->push_back(Window);
        }
        return TRUE;
    }

    void Run() {
        std::vector<TSeen> answered;
        while (!FStop) {
            Sleep(5);
            std::vector<HWND> boxes;
            EnumWindows(AddBox, reinterpret_cast<LPARAM>(&boxes));
            const auto now = std::chrono::steady_clock::now();
            answered.erase(std::remove_if(answered.begin(), answered.end(),
                                          [&](const TSeen& seen) {
                                              return std::find(boxes.begin(), boxes.end(),
                                                               seen.Window) == boxes.end();
                                          }),
                           answered.end());
            for (const TSeen& seen : answered) {
                if (now - seen.When > std::chrono::seconds(15)) {
                    Note("the box " + Describe(seen.Window) + " did not take its answer");
                    PostMessageW(seen.Window, WM_COMMAND, IDCANCEL, 0);
                    PostMessageW(seen.Window, WM_CLOSE, 0, 0);
                }
            }
            for (HWND box : boxes) {
                if (std::any_of(answered.begin(), answered.end(),
                                [&](const TSeen& seen) { return seen.Window == box; })) {
                    continue;
                }
                // Let the box finish coming up: it fills in, then takes the focus.
                Sleep(20);
                TExpected next;
                {
                    std::lock_guard<std::mutex> lock(FMutex);
                    if (!FQueue.empty() && FQueue.front().Caption == TextOf(box)) {
                        next = FQueue.front();
                        FQueue.pop_front();
                    }
                }
                answered.push_back({box, std::chrono::steady_clock::now()});
                if (next.Answer) {
                    next.Answer(box);
                } else {
                    Note("an unexpected box " + Describe(box));
                    PostMessageW(box, WM_CLOSE, 0, 0);
                }
                break;
            }
        }
    }
    void Note(std::string Problem) {
        std::lock_guard<std::mutex> lock(FMutex);
        FProblems.push_back(std::move(Problem));
    }

    std::mutex FMutex;
    std::deque<TExpected> FQueue;
    std::vector<std::string> FProblems;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

// ---- Document bytes as the model reads and writes them ---------------------------------
// Written from what a user is promised, not from the program's code: a file reads as the
// encoding its first bytes or its validity say, and a save keeps the document's encoding
// unless the file would then read back as another text, when it is UTF-8 with its mark.

inline std::wstring FromCodePage(UINT CodePage, const std::string& Bytes, DWORD Flags = 0) {
    if (Bytes.empty()) return {};
    const int n = MultiByteToWideChar(CodePage, Flags, Bytes.data(), static_cast<int>(Bytes.size()),
                                      nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CodePage, Flags, Bytes.data(), static_cast<int>(Bytes.size()), text.data(),
                        n);
    return text;
}

inline std::string ToCodePage(UINT CodePage, const std::wstring& Text) {
    if (Text.empty()) return {};
    const int n = WideCharToMultiByte(CodePage, 0, Text.data(), static_cast<int>(Text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CodePage, 0, Text.data(), static_cast<int>(Text.size()), bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

inline bool ValidUtf8(const std::string& Bytes) {
    return Bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Bytes.data(),
                                                static_cast<int>(Bytes.size()), nullptr, 0) > 0;
}

// Every CR LF, lone CR and lone LF as CR LF.
inline std::wstring WithCrLf(const std::wstring& Text) {
    std::wstring out;
    out.reserve(Text.size() + Text.size() / 8);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == L'\r') {
            out += L"\r\n";
            if (i + 1 < Text.size() && Text[i + 1] == L'\n') ++i;
        } else if (Text[i] == L'\n') {
            out += L"\r\n";
        } else {
            out += Text[i];
        }
    }
    return out;
}

inline std::wstring Utf16Of(const std::string& Bytes, bool BigEndian) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < Bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(Bytes[i]);
        const auto b = static_cast<unsigned char>(Bytes[i + 1]);
        text += static_cast<wchar_t>(BigEndian ? a << 8 | b : b << 8 | a);
    }
    return text;
}

inline std::string Utf16Bytes(const std::wstring& Text, bool BigEndian) {
    std::string bytes;
    for (wchar_t c : Text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes += BigEndian ? high : low;
        bytes += BigEndian ? low : high;
    }
    return bytes;
}

// The text a file's bytes read as, without its line breaks made CR LF, and its encoding.
inline TDocumentText ReadBack(const std::string& Bytes) {
    if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return {FromCodePage(CP_UTF8, Bytes.substr(3)), TDocumentEncoding::Utf8Bom};
    if (Bytes.rfind("\xFF\xFE", 0) == 0)
        return {Utf16Of(Bytes.substr(2), false), TDocumentEncoding::Utf16Le};
    if (Bytes.rfind("\xFE\xFF", 0) == 0)
        return {Utf16Of(Bytes.substr(2), true), TDocumentEncoding::Utf16Be};
    if (ValidUtf8(Bytes)) return {FromCodePage(CP_UTF8, Bytes), TDocumentEncoding::Utf8};
    return {FromCodePage(CP_ACP, Bytes), TDocumentEncoding::Ansi};
}

// The memo's text of a file and the encoding kept for its next save.
inline TDocumentText Opened(const std::string& Bytes) {
    TDocumentText read = ReadBack(Bytes);
    read.Text = WithCrLf(read.Text);
    return read;
}

inline std::string BytesIn(const std::wstring& Text, TDocumentEncoding Encoding) {
    switch (Encoding) {
        case TDocumentEncoding::Ansi:
            return ToCodePage(CP_ACP, Text);
        case TDocumentEncoding::Utf8:
            return ToCodePage(CP_UTF8, Text);
        case TDocumentEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + ToCodePage(CP_UTF8, Text);
        case TDocumentEncoding::Utf16Le:
            return "\xFF\xFE" + Utf16Bytes(Text, false);
        case TDocumentEncoding::Utf16Be:
            return "\xFE\xFF" + Utf16Bytes(Text, true);
    }
    return {};
}

// The file a save of the memo's text writes: its lines each ended by CR LF, in the
// document's encoding while the file reads back as the text, else in UTF-8 with its mark.
inline TDocumentBytes Saved(const std::wstring& MemoText, TDocumentEncoding Encoding) {
    std::wstring lines = MemoText;
    if (!lines.empty() && (lines.size() < 2 || lines.compare(lines.size() - 2, 2, L"\r\n") != 0))
        lines += L"\r\n";
    std::string bytes = BytesIn(lines, Encoding);
    if (ReadBack(bytes).Text != lines) {
        Encoding = TDocumentEncoding::Utf8Bom;
        bytes = BytesIn(lines, Encoding);
    }
    return {bytes, Encoding};
}

// ---- The process's objects and memory --------------------------------------------------

// What a leak would grow, counted as Windows does or, where Wine does not, as near to it as
// can be seen from the process.
struct TProcessCounts {
    int GdiObjects = 0;
    std::string GdiKinds;  // under Wine: the count of each type
    int UserObjects = 0;   // under Wine: the process's windows
    int KernelHandles = 0;
    std::size_t WorkingSet = 0;
    std::size_t PrivateBytes = 0;  // PagefileUsage
};

TProcessCounts CountProcess();
