// The real Save As dialog, answered from a second thread: what it returns, what the next
// use starts with, and the shell call.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "win_test_support.h"

namespace {

// The file type combo box of the explorer-style dialog (dlgs.h).
constexpr int kFileTypeCombo = 0x470;

const wchar_t kFilter[] =
    L"HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|Java Files (*.java)|*.java|"
    L"Java Script Files (*.js)|*.js|All Files (*.*)|*.*";

std::wstring TextOf(HWND Window) {
    std::wstring text(GetWindowTextLengthW(Window) + 1, L'\0');
    text.resize(GetWindowTextW(Window, text.data(), static_cast<int>(text.size())));
    return text;
}

// What the dialog showed when it came up.
struct TSeen {
    bool Found = false;
    std::wstring FileName;
    int FileType = -1;  // 0-based
    bool Stuck = false;
};

// Runs Dialog's Execute on this thread while a second one finds the dialog, notes what it
// shows and lets Act answer it.
bool RunDialog(TSaveDialog& Dialog, TSeen& Seen, const std::function<void(HWND)>& Act) {
    std::atomic<bool> done = false;
    std::thread user([&] {
        for (int i = 0; i < 1000 && !done; ++i, Sleep(10)) {
            HWND box = FindWindowW(L"#32770", L"Save As");
            DWORD process = 0;
            if (box) GetWindowThreadProcessId(box, &process);
            if (!box || process != GetCurrentProcessId() || !IsWindowVisible(box)) continue;
            Sleep(200);  // the dialog fills its lists after it shows
            Seen.Found = true;
            Seen.FileName = TextOf(FileNameEdit(box));
            Seen.FileType =
                static_cast<int>(SendDlgItemMessageW(box, kFileTypeCombo, CB_GETCURSEL, 0, 0));
            Act(box);
            // A dialog that did not take the answer is cancelled, so that the test ends.
            for (int j = 0; j < 500 && !done; ++j)
                Sleep(10);
            if (!done) {
                Seen.Stuck = true;
                PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            }
            return;
        }
    });
    const bool chosen = Dialog.Execute(nullptr);
    done = true;
    user.join();
    EXPECT_TRUE(Seen.Found);
    EXPECT_FALSE(Seen.Stuck) << "the dialog did not take the answer";
    return chosen;
}

// Types Name into the file name field and picks the file type Index (1-based).
void Fill(HWND Box, const std::wstring& Name, int Index) {
    HWND types = GetDlgItem(Box, kFileTypeCombo);
    SendMessageW(types, CB_SETCURSEL, Index - 1, 0);
    for (WORD notification : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageW(Box, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, notification),
                     reinterpret_cast<LPARAM>(types));
    SendMessageW(FileNameEdit(Box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Name.c_str()));
}

// Fills in the dialog and presses Enter.
std::function<void(HWND)> Choose(std::wstring Name, int Index) {
    return [Name = std::move(Name), Index](HWND box) {
        Fill(box, Name, Index);
        PostMessageW(FileNameEdit(box), WM_KEYDOWN, VK_RETURN, 1);
    };
}

void Cancel(HWND Box) {
    PostMessageW(Box, WM_COMMAND, IDCANCEL, 0);
}

class SaveDialog : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::filesystem::path(temp) /
                 (L"velmora-save-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
        dialog.SetFilter(kFilter);
        dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
        dialog.SetInitialDir(folder.wstring());
    }
    // The dialog leaves the process in the folder of the file chosen.
    void TearDown() override {
        std::filesystem::current_path(start);
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::path folder;
    TSaveDialog dialog{nullptr};
};

TEST_F(SaveDialog, ReturnsTheChosenNameAndTypeAndStartsWithThemNextTime) {
    TSeen first;
    ASSERT_TRUE(RunDialog(dialog, first, Choose(L"page", 3)));
    EXPECT_EQ(first.FileName, L"");
    EXPECT_EQ(first.FileType, 0);
    // No extension is added: the program completes the name itself.
    EXPECT_EQ(dialog.FileName(), (folder / L"page").wstring());
    EXPECT_EQ(dialog.FilterIndex(), 3);

    TSeen second;
    ASSERT_TRUE(RunDialog(dialog, second, Choose(L"other.js", 4)));
    EXPECT_EQ(second.FileName, L"page");
    EXPECT_EQ(second.FileType, 2);
    EXPECT_EQ(dialog.FileName(), (folder / L"other.js").wstring());
    EXPECT_EQ(dialog.FilterIndex(), 4);
}

TEST_F(SaveDialog, CancelReturnsFalseAndKeepsTheLastChoice) {
    TSeen first;
    ASSERT_TRUE(RunDialog(dialog, first, Choose(L"kept.htm", 2)));
    TSeen cancelled;
    EXPECT_FALSE(RunDialog(dialog, cancelled, [](HWND box) {
        Fill(box, L"dropped", 5);
        Cancel(box);
    }));
    EXPECT_EQ(dialog.FileName(), (folder / L"kept.htm").wstring());
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

// What the Test command tells the user about: a type without a program.
TEST(ShellCall, AJavaFileHasNoProgramToOpenIt) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / L"velmora-shell-Main.java";
    std::ofstream(file) << "class Main {}\n";
    EXPECT_EQ(UserDialogs().ShellExecuteFile(nullptr, file.wstring(), file.parent_path().wstring()),
              SE_ERR_NOASSOC);
    std::filesystem::remove(file);
}

TEST(ShellCall, AMissingFileGivesFileNotFound) {
    EXPECT_EQ(UserDialogs().ShellExecuteFile(nullptr, L"C:\\no such folder\\page.html",
                                             L"C:\\no such folder"),
              SE_ERR_FNF);
}

}  // namespace
