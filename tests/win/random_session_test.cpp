// A long session on the editor's real windows: user actions drawn from a seeded generator
// (typing, pasting, deleting, Undo, selecting, scrolling, New, Save, Save As, opening from
// the browser window, About), the real boxes and the Save As dialog answered either way by
// a second thread, against a model of what the document and the files on disk must hold.
// VELMORA_RANDOM_SEED and VELMORA_RANDOM_ACTIONS replay or lengthen a session, and
// VELMORA_RANDOM_SECONDS ends it early.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "editor_windows.h"
#include "random_session.h"
#include "win_corpus.h"
#include "win_test_support.h"

namespace {

// Without VELMORA_RANDOM_SEED a run repeats the same session. The generator's sequence is fixed by
// the standard, but how uniform_int_distribution maps it to a range is not, so a seed replays only
// with the same standard library.
constexpr unsigned kDefaultSeed = 20270103;
constexpr int kDefaultActions = 5000;
// The counts are compared with those after this many actions.
constexpr int kSettledAfter = 100;
// Beyond this many characters the session deletes and renews more than it adds.
constexpr std::size_t kLargeText = 120000;
constexpr int kFileTypeCombo = 0x470;  // dlgs.h's cmb1 in the Save As dialog
// Wine's Save As dialog asks whether to replace a file in a box of this title.
constexpr const wchar_t* kReplaceQuestionCaption = L"Error";

// An unset or empty variable gives Default. Text that does not begin with a number gives 0, as
// strtoul answers, and "12x" gives 12.
unsigned EnvNumber(const char* Name, unsigned Default) {
    const char* value = std::getenv(Name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : Default;
}

// Text for the log in plain ASCII, whatever the console's code page. Most counts characters of the
// source, not of the output: a text of 50 characters shows its first 40, escaped where needed,
// then "...(50 chars)".
std::string Narrow(std::wstring_view Text, std::size_t Most = 40) {
    std::string out;
    for (wchar_t c : Text.substr(0, Most)) {
        if (c == L'\r') {
            out += "\\r";
        } else if (c == L'\n') {
            out += "\\n";
        } else if (c == L'\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[12];
            // Six characters and the closing NUL: wchar_t has 16 bits on Windows, so four hex
            // digits always hold it.
            snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        }
    }
    if (Text.size() > Most) out += "...(" + std::to_string(Text.size()) + " chars)";
    return out;
}

// TModel::History keeps these 8 bytes instead of the text, which may run to more than 100,000
// characters and changes with each typed one. Each unit is xored in before the multiplication, so
// the order of the characters counts, and the length is mixed in last.
std::uint64_t HashOf(const std::wstring& Text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (wchar_t c : Text)
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    return hash ^ Text.size();
}

// File names on Windows ignore case, so "Notes.htm" and "notes.htm" must be one key of the model's
// disk. Otherwise a save over a file typed in another case would count as a second file.
struct TCaseless {
    bool operator()(const std::wstring& A, const std::wstring& B) const {
        return lstrcmpiW(A.c_str(), B.c_str()) < 0;
    }
};

// Binary, so that CR LF and a 0x1A byte come through unchanged. A file that cannot be opened reads
// as an empty string, which is why CheckTheFolder looks for the name before it compares the bytes.
std::string ReadBytes(const std::wstring& Path) {
    std::ifstream in(Path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces a file already there. The temporary stream is closed at the end of the statement, so
// the bytes are on disk before the next line reads them, and NUL bytes are written too, since the
// string carries its length.
void WriteBytes(const std::wstring& Path, const std::string& Bytes) {
    std::ofstream(Path.c_str(), std::ios::binary) << Bytes;
}

const char* EncodingName(TDocumentEncoding Encoding) {
    switch (Encoding) {
        case TDocumentEncoding::Ansi:
            return "ANSI";
        case TDocumentEncoding::Utf8:
            return "UTF-8";
        case TDocumentEncoding::Utf8Bom:
            return "UTF-8 with its mark";
        case TDocumentEncoding::Utf16Le:
            return "UTF-16LE";
        case TDocumentEncoding::Utf16Be:
            return "UTF-16BE";
    }
    return "?";
}

enum class TAction { Type, Paste, Delete, Undo, Select, Scroll, New, Save, SaveAs, Open, About };

// What the document, the toolbar and the folder must hold.
struct TModel {
    // The memo's text with its line breaks as CR LF, so that the positions EM_GETSEL gives index
    // it directly.
    std::wstring Text;
    bool Modified = false;
    // The full path, while Disk is keyed by the bare name. Empty until the document is saved or
    // opened, which sends Save through the Save As dialog.
    std::wstring FileName;
    // What the next save writes in. ExpectWrite changes it when the text does not survive this
    // encoding.
    TDocumentEncoding Encoding = kNewDocumentEncoding;
    std::string Buttons = "0000";                         // Save, Save As, Test, Undo: 1 enabled
    std::map<std::wstring, std::string, TCaseless> Disk;  // the folder's files by name
    // Every text since the last one set whole, after each typed character too: where Undo
    // may go back to.
    std::unordered_set<std::uint64_t> History;

    // For a text that replaces the document, as New and Open do. Undo must not reach behind it, so
    // the history starts again with this text alone. Modified, FileName, Encoding and Buttons are
    // left to the caller.
    void SetWhole(std::wstring NewText) {
        Text = std::move(NewText);
        History.clear();
        History.insert(HashOf(Text));
    }
    // Any change of the text, an Undo included: the document then counts as modified and all four
    // buttons are enabled, Undo as well.
    void Edited(std::wstring NewText) {
        Text = std::move(NewText);
        History.insert(HashOf(Text));
        Modified = true;
        Buttons = "1111";
    }
    // A save disables the Undo button but keeps History, because Ctrl+Z may still change the text
    // afterwards. Save As and Test stay as they were: "1111" becomes "1110".
    void Saved() {
        Modified = false;
        Buttons[0] = '1';
        Buttons[3] = '0';
    }
};

// Where a save of the document ends.
enum class TSaveEnd { Saved, Cancelled };

// Each action follows one pattern: draw its details, queue the answers to the boxes it will bring
// up, run the command on the real windows, and bring the model to the state expected.
// CheckTheDocument and CheckTheFolder then compare the two. The answers must be queued before the
// command, because the command returns only once its boxes are closed, and it is the thread of
// TBoxAnswerer that closes them.
class RandomSession : public testing::Test {
  protected:
    void SetUp() override {
        seed = EnvNumber("VELMORA_RANDOM_SEED", kDefaultSeed);
        actions = static_cast<int>(EnvNumber("VELMORA_RANDOM_ACTIONS", kDefaultActions));
        // Before PutFilesInTheFolder, which draws its generated texts from the same generator.
        // Whether the corpus is there changes the number of draws, so a seed replays a session
        // only where that is the same.
        random.seed(seed);
        PutFilesInTheFolder();
        MakeEditorWindows(main, browser);
        about = std::make_unique<TForm3>(Application);
        // The program reaches this window through its global pointer. The fixture owns the object,
        // and TearDown sets the pointer back to null.
        Form3 = about.get();
        // The user picked All Files below the tree once.
        browser->RzFileListBox1->SetMask(L"*.*");
        browser->RzFileListBox1->UpdateFileList();
        PumpMessages();
        // The characters typed later go to whichever window has the focus. The result is not
        // looked at here: RunOneAction checks the focus before an action's keys.
        WaitFor([&] { return GetFocus() == Memo(); });
        // The disk as it really is becomes the model's starting point, whichever branch of
        // PutFilesInTheFolder filled it.
        for (const std::wstring& name : FolderNames())
            model.Disk[name] = ReadBytes(folder.In(name));
        // The starting text is taken from the memo, not checked. The name, the encoding and the
        // buttons keep TModel's defaults, and the first CheckTheDocument holds the program to
        // them.
        model.SetWhole(main->ColorMemo1->Text());
    }
    void TearDown() override {
        // The program asks about saving when the text is modified, and no answer is queued any
        // more at this point.
        main->ColorMemo1->SetModified(false);
        about.reset();
        FreeEditorWindows(main, browser);
        Form3 = nullptr;
    }

    // ---- The folder and the texts pasted ----

    void PutFilesInTheFolder() {
        // The corpus files are copied byte for byte, because their marks, code pages and line
        // breaks are what opening them tests. Their decoded texts are also used for pasting.
        if (CorpusAvailable()) {
            for (const char* name :
                 {"sniffer_UTF-16LE_bom.html", "sniffer_no-indicators_windows-1252.html",
                  "boost-more_getting_started_bom.html", "concept_check_bibliography.htm",
                  "kryonet_ServerDiscoveryHandler_crlf.java", "jlreq_line-composition.html",
                  "knockout_foreachBehaviors_crlf.js", "boost-utility_call_traits_2000_latin1.htm",
                  "leaflet_debug_map_crlf.html"}) {
                const std::wstring wide(name, name + strlen(name));
                const std::string bytes = ReadBytes(CorpusDir() + L"\\" + wide);
                WriteBytes(folder.In(wide), bytes);
                pastes.push_back(ReadBack(bytes).Text);
            }
            // These are pasted but not put in the folder, so they do not appear in the browser's
            // list.
            for (const char* name : {"underscore.js", "gson_JsonWriter.java", "jlreq_index.html",
                                     "ttml2_spec_ttml2.html", "coffee-script_1.9.2_esc.js"}) {
                const std::wstring wide(name, name + strlen(name));
                pastes.push_back(ReadBack(ReadBytes(CorpusDir() + L"\\" + wide)).Text);
            }
        } else {
            // Without the corpus, generated texts take its place, with one file for each encoding,
            // so that the session still meets them all; UTF-16BE comes from big-endian.js below.
            for (int i = 0; i < 6; ++i)
                pastes.push_back(GeneratedText(4000));
            // Limited to letters of the Western code page. In code page 1252 the last letter of
            // "café " is the byte E9 with a space after it, which is not valid UTF-8, so ReadBack
            // takes the file for ANSI.
            WriteBytes(folder.In(L"plain.html"), ToCodePage(CP_ACP, GeneratedText(3000, false)));
            WriteBytes(folder.In(L"utf8.html"), ToCodePage(CP_UTF8, GeneratedText(3000)));
            WriteBytes(folder.In(L"marked.htm"),
                       "\xEF\xBB\xBF" + ToCodePage(CP_UTF8, GeneratedText(3000)));
            WriteBytes(folder.In(L"wide.html"),
                       "\xFF\xFE" + Utf16Bytes(GeneratedText(3000), false));
        }
        // Its line breaks are lone LFs, so the document opened from it holds CR LF, and saving it
        // back writes a longer file than the one opened.
        WriteBytes(folder.In(L"big-endian.js"),
                   "\xFE\xFF" + Utf16Bytes(L"var s = \"\u00E9\u65E5\";\nalert(s);\n", true));
        // The length is given because the constructor would otherwise stop at the NUL: 8 bytes to
        // the first line break, 4 for "two" and the NUL, 11 for the rest. No name that
        // ExpectSaveAs types is this one, so the file stays as it is and opening it is refused
        // each time.
        WriteBytes(folder.In(L"holds-nul.html"), std::string("<P>one\r\ntwo\0three</P>\r\n", 23));
    }

    // Text with tags, tabs, letters beyond ASCII and every kind of line break.
    std::wstring GeneratedText(std::size_t Length, bool BeyondTheCodePage = true) {
        static const wchar_t* const pieces[] = {L"<HTML>",
                                                L"</BODY>",
                                                L"<A HREF=\"x.html\">",
                                                L"</A>",
                                                L"<P>",
                                                L"<td>",
                                                L"\t",
                                                L"caf\u00E9 ",
                                                L"\u00FCber ",
                                                L"\u20AC5 ",
                                                L"word ",
                                                L"function() { }",
                                                L"\r\n",
                                                L"\n",
                                                L"\r",
                                                L"    ",
                                                L"&amp;",
                                                L"\u00DF",
                                                L"\u65E5\u672C\u8A9E",
                                                L"\u0151",
                                                L"\u03A9",
                                                L"\u0627\u0644"};
        // Pieces 0 to 17 exist in code page 1252; the last four, 18 to 21, do not and force a
        // change of encoding when an ANSI document is saved with them.
        const int last = BeyondTheCodePage ? std::size(pieces) - 1 : 17;
        std::wstring text;
        // Pieces are added whole, so the text may run past Length by up to 16 characters, the
        // longest piece having 17. A "\r" piece followed by a "\n" piece makes one CR LF, which
        // WithCrLf must count as a single break.
        while (text.size() < Length)
            text += pieces[Pick(0, last)];
        return text;
    }

    // A piece of one of the pasted texts, cut between characters.
    std::wstring PasteText() {
        if (Chance(25)) return GeneratedText(Pick(1, 300));
        // Pick needs Low to be at most High, so pastes must hold at least one text, and no text in
        // it may be empty.
        const std::wstring& source = pastes[Pick(0, static_cast<int>(pastes.size()) - 1)];
        std::size_t from = Pick(0, static_cast<int>(source.size()) - 1);
        std::size_t length = Chance(10) ? Pick(2000, 12000) : Pick(1, 600);
        // Moves a position that falls on the second half of a surrogate pair back to the first
        // half. A CR LF may still be cut in two: each half is then a line break of its own, and
        // WithCrLf makes it a whole one.
        auto cut = [&](std::size_t& At) {
            while (At > 0 && At < source.size() && source[At] >= 0xDC00 && source[At] <= 0xDFFF)
                --At;
        };
        cut(from);
        std::size_t to = std::min(source.size(), from + length);
        cut(to);
        if (to <= from) to = std::min(source.size(), from + 1);
        std::wstring text = source.substr(from, to - from);
        // Text on the clipboard ends at its first NUL, so a piece with one would arrive shorter
        // than the model expects. A plain "x" is pasted instead.
        if (text.empty() || text.find(L'\0') != std::wstring::npos) return L"x";
        return text;
    }

    // The plain files in the folder, in the order the file system gives them. When the search
    // cannot start the list is empty, and CheckTheFolder then reports the model's first file as
    // missing.
    std::vector<std::wstring> FolderNames() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(folder.In(L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            // This also drops "." and "..", which the pattern "*" finds.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    // ---- Drawing ----

    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); }
    // Chance(25) holds for the draws 1 to 25 of 100. Each call takes a draw, so a call added,
    // removed or moved changes everything that follows it in a seeded session.
    bool Chance(int Percent) { return Pick(1, 100) <= Percent; }

    TAction DrawAction() {
        // Keeps the text from growing without end: past the limit Delete goes from 11 to 30 and
        // New from 4 to 10, while typing and pasting fall to 6 and 2.
        const bool large = model.Text.size() > kLargeText;
        struct TWeight {
            TAction Action;
            int Weight;
        };
        // Relative weights, not percentages: they add up to 91 for a normal text and 93 for a
        // large one, and DrawAction sums them itself, so one can be changed alone.
        const TWeight weights[] = {
            {TAction::Type, large ? 6 : 22},
            {TAction::Paste, large ? 2 : 9},
            {TAction::Delete, large ? 30 : 11},
            {TAction::Undo, 6},
            {TAction::Select, 12},
            {TAction::Scroll, 8},
            {TAction::New, large ? 10 : 4},
            {TAction::Save, 6},
            {TAction::SaveAs, 5},
            {TAction::Open, 6},
            {TAction::About, 2},
        };
        int total = 0;
        for (const TWeight& w : weights)
            total += w.Weight;
        // The draw starts at 1 so that each action gets exactly its weight. With the normal
        // weights, 22 leaves 0 after Type and gives Type; 23 leaves 1, then -8 after Paste, and
        // gives Paste.
        int at = Pick(1, total);
        for (const TWeight& w : weights) {
            at -= w.Weight;
            if (at <= 0) return w.Action;
        }
        // Not reached, since the draw is at most the total; the function must still end in a
        // value.
        return TAction::Type;
    }

    // ---- The user's hands ----

    HWND Memo() const { return main->ColorMemo1->Handle(); }

    // Waits by running the message loop, because focus changes and shown windows come about
    // through this thread's own messages. Returns false once the time is over, and the caller
    // decides whether that is a failure.
    template <typename TCondition>
    bool WaitFor(TCondition Condition, int Milliseconds = 2000) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
        Application->ProcessMessages();
        while (!Condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Sleep(2);
            Application->ProcessMessages();
        }
        return true;
    }

    // Posted, not sent, so that the character passes through the program's message loop as a typed
    // one does. It takes effect at the next ProcessMessages, but the window is the one that has
    // the focus now.
    void Char(wchar_t C) { PostMessageW(GetFocus(), WM_CHAR, C, 1); }

    // Messages sent by hand do not change the keyboard state, so Shift and Ctrl are put into this
    // thread's state first, where GetKeyState finds them. Being sent, the key skips the message
    // loop and no WM_CHAR is made from it; it returns when the command it starts has ended, boxes
    // included.
    void Key(WORD Code, bool Shift = false, bool Control = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = Shift ? 0x80 : 0;
        keys[VK_CONTROL] = Control ? 0x80 : 0;
        SetKeyboardState(keys);
        // Kept in a variable because the key may move the focus, as F4 does by bringing up the
        // browser window; the release must go to the window that got the press.
        HWND focus = GetFocus();
        SendMessageW(focus, WM_KEYDOWN, Code, 1);
        // The two top bits say that the key was down and is now released; the 1 is the repeat
        // count.
        SendMessageW(focus, WM_KEYUP, Code, 0xC0000001);
        // Left down, Shift or Ctrl would change the meaning of the keys that follow.
        keys[VK_SHIFT] = 0;
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    // The mouse messages go to the panel that holds the buttons, at a point 12 pixels inside the
    // one meant. Left and Top are therefore taken as positions in the panel's client area.
    void Click(TSpeedButton& Button) {
        const LPARAM at = MAKELPARAM(Button.Left() + 12, Button.Top() + 12);
        HWND panel = main->Panel2->Handle();
        SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(panel, WM_LBUTTONUP, 0, at);
    }

    // The positions are asked for through pointers because the message's return value has just 16
    // bits for each, and the texts here go beyond 65,535 characters. Start is the lower one,
    // whichever way the selection was made.
    std::pair<int, int> Selection() const {
        DWORD start = 0, end = 0;
        SendMessageW(Memo(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    // Between two characters: not inside a CR LF or a surrogate pair.
    bool Between(std::size_t At) const {
        const std::wstring& t = model.Text;
        // Both ends of the text are allowed, and returning here keeps the next lines from reading
        // outside it.
        if (At == 0 || At >= t.size()) return true;
        if (t[At - 1] == L'\r' && t[At] == L'\n') return false;
        return !(t[At - 1] >= 0xD800 && t[At - 1] <= 0xDBFF && t[At] >= 0xDC00 && t[At] <= 0xDFFF);
    }
    int RandomPlace() {
        int at = Pick(0, static_cast<int>(model.Text.size()));
        // One step back is enough. In "a\r\nb" the draw 2 lies between CR and LF and becomes 1,
        // before the CR.
        while (!Between(at))
            --at;
        return at;
    }
    // A click, or a drag from one place to another, puts the selection there.
    void PutSelection(int From, int To) {
        // From is where the selection is anchored and To is where the caret goes, so From may be
        // the greater one, as in a drag towards the start.
        SendMessageW(Memo(), EM_SETSEL, From, To);
        SendMessageW(Memo(), EM_SCROLLCARET, 0, 0);
    }

    // The user scrolls the list to the name and double clicks it.
    void DoubleClickInTheList(const std::wstring& Name) {
        TRzFileListBox& list = *browser->RzFileListBox1;
        // The -1 searches the whole list, without regard to case. A name not found gives LB_ERR,
        // which is negative.
        const LRESULT item = SendMessageW(list.Handle(), LB_FINDSTRINGEXACT, -1,
                                          reinterpret_cast<LPARAM>(Name.c_str()));
        if (item < 0) {
            Fail("the browser does not list " + Narrow(Name));
            return;
        }
        // The item must be in view first: its rectangle is in the list's client coordinates and
        // would lie outside the window otherwise.
        SendMessageW(list.Handle(), LB_SETTOPINDEX, item, 0);
        RECT rect{};
        SendMessageW(list.Handle(), LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        HWND window = list.Handle();
        // The four messages Windows itself sends for a double click: the second press arrives as
        // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
        SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    // The user clicks the main window when it is not the active one: on the toolbar's
    // panel right of its buttons, through the display as a mouse would.
    void ComeBackToTheMainWindow() {
        if (GetForegroundWindow() == main->Handle() && GetFocus() == Memo()) return;
        POINT at{400, 20};
        ClientToScreen(main->Panel2->Handle(), &at);
        SetCursorPos(at.x, at.y);
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        // This goes through the system's input, which activates the window under the pointer. A
        // button message sent straight to the panel would not by itself bring the window to the
        // front.
        SendInput(2, clicks, sizeof(INPUT));
        WaitFor([&] { return GetFocus() == Memo(); });
    }

    // ---- The user's answers ----

    void ExpectBox(const wchar_t* Caption, std::string What, TBoxAnswerer::TAnswer Answer) {
        // Calls must come in the order the boxes will appear: TBoxAnswerer compares a box with the
        // front of its queue alone, and closes one with another caption as unexpected.
        Note("  expects " + What);
        user.Expect(Caption, std::move(What), std::move(Answer));
    }
    // The button's number is copied into the answer, which runs later on the other thread. Posting
    // lets that thread go on at once instead of waiting for the box's command to finish.
    static TBoxAnswerer::TAnswer Press(int Button) {
        return [Button](HWND Box) { PostMessageW(Box, WM_COMMAND, Button, 0); };
    }
    static TBoxAnswerer::TAnswer CloseIt() {
        return [](HWND Box) { PostMessageW(Box, WM_CLOSE, 0, 0); };
    }
    // The Confirm box's three answers: Yes, No, and its close button.
    TConfirmAnswer ExpectConfirm(const std::string& Question) {
        // One draw decides both the answer given to the box and the answer returned, so the model
        // and the real box cannot part. What closing the box means depends on the caller:
        // NewDocument goes on without saving, OpenFromTheBrowser saves as for Yes, and the replace
        // question counts it as a refusal.
        const int draw = Pick(0, 2);
        const TConfirmAnswer answer = draw == 0   ? TConfirmAnswer::Yes
                                      : draw == 1 ? TConfirmAnswer::No
                                                  : TConfirmAnswer::None;
        ExpectBox(L"Confirm",
                  Question + (draw == 0   ? " -> Yes"
                              : draw == 1 ? " -> No"
                                          : " -> closed"),
                  draw == 0   ? Press(IDYES)
                  : draw == 1 ? Press(IDNO)
                              : CloseIt());
        return answer;
    }

    // The document written to Path: the file's bytes, its encoding, the box telling of a
    // change of encoding.
    void ExpectWrite(const std::wstring& Path) {
        // Saved may add a CR LF after the last line. That goes to the file alone: model.Text stays
        // as it is, since a save does not rewrite the memo.
        const TDocumentBytes written = Saved(model.Text, model.Encoding);
        // For example, an ANSI document into which Japanese letters were pasted is written as
        // UTF-8 with its mark. This box comes last, after those of the Save As dialog, so
        // ExpectWrite must be called after they are queued.
        if (written.Encoding != model.Encoding)
            ExpectBox(L"Information", "the box of the encoding's change", Press(IDOK));
        Note(std::string("  writes ") + EncodingName(written.Encoding) + " " +
             std::to_string(written.Bytes.size()) + " bytes");
        model.Encoding = written.Encoding;
        // Cuts off the folder and the separator to get Disk's key: with the folder C:\T,
        // C:\T\page.html gives page.html. Path must lie directly in the folder.
        model.Disk[Path.substr(folder.Path().size() + 1)] = written.Bytes;
        model.Saved();
    }

    // Any dot counts, so this must be given the bare name and not the path, whose folders may hold
    // dots too.
    static bool HasExtension(const std::wstring& Name) {
        return Name.find(L'.') != std::wstring::npos;
    }
    // The dialog counts its file types from 1: 1 is .html, 4 is .js, and 5, All Files, adds
    // nothing.
    static const wchar_t* ExtensionOf(int FilterIndex) {
        static const wchar_t* const extensions[] = {L".html", L".htm", L".java", L".js", L""};
        return extensions[FilterIndex - 1];
    }

    // The Save As dialog answered: a name from a small set and a file type, or cancelled;
    // the replace questions on the way answered either way.
    TSaveEnd ExpectSaveAs() {
        // Names with and without an extension, so that the program must complete some of them, and
        // few enough that later saves meet files already written. big-endian.js is there from the
        // start.
        static const wchar_t* const names[] = {
            L"page",         L"page.html", L"notes",  L"notes.htm",
            L"Main.java",    L"app.js",    L"readme", L"sniffer_no-indicators_windows-1252.html",
            L"big-endian.js"};
        if (Chance(15)) {
            ExpectBox(L"Save As", "the Save As dialog -> Cancel", Press(IDCANCEL));
            return TSaveEnd::Cancelled;
        }
        const std::wstring name = names[Pick(0, static_cast<int>(std::size(names)) - 1)];
        const int type = Pick(1, 5);
        const std::wstring typed = folder.In(name);
        // The answer is run by the other thread after this function has returned, so the name and
        // the type are captured by value. The full path is typed, which makes the dialog's current
        // folder irrelevant.
        ExpectBox(L"Save As",
                  "the Save As dialog -> " + Narrow(name) + ", type " + std::to_string(type),
                  [typed, type](HWND Box) {
                      HWND types = GetDlgItem(Box, kFileTypeCombo);
                      SendMessageW(types, CB_SETCURSEL, type - 1, 0);
                      // Setting the choice by a message does not tell the dialog of it, so the
                      // notifications a real choice would cause are sent by hand.
                      for (WORD notification : {CBN_SELCHANGE, CBN_SELENDOK})
                          SendMessageW(Box, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, notification),
                                       reinterpret_cast<LPARAM>(types));
                      HWND edit = FileNameEdit(Box);
                      SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
                      // Posted so that the dialog's own message loop takes Return as its default
                      // button. It also leaves this thread free: the replace question may come up
                      // next, and it is this thread that answers it.
                      PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
                  });
        // The dialog's own question about the name as typed; No leaves the dialog up, and
        // the user then cancels it.
        if (model.Disk.count(name)) {
            if (Chance(30)) {
                ExpectBox(kReplaceQuestionCaption,
                          "the dialog's replace question -> No, then Cancel", [](HWND Box) {
                              // The owner is asked for while the box still exists; after the No it
                              // could not be found any more.
                              HWND dialog = GetWindow(Box, GW_OWNER);
                              PostMessageW(Box, WM_COMMAND, IDNO, 0);
                              // Up to 400 times 5 ms, 2 seconds, for the question to go. The
                              // dialog is meant to get its Cancel after it has returned from the
                              // question, not while the question is still up.
                              for (int i = 0; i < 400 && IsWindow(Box); ++i)
                                  Sleep(5);
                              PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                          });
                return TSaveEnd::Cancelled;
            }
            ExpectBox(kReplaceQuestionCaption, "the dialog's replace question -> Yes",
                      Press(IDYES));
        }
        // Counted before the program's own question, because the dialog has returned a name by now
        // whatever the answer to that is.
        ++completedDialogs;
        // "notes" with type 2 becomes notes.htm. The dialog asked about "notes" as typed, so the
        // program has to ask about the completed name itself, and does so just when the two differ
        // and the file exists. ExpectConfirm stands last in the condition because it draws and
        // queues a box, which must not happen when no question comes.
        const std::wstring completed = HasExtension(name) ? typed : typed + ExtensionOf(type);
        if (completed != typed && model.Disk.count(completed.substr(folder.Path().size() + 1)) &&
            ExpectConfirm("the replace question") != TConfirmAnswer::Yes) {
            return TSaveEnd::Cancelled;
        }
        ExpectWrite(completed);
        model.FileName = completed;
        return TSaveEnd::Saved;
    }

    // Save: to its file when the document has one, else through Save As.
    TSaveEnd ExpectSave() {
        // On a cancelled dialog the model is left untouched, so the caller has nothing to take
        // back.
        if (model.FileName.empty()) return ExpectSaveAs();
        ExpectWrite(model.FileName);
        return TSaveEnd::Saved;
    }

    // ---- The actions ----

    void TypeSomething() {
        // Enter arrives as a CR, hence the "\r" without a "\n". The letters at the end lie partly
        // outside code page 1252, so typing alone can make a save change the encoding.
        static const wchar_t typed[] =
            L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789 <>/=\"';"
            L"\t\r\u00E9\u00FC\u20AC\u00DF\u65E5\u0151\u03A9";
        std::wstring text;
        if (Chance(20)) {
            static const wchar_t* const tags[] = {L"<P>",  L"</P>", L"<HTML>",
                                                  L"<BR>", L"</A>", L"<a href"};
            text = tags[Pick(0, 5)];
        } else {
            // In the draw below, std::size also counts the closing NUL, so the last index that may
            // be drawn is its value less 2.
            const int length = Pick(1, 10);
            for (int i = 0; i < length; ++i)
                text += typed[Pick(0, static_cast<int>(std::size(typed)) - 2)];
        }
        // Read before the characters are handled: the first of them replaces the selected range,
        // and the others follow it.
        const auto [from, to] = Selection();
        Note("type \"" + Narrow(text) + "\" over " + std::to_string(from) + ".." +
             std::to_string(to));
        for (wchar_t c : text)
            Char(c);
        Application->ProcessMessages();
        // Each typed character is an edit of its own, which Undo may go back to.
        std::wstring inserted;
        // "ab" typed over 3..5 puts two texts into the history, one with "a" and one with "ab" in
        // place of the range. A CR counts as the two characters the memo makes of it.
        for (wchar_t c : text) {
            inserted += c == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, c);
            model.History.insert(
                HashOf(model.Text.substr(0, from) + inserted + model.Text.substr(to)));
        }
        model.Edited(model.Text.substr(0, from) + inserted + model.Text.substr(to));
    }

    void PasteSomething() {
        const std::wstring text = PasteText();
        const auto [from, to] = Selection();
        Note("paste \"" + Narrow(text) + "\" over " + std::to_string(from) + ".." +
             std::to_string(to));
        // The clipboard must hold the text before Ctrl+V is handled, which happens in the
        // ProcessMessages below.
        PutOnClipboard(main->Handle(), text);
        Char(0x16);  // Ctrl+V
        Application->ProcessMessages();
        // The memo is expected to show each kind of line break as CR LF: pasting "a\nb" adds four
        // characters, not three.
        model.Edited(model.Text.substr(0, from) + WithCrLf(text) + model.Text.substr(to));
    }

    void DeleteSomething() {
        const std::size_t size = model.Text.size();
        if (size == 0) {
            Note("delete: nothing to delete");
            return;
        }
        const int way = Pick(0, 2);
        if (way == 0) {
            int at = RandomPlace();
            // There is nothing to delete before the start of the text, so the caret goes to its
            // end instead.
            if (at == 0) at = static_cast<int>(size);
            // The memo takes a CR LF away as one character, so the model must drop two.
            const bool pair = at >= 2 && model.Text.compare(at - 2, 2, L"\r\n") == 0;
            const bool surrogate = model.Text[at - 1] >= 0xDC00 && model.Text[at - 1] <= 0xDFFF;
            // The model makes no claim about what Backspace does to a surrogate pair, so the
            // action ends without touching the memo.
            if (surrogate) {
                Note("delete: no Backspace after a surrogate");
                return;
            }
            Note("Backspace at " + std::to_string(at));
            PutSelection(at, at);
            Char(VK_BACK);
            Application->ProcessMessages();
            const int gone = pair ? 2 : 1;
            model.Edited(model.Text.substr(0, at - gone) + model.Text.substr(at));
            return;
        }
        int from = RandomPlace();
        int to = RandomPlace();
        // Two random places span a third of the text on average, one place and the start span
        // half. This brings a text that is too large down sooner.
        if (model.Text.size() > kLargeText && Chance(50)) {
            from = 0;
            to = RandomPlace();
        }
        if (from > to) std::swap(from, to);
        // Two equal places would select nothing, so the last character is deleted. If the text of
        // size 10 ends in CR LF, from is 9, inside the pair, and steps back to 8.
        if (from == to) {
            to = static_cast<int>(size);
            from = std::max(0, to - 1);
            while (!Between(from))
                --from;
        }
        Note(std::string(way == 1 ? "Delete" : "Ctrl+X") + " of " + std::to_string(from) + ".." +
             std::to_string(to));
        PutSelection(from, to);
        if (way == 1) {
            Key(VK_DELETE);
        } else {
            Char(0x18);
        }
        Application->ProcessMessages();
        model.Edited(model.Text.substr(0, from) + model.Text.substr(to));
    }

    void UndoSomething() {
        // The button is tried only when the model has it enabled. Ctrl+Z goes to the memo itself
        // and is tried in either state, after a save as well.
        const bool button = model.Buttons[3] == '1' && Chance(50);
        Note(button ? "Undo button" : "Ctrl+Z");
        if (button) {
            Click(*main->SpeedButton7);
        } else {
            Char(0x1A);
        }
        Application->ProcessMessages();
        // How much the control takes back in one step is its own affair, so the model does not
        // predict it. It takes over the memo's text, on condition that the document has held that
        // text since it was last set whole.
        const std::wstring text = main->ColorMemo1->Text();
        if (text == model.Text) {
            // Wine's control can swap a typed text back for the same text it had taken out
            // there before: only the flag and the notice of a change tell of it.
            if (main->ColorMemo1->Modified() && !model.Modified) {
                model.Modified = true;
                model.Buttons = "1111";
            }
            return;
        }
        if (!model.History.count(HashOf(text))) {
            const auto [from, to] = Selection();
            Fail("Undo gave a text the document never had: \"" + Narrow(text, 200) +
                 "\", selecting " + std::to_string(from) + ".." + std::to_string(to) +
                 "; before it the text was \"" + Narrow(model.Text, 200) + "\"");
            return;
        }
        // An Undo is an edit too: it marks the document as modified even when the text is again
        // the one last saved.
        model.Edited(text);
    }

    void SelectSomething() {
        // Of ten draws, one is Ctrl+A, one Ctrl+Home or Ctrl+End, three a click or a drag, and
        // five are runs of movement keys.
        const int way = Pick(0, 9);
        if (way == 0) {
            Note("Ctrl+A");
            Key('A', false, true);
            Application->ProcessMessages();
            if (Selection() != std::pair<int, int>(0, static_cast<int>(model.Text.size())))
                Fail("Ctrl+A did not select the whole text");
            return;
        }
        if (way == 1) {
            const bool end = Chance(50);
            Note(end ? "Ctrl+End" : "Ctrl+Home");
            Key(end ? VK_END : VK_HOME, false, true);
            Application->ProcessMessages();
            const int at = end ? static_cast<int>(model.Text.size()) : 0;
            if (Selection() != std::pair<int, int>(at, at))
                Fail(std::string("the caret is not at the ") + (end ? "end" : "start"));
            return;
        }
        if (way <= 4) {
            const int from = RandomPlace();
            // Half of these are a bare caret, so that later typing inserts as often as it
            // replaces.
            const int to = Chance(50) ? from : RandomPlace();
            Note("select " + std::to_string(from) + ".." + std::to_string(to));
            PutSelection(from, to);
            return;
        }
        static const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                    VK_HOME, VK_END,   VK_PRIOR, VK_NEXT};
        const WORD key = keys[Pick(0, 7)];
        const bool shift = Chance(60);
        const bool control = Chance(25);
        const int times = Pick(1, 6);
        Note("key " + std::to_string(key) + (shift ? " +Shift" : "") + (control ? " +Ctrl" : "") +
             " x" + std::to_string(times));
        for (int i = 0; i < times; ++i)
            Key(key, shift, control);
        Application->ProcessMessages();
        const auto [from, to] = Selection();
        // Where the keys lead depends on the layout of the lines, which the model does not know.
        // What it can demand is that they never stop inside a CR LF or a surrogate pair, as the
        // model cuts its text at these positions.
        if (!Between(from) || !Between(to))
            Fail("the keys left the selection inside a line break: " + std::to_string(from) + ".." +
                 std::to_string(to));
    }

    void ScrollSomewhere() {
        const auto before = Selection();
        const int way = Pick(0, 2);
        if (way == 2) {
            const int delta = Chance(50) ? WHEEL_DELTA : -WHEEL_DELTA;
            Note("wheel " + std::to_string(delta));
            // A wheel message carries screen coordinates, unlike the other mouse messages, hence
            // the window's rectangle on the screen.
            RECT frame{};
            GetWindowRect(Memo(), &frame);
            SendMessageW(Memo(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                         MAKELPARAM(frame.left + 50, frame.top + 50));
        } else {
            const UINT message = way == 0 ? WM_VSCROLL : WM_HSCROLL;
            const int code = Pick(0, 7);  // SB_LINEUP .. SB_BOTTOM, but SB_THUMB*
            // The codes 4 and 5 are the two SB_THUMB ones, which need a position to go with them.
            // They are replaced by the jumps to the start and the end, which thus come up twice as
            // often as the other codes.
            const int used = code == 4 ? SB_TOP : code == 5 ? SB_BOTTOM : code;
            Note(std::string(way == 0 ? "scroll down/up " : "scroll sideways ") +
                 std::to_string(used));
            SendMessageW(Memo(), message, used, 0);
            SendMessageW(Memo(), message, SB_ENDSCROLL, 0);
        }
        Application->ProcessMessages();
        if (Selection() != before) Fail("scrolling moved the selection");
    }

    void NewDocument() {
        const bool button = Chance(50);
        Note(button ? "New button" : "F12");
        if (model.Modified) {
            // The save is expected only after a Yes, since ExpectSave draws, queues boxes and
            // changes the model. No and a closed box both lead on to the new page.
            if (ExpectConfirm("File was modified - Save?") == TConfirmAnswer::Yes &&
                ExpectSave() == TSaveEnd::Cancelled) {
                // The command is still given, with the cancelled boxes queued; the document must
                // come out of it unchanged, so the model is left alone.
                Act([&] { button ? Click(*main->SpeedButton1) : Key(VK_F12); });
                return;
            }
        }
        Act([&] { button ? Click(*main->SpeedButton1) : Key(VK_F12); });
        std::wstring page;
        for (const wchar_t* line : TemplateLines)
            page += std::wstring(line) + L"\r\n";
        // After the expected save, which needs the old text, name and encoding.
        model.SetWhole(page);
        model.FileName.clear();
        model.Encoding = kNewDocumentEncoding;
        model.Modified = false;
        model.Buttons = "0110";
    }

    void SaveDocument() {
        const bool button = Chance(50);
        Note(button ? "Save button" : "F2");
        // With Save disabled neither the button nor F2 may do anything. The command is given all
        // the same, and any box it brought up would be reported as unexpected.
        if (model.Buttons[0] == '1') ExpectSave();
        Act([&] { button ? Click(*main->SpeedButton2) : Key(VK_F2); });
    }

    void SaveDocumentAs() {
        const bool button = Chance(50);
        Note(button ? "Save As button" : "F3");
        // Save As is disabled only in the starting state, before the first edit, New or Open.
        if (model.Buttons[1] == '1') ExpectSaveAs();
        Act([&] { button ? Click(*main->SpeedButton3) : Key(VK_F3); });
    }

    // Returns false when the document stayed and the browser window is still in front.
    bool OpenFromTheBrowser() {
        const bool button = Chance(50);
        Note(button ? "Open button" : "F4");
        button ? Click(*main->SpeedButton5) : Key(VK_F4);
        // A window that does not come to the front fails the session, but the action runs to its
        // end, so that the queue and the windows are not left halfway.
        if (!WaitFor([&] { return GetForegroundWindow() == browser->Handle(); }))
            Fail("the browser window did not come to the front");
        TRzFileListBox& list = *browser->RzFileListBox1;
        std::map<std::wstring, bool, TCaseless> listed;
        for (int i = 0; i < list.Count(); ++i)
            listed[list.Item(i)] = true;
        for (const auto& [name, bytes] : model.Disk)
            if (!listed.count(name)) Fail("the browser does not list " + Narrow(name));
        // Every name of the model was looked for above, so a difference in number means names in
        // the list that the model lacks.
        if (listed.size() != model.Disk.size()) Fail("the browser lists files that are not there");

        auto file = model.Disk.begin();
        // Disk is never empty here: two files are written in either case by PutFilesInTheFolder,
        // and the model removes none.
        std::advance(file, Pick(0, static_cast<int>(model.Disk.size()) - 1));
        const std::wstring name = file->first;
        Note("double click on " + Narrow(name));
        if (model.Modified) {
            const TConfirmAnswer answer = ExpectConfirm("Save Current File?");
            // Closing the box counts as Yes here; No alone opens the file without a save. A
            // cancelled save leaves the old document in place and the browser in front, hence the
            // return of false.
            if (answer != TConfirmAnswer::No && ExpectSave() == TSaveEnd::Cancelled) {
                Act([&] { DoubleClickInTheList(name); });
                return false;
            }
        }
        // Read after the expected save, because that may have written the very file about to be
        // opened; the document must then get the new bytes.
        const TDocumentText opened = Opened(model.Disk[name]);
        // The file is refused and the document stays. A save made on the way still stands, so the
        // model keeps what ExpectWrite put into it.
        if (opened.Text.find(L'\0') != std::wstring::npos) {
            ExpectBox(Application->Title.c_str(), "the error box of a file holding NUL",
                      Press(IDOK));
            Act([&] { DoubleClickInTheList(name); });
            return false;
        }
        Act([&] { DoubleClickInTheList(name); });
        model.SetWhole(opened.Text);
        model.Encoding = opened.Encoding;
        model.FileName = folder.In(name);
        model.Modified = false;
        model.Buttons = "0110";
        return true;
    }

    void ShowAbout() {
        Note("About, then a double click on it");
        Click(*main->SpeedButton8);
        if (!WaitFor([&] { return IsWindowVisible(about->Handle()) != FALSE; })) {
            Fail("the about window did not show");
            return;
        }
        // The window must hide itself at the double click; it is looked at again right after the
        // messages are handled.
        SendMessageW(about->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
        SendMessageW(about->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
        Application->ProcessMessages();
        if (IsWindowVisible(about->Handle())) Fail("the about window stayed");
    }

    // Runs a command that may bring up boxes, which the user answers meanwhile.
    template <typename TCommand>
    void Act(TCommand Command) {
        // Returns when the command has ended with all its boxes. What it posted meanwhile is
        // handled next, before the checks look at the windows.
        Command();
        Application->ProcessMessages();
    }

    // ---- The checks ----

    void Note(std::string What) {
        // The test's loop sets index, so each line names the action it belongs to. The last 14
        // lines are kept for the message of a failure.
        recent.push_back("#" + std::to_string(index) + " " + std::move(What));
        if (recent.size() > 14) recent.pop_front();
    }

    void Fail(const std::string& What) {
        // Only the first failure is reported: after it the model and the program have parted, and
        // what follows would be its consequences. The flag also ends the test's loop.
        if (failed) return;
        failed = true;
        std::ostringstream message;
        // The number of actions to replay is one more than the index, which counts from 0: a
        // failure in action 41 needs 42 actions.
        message << "seed " << seed << ", action " << index << ": " << What
                << "\nreplay: VELMORA_RANDOM_SEED=" << seed
                << " VELMORA_RANDOM_ACTIONS=" << index + 1 << "\nthe last actions:";
        for (const std::string& line : recent)
            message << "\n  " << line;
        ADD_FAILURE() << message.str();
    }

    void CheckTheFolder() {
        std::map<std::wstring, bool, TCaseless> there;
        for (const std::wstring& name : FolderNames())
            there[name] = true;
        for (const auto& [name, bytes] : model.Disk) {
            if (!there.count(name)) {
                Fail("the file " + Narrow(name) + " is missing");
                return;
            }
            const std::string onDisk = ReadBytes(folder.In(name));
            if (onDisk != bytes) {
                std::size_t at = 0;
                // When one content is the beginning of the other, this stops at the length of the
                // shorter one.
                while (at < onDisk.size() && at < bytes.size() && onDisk[at] == bytes[at])
                    ++at;
                Fail("the file " + Narrow(name) + " holds " + std::to_string(onDisk.size()) +
                     " bytes, not the model's " + std::to_string(bytes.size()) +
                     "; they differ from byte " + std::to_string(at));
                return;
            }
        }
        // All the model's names were found by now, so a different number can only mean files the
        // model does not know.
        if (there.size() != model.Disk.size()) {
            std::string extra;
            for (const auto& [name, is] : there)
                if (!model.Disk.count(name)) extra += " " + Narrow(name);
            Fail("the folder holds files the model does not:" + extra);
        }
    }

    std::string WindowName(HWND Window) const {
        if (!Window) return "none";
        if (Window == main->Handle()) return "the main window";
        if (Window == browser->Handle()) return "the browser window";
        if (Window == about->Handle()) return "the about window";
        wchar_t name[64] = {};
        GetClassNameW(Window, name, 64);
        // A child window is named together with its top-level window. The recursion ends there,
        // since a top-level window is its own root.
        HWND top = GetAncestor(Window, GA_ROOT);
        return "a " + Narrow(name) + (top != Window ? " in " + WindowName(top) : "");
    }

    std::string ButtonStates() const {
        std::string states;
        // The order must be that of TModel::Buttons: Save, Save As, Test, Undo.
        for (TSpeedButton* b : {main->SpeedButton2.get(), main->SpeedButton3.get(),
                                main->SpeedButton4.get(), main->SpeedButton7.get()})
            states += b->Enabled() ? '1' : '0';
        return states;
    }

    void CheckTheDocument(bool BackInTheMainWindow) {
        // Taken first, because a box that did not come or was not expected explains the
        // differences further down. It also empties the queue, so that no answer is left over for
        // the next action.
        for (const std::string& problem : user.TakeProblems())
            Fail(problem);
        if (failed) return;
        const std::wstring text = main->ColorMemo1->Text();
        // The position of the first difference is given with the text from there on, as the whole
        // texts would be too long to read.
        if (text != model.Text) {
            std::size_t at = 0;
            while (at < text.size() && at < model.Text.size() && text[at] == model.Text[at])
                ++at;
            Fail("the memo holds " + std::to_string(text.size()) + " characters, the model " +
                 std::to_string(model.Text.size()) + "; from character " + std::to_string(at) +
                 " the memo has \"" + Narrow(std::wstring_view(text).substr(at)) +
                 "\", the model \"" + Narrow(std::wstring_view(model.Text).substr(at)) + "\"");
            return;
        }
        if (main->ColorMemo1->Modified() != model.Modified)
            Fail(std::string("Modified is ") + (model.Modified ? "false" : "true"));
        if (CurrentFileName != model.FileName)
            Fail("the file name is \"" + Narrow(CurrentFileName, 200) + "\", not \"" +
                 Narrow(model.FileName, 200) + "\"");
        if (CurrentEncoding != model.Encoding)
            Fail(std::string("the encoding is ") + EncodingName(CurrentEncoding) + ", not " +
                 EncodingName(model.Encoding));
        if (ButtonStates() != model.Buttons)
            Fail("the buttons Save, Save As, Test and Undo are " + ButtonStates() + ", not " +
                 model.Buttons);
        // The focus may still be on its way when the command returns, so it is given up to 2
        // seconds.
        if (BackInTheMainWindow && !WaitFor([&] { return GetFocus() == Memo(); }))
            Fail("the keyboard focus is not in the memo but in " + WindowName(GetFocus()) +
                 ", the active window is " + WindowName(GetForegroundWindow()));
    }

    void RunOneAction() {
        bool backInTheMainWindow = true;
        bool touchesFiles = false;
        const TAction action = DrawAction();
        // Open is left out: after a refused or cancelled Open the browser window is still in
        // front, and the next Open may start from there.
        if (action != TAction::Open) ComeBackToTheMainWindow();
        if (!failed && action != TAction::Open && GetFocus() != Memo())
            Fail("the keyboard focus is not in the memo once the main window is active");
        switch (action) {
            case TAction::Type:
                TypeSomething();
                break;
            case TAction::Paste:
                PasteSomething();
                break;
            case TAction::Delete:
                DeleteSomething();
                break;
            case TAction::Undo:
                UndoSomething();
                break;
            case TAction::Select:
                SelectSomething();
                break;
            case TAction::Scroll:
                ScrollSomewhere();
                break;
            case TAction::New:
                NewDocument();
                touchesFiles = true;
                break;
            case TAction::Save:
                SaveDocument();
                touchesFiles = true;
                break;
            case TAction::SaveAs:
                SaveDocumentAs();
                touchesFiles = true;
                break;
            case TAction::Open:
                backInTheMainWindow = OpenFromTheBrowser();
                touchesFiles = true;
                break;
            case TAction::About:
                ShowAbout();
                break;
        }
        CheckTheDocument(backInTheMainWindow);
        // Reading every file back takes time, so this is done after the actions that can write one
        // and not after each action.
        if (touchesFiles && !failed) CheckTheFolder();
    }

    // The counts once the session is at rest: the main window active, nothing pending.
    TProcessCounts CountsAtRest() {
        ComeBackToTheMainWindow();
        // Five rounds, because handling one message can post others.
        for (int i = 0; i < 5; ++i) {
            Application->ProcessMessages();
            Sleep(5);
        }
        return CountProcess();
    }

    static std::string Describe(const TProcessCounts& Counts) {
        return "GDI " + std::to_string(Counts.GdiObjects) +
               (Counts.GdiKinds.empty() ? "" : " (" + Counts.GdiKinds + ")") + ", USER " +
               std::to_string(Counts.UserObjects) + ", handles " +
               std::to_string(Counts.KernelHandles) + ", working set " +
               std::to_string(Counts.WorkingSet / 1024) + " KB, private " +
               std::to_string(Counts.PrivateBytes / 1024) + " KB";
    }

    unsigned seed = kDefaultSeed;
    int actions = kDefaultActions;
    // A member rather than a local of the test, since Note and Fail put it into their lines.
    int index = 0;
    bool failed = false;
    // The one source of chance in the session, set from the seed in SetUp. It is used by the
    // test's thread alone; the answers run with values already drawn.
    std::mt19937 random;
    std::deque<std::string> recent;
    std::vector<std::wstring> pastes;
    TModel model;
    // Save As dialogs that returned a name: Wine keeps one handle for each (measured with
    // GetSaveFileNameW alone in a bare program, Wine 8.0).
    int completedDialogs = 0;

    // Members go in the reverse of this order: the windows first, then the answering thread, which
    // is joined, and the folder last. The thread is already running when SetUp makes the windows,
    // so a box coming up there is closed and reported by the first CheckTheDocument.
    TWorkingFolder folder{L"velmora-random-"};
    TBoxAnswerer user;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> browser;
    std::unique_ptr<TForm3> about;
};

TEST_F(RandomSession, EveryActionLeavesTheDocumentFilesAndFocusAsTheModelSays) {
    std::cout << "random session: seed " << seed << ", " << actions << " actions" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    TProcessCounts settled;
    int settledDialogs = 0;
    // A session run by the time: it ends early, at an action's end.
    const unsigned limit = EnvNumber("VELMORA_RANDOM_SECONDS", 0);
    // Ends at the first failure, as the model is no guide to the program after it.
    for (index = 0; index < actions && !failed; ++index) {
        if (limit && std::chrono::steady_clock::now() - start > std::chrono::seconds(limit)) break;
        RunOneAction();
        // By now most windows, fonts and libraries have been used once, so what they take for good
        // is in the count the end is compared with.
        if (index + 1 == kSettledAfter) {
            settled = CountsAtRest();
            settledDialogs = completedDialogs;
        }
        if ((index + 1) % 1000 == 0)
            std::cout << "random session: " << index + 1 << " actions, " << Describe(CountsAtRest())
                      << std::endl;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "random session: " << index << " actions in " << seconds << " s" << std::endl;
    // The growth is judged only over at least 100 actions after the settled count. A shorter
    // session, such as the replay of an early failure, checks the actions but not the counts.
    if (failed || index < kSettledAfter * 2) return;
    // Measured over 5,000 actions of the fixed seed: GDI objects 391 after the first hundred
    // and from 394 to 401 later, the windows 15 throughout, the private bytes 2 MB more in
    // steps as the heap settles around the largest texts (the working set, which also
    // counts the shared pages of fonts and libraries as they are touched, went up and
    // down by as much).
    // The counts are compared on a new page: the fonts made for the scripts of the last
    // document shown go with it (measured: 42 more fonts on a page of many scripts, none
    // left on the new page).
    main->ColorMemo1->SetModified(false);
    // With the modified flag cleared, F12 brings up no question, for which no answer would be
    // queued.
    ComeBackToTheMainWindow();
    Key(VK_F12);
    const TProcessCounts end = CountsAtRest();
    // Dialogs completed before the settled count have their handles in it already: 3 by then and
    // 60 at the end allow 57 more.
    const int wineHandles = completedDialogs - settledDialogs;
    std::cout << "random session: after " << kSettledAfter << ": " << Describe(settled)
              << "\nrandom session: at the end: " << Describe(end) << "; " << wineHandles
              << " Save As dialogs completed since" << std::endl;
    const std::string replay =
        "seed " + std::to_string(seed) + ", " + std::to_string(index) + " actions";
    // The 16 leaves room above the growth of up to 10 measured, from 391 to 401. These are
    // expectations, not assertions, so one run reports every count that grew.
    EXPECT_LE(end.GdiObjects, settled.GdiObjects + 16) << replay;
    EXPECT_LE(end.UserObjects, settled.UserObjects + 2) << replay;
    // One handle for each completed dialog and 8 to spare. Where the dialogs keep none, the
    // allowance is merely wider.
    EXPECT_LE(end.KernelHandles, settled.KernelHandles + wineHandles + 8) << replay;
    // 4 MB, twice the growth measured. The working set is printed but not compared, since it goes
    // up and down with shared pages.
    EXPECT_LE(end.PrivateBytes, settled.PrivateBytes + (4u << 20)) << replay;
}

}  // namespace
