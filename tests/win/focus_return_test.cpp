// Where the keyboard focus is after each real dialog and window of the editor closes: in
// the memo, so that typing and the function keys work without a click. The user is a
// second thread that answers each box as it comes up.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "editor_windows.h"
#include "win_test_support.h"

namespace {

// Checks that the memo has the focus again after each box or window closes. The fixture builds the
// main, browser and about windows on the test thread, while TUser polls from a second thread for
// dialog boxes and answers them by message. A box is modal, so the key or click that raises it
// returns only once the box is gone; its answer therefore has to be queued with Expect beforehand.
// ExpectTypingAndF2Work ends each flow by typing into whatever window GetFocus names.
// CurrentFileName, a global of the editor, decides whether that check also saves and reads the
// file back.
std::string ReadBytes(const std::wstring& Name) {
    std::ifstream in(Name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A box of this process with that caption, shown and not yet answered.
struct TFindBox {
    const wchar_t* Caption;
    // The box answered last may still be closing when the next search runs; leaving it out keeps
    // it from taking the answer meant for the next box of the same caption.
    HWND Answered;
    HWND Found = nullptr;
};

// A callback for EnumWindows: TRUE goes on to the next top-level window, FALSE ends the search at
// the first match. #32770 is the window class of the system's dialogs, message boxes included.
BOOL CALLBACK FindBox(HWND Window, LPARAM Param) {
    auto& find = *reinterpret_cast<TFindBox*>(Param);
    // A longer class name is cut to 15 characters, which still cannot equal the six of #32770.
    wchar_t name[16] = {};
    GetClassNameW(Window, name, 16);
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process != GetCurrentProcessId() || std::wstring(name) != L"#32770" ||
        !IsWindowVisible(Window) || Window == find.Answered) {
        return TRUE;
    }
    // An expected caption must be shorter than 64 characters, as a longer one is cut here and
    // would not match.
    wchar_t caption[64] = {};
    GetWindowTextW(Window, caption, 64);
    if (std::wstring(caption) != find.Caption) return TRUE;
    find.Found = Window;
    return FALSE;
}

// The user: answers the boxes queued, in order, each once it is up.
class TUser {
  public:
    using TAnswer = std::function<void(HWND Box)>;
    // Destroying a std::thread that is still joinable ends the process, so the thread is joined
    // first.
    ~TUser() { Stop(); }
    // The first call starts the thread, later ones only append. After Stop the thread is no longer
    // joinable, so the next call starts a new one.
    void Expect(const wchar_t* Caption, TAnswer Answer) {
        std::lock_guard<std::mutex> lock(FMutex);
        FQueue.push_back({Caption, std::move(Answer)});
        if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
    }
    // Every queued box was answered.
    bool Done() {
        std::lock_guard<std::mutex> lock(FMutex);
        // An entry leaves the queue after its answer has run, not when its box is found.
        return FQueue.empty();
    }
    // Does nothing harmful without a thread. Boxes that never came stay in the queue, so Done
    // still reports them; the flag is cleared so that a later Expect can run a new loop.
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
        FStop = false;
    }

  private:
    struct TExpected {
        // Kept as a pointer, not copied: the text has to live until the box is answered.
        const wchar_t* Caption;
        TAnswer Answer;
    };
    void Run() {
        HWND answered = nullptr;
        while (!FStop) {
            // Placed first so that both continue paths wait too and the loop does not spin.
            Sleep(20);
            TExpected next;
            {
                // The lock ends before the search and the answer. An answer may send a message to
                // the test thread, which could not handle it while waiting for this mutex in Done
                // or Expect.
                std::lock_guard<std::mutex> lock(FMutex);
                if (FQueue.empty()) continue;
                next = FQueue.front();
            }
            TFindBox find{next.Caption, answered};
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&find));
            if (!find.Found) continue;
            Sleep(150);  // as a person would: the box has filled in and taken the focus
            next.Answer(find.Found);
            answered = find.Found;
            std::lock_guard<std::mutex> lock(FMutex);
            // Still the entry copied above, since Expect adds at the back and only this loop
            // removes.
            FQueue.pop_front();
        }
    }
    std::mutex FMutex;
    std::deque<TExpected> FQueue;
    std::thread FThread;
    std::atomic<bool> FStop = false;
};

// Posts what a click on the button with this id sends: the id in the low word, and zero,
// BN_CLICKED, in the high word.
TUser::TAnswer Press(int Button) {
    return [Button](HWND Box) { PostMessageW(Box, WM_COMMAND, Button, 0); };
}

TUser::TAnswer CloseBox() {
    return [](HWND Box) { PostMessageW(Box, WM_CLOSE, 0, 0); };
}

TUser::TAnswer SaveAs(std::wstring Path) {
    return [Path = std::move(Path)](HWND Box) {
        HWND edit = FileNameEdit(Box);
        // Sent, not posted, because the pointer to the text must stay valid until the edit has
        // copied it.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Path.c_str()));
        // Posted, so that it passes through the dialog's own message loop, where Enter becomes the
        // default button.
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    };
}

// A window of another thread, as another program's would be: its own focus and queue.
class TOtherProgramWindow {
  public:
    TOtherProgramWindow() {
        // Started in the constructor's body, when all members already have their initial values;
        // the thread writes to three of them.
        FThread = std::thread([this] {
            FWindow = CreateWindowExW(0, L"EDIT", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                      50, 300, 200, nullptr, nullptr, nullptr, nullptr);
            FThreadId = GetCurrentThreadId();
            // Set last: whoever sees it true also sees the window and the thread id written before
            // it.
            FReady = true;
            MSG msg;
            // WM_QUIT gives 0 and an error gives -1; both end the loop.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
            // A window can be destroyed only by the thread that created it, so this is not left to
            // the destructor.
            DestroyWindow(FWindow);
        });
        while (!FReady)
            Sleep(10);
    }
    ~TOtherProgramWindow() {
        PostThreadMessageW(FThreadId, WM_QUIT, 0, 0);
        FThread.join();
    }
    HWND Window() const { return FWindow; }

  private:
    std::thread FThread;
    std::atomic<bool> FReady = false;
    HWND FWindow = nullptr;
    DWORD FThreadId = 0;
};

class FocusComesBack : public testing::Test {
  protected:
    void SetUp() override {
        form = FreshMainWindow();
        browser = std::make_unique<TForm2>(Application);
        Form2 = browser.get();
        about = std::make_unique<TForm3>(Application);
        Form3 = about.get();
        browser->Show();
        // Shown after the browser window so that the main window ends up active with the memo
        // focused, which the first test checks.
        form->Show();
        PumpMessages();
    }
    void TearDown() override {
        // The user goes first, so no box is looked for while the windows are destroyed.
        user.Stop();
        // Unsaved text is what raises the Confirm box, and nobody is left to answer one.
        form->ColorMemo1->SetModified(false);
        about.reset();
        browser.reset();
        form.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }

    HWND Memo() { return form->ColorMemo1->Handle(); }
    // Keys go where the focus is, as the keyboard sends them.
    void TypeWhereTheFocusIs(const std::wstring& Text) {
        // The focus is read anew for each character. With no focus the message goes to the thread
        // instead of a window, and the memo stays one character short.
        for (const wchar_t c : Text)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        PumpMessages();
    }
    void PressWhereTheFocusIs(WORD Key) {
        PostMessageW(GetFocus(), WM_KEYDOWN, Key, 1);
        // Both messages are queued before any is handled, so the release goes to the same window
        // as the press even when the key opens a box.
        PostMessageW(GetFocus(), WM_KEYUP, Key, 0xC0000001);
        PumpMessages();
    }
    // What a user checks: typing lands in the memo, and F2 saves it to its file.
    void ExpectTypingAndF2Work(const std::string& Flow) {
        SCOPED_TRACE(Flow);
        EXPECT_TRUE(user.Done()) << "a box the flow should have shown did not come";
        EXPECT_EQ(GetFocus(), Memo());
        const std::wstring before = form->ColorMemo1->Text();
        TypeWhereTheFocusIs(L"Q");
        EXPECT_EQ(form->ColorMemo1->Text().size(), before.size() + 1) << "the typed key was lost";
        // An untitled document has no file to read back. The Q then stays unsaved, so the memo is
        // left modified for the next step of the flow.
        if (CurrentFileName.empty()) return;
        PressWhereTheFocusIs(VK_F2);
        EXPECT_NE(ReadBytes(CurrentFileName).find('Q'), std::string::npos) << "F2 did not save";
        // When a flow checks the same file again, a Q may be there from the time before; the
        // cleared flag then shows that this F2 saved.
        EXPECT_FALSE(form->ColorMemo1->Modified());
    }
    void TypeIntoMemo(const std::wstring& Text) {
        form->ColorMemo1->SetFocus();
        TypeWhereTheFocusIs(Text);
    }

    TWorkingFolder folder{L"velmora-focus-"};
    TUser user;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> browser;
    std::unique_ptr<TForm3> about;
};

TEST_F(FocusComesBack, AtStartUpTheMemoHasIt) {
    EXPECT_EQ(GetFocus(), Memo());
}

TEST_F(FocusComesBack, AfterSaveAsSavedCancelledAndTheOverwriteQuestion) {
    TypeIntoMemo(L"<P>page</P>");
    user.Expect(L"Save As", SaveAs(folder.In(L"sa1")));
    PressWhereTheFocusIs(VK_F3);
    ASSERT_EQ(CurrentFileName, folder.In(L"sa1.html"));
    ExpectTypingAndF2Work("Save As saved");

    user.Expect(L"Save As", Press(IDCANCEL));
    PressWhereTheFocusIs(VK_F3);
    ExpectTypingAndF2Work("Save As cancelled");

    // The name as typed is new; completed, it names the file saved above.
    user.Expect(L"Save As", SaveAs(folder.In(L"sa1")));
    user.Expect(L"Confirm", Press(IDYES));
    PressWhereTheFocusIs(VK_F3);
    ExpectTypingAndF2Work("the overwrite question answered Yes");
    user.Expect(L"Save As", SaveAs(folder.In(L"sa1")));
    user.Expect(L"Confirm", Press(IDNO));
    PressWhereTheFocusIs(VK_F3);
    ExpectTypingAndF2Work("the overwrite question answered No");
}

TEST_F(FocusComesBack, AfterTheConfirmBoxOfNewAndClose) {
    TypeIntoMemo(L"typed");
    user.Expect(L"Confirm", Press(IDNO));
    PressWhereTheFocusIs(VK_F12);
    ExpectTypingAndF2Work("New answered No");

    // New asks again because the check above left its Q in an untitled page.
    user.Expect(L"Confirm", CloseBox());
    PressWhereTheFocusIs(VK_F12);
    ExpectTypingAndF2Work("New's box closed");

    user.Expect(L"Confirm", Press(IDYES));
    user.Expect(L"Save As", SaveAs(folder.In(L"new1.html")));
    PressWhereTheFocusIs(VK_F12);
    ExpectTypingAndF2Work("New answered Yes, then saved");

    // Close keeps the window only when the save it asked for did not happen.
    ASSERT_TRUE(form->ColorMemo1->Modified());
    // Untitled since New, and modified by the Q of the check above.
    ASSERT_EQ(CurrentFileName, L"");
    user.Expect(L"Confirm", Press(IDYES));
    user.Expect(L"Save As", Press(IDCANCEL));
    form->SpeedButton6Click(form->SpeedButton6.get());
    ASSERT_TRUE(IsWindowVisible(form->Handle()));
    ExpectTypingAndF2Work("Close answered Yes, Save As cancelled");
}

TEST_F(FocusComesBack, AfterTheInformationAndErrorBoxes) {
    user.Expect(L"Information", Press(IDOK));
    form->dxfShapedForm1MouseDown(nullptr, mbRight, ssShift, 10, 10);
    ExpectTypingAndF2Work("the credits box");

    const std::wstring locked = folder.In(L"locked.html");
    std::ofstream(locked.c_str()) << "old";
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    // Set directly, so that F2 goes straight to the read-only file and fails without a Save As.
    CurrentFileName = locked;
    TypeIntoMemo(L"x");
    user.Expect(Application->Title.c_str(), Press(IDOK));
    PressWhereTheFocusIs(VK_F2);
    EXPECT_EQ(ReadBytes(locked), "old");
    // Windows refuses to delete a read-only file, so the attribute must not outlast the test.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    CurrentFileName.clear();
    ExpectTypingAndF2Work("the error box of a failed save");
}

TEST_F(FocusComesBack, AfterTheAboutWindowAndOpeningFromTheBrowser) {
    form->SpeedButton8Click(form->SpeedButton8.get());
    PumpMessages();
    ASSERT_TRUE(IsWindowVisible(about->Handle()));
    SendMessageW(about->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
    PumpMessages();
    ASSERT_FALSE(IsWindowVisible(about->Handle()));
    ExpectTypingAndF2Work("the about window closed");

    std::ofstream(folder.In(L"opened.html").c_str()) << "<HTML>\r\n";
    browser->RzFileListBox1->SetDirectory(folder.Path());
    browser->Show();
    // Takes the focus away from the memo first, so that finding it there later proves it was
    // handed back.
    browser->RzFileListBox1->SetFocus();
    PumpMessages();
    // Searches the whole list from the top; a missing name gives LB_ERR, which is -1.
    const int item =
        static_cast<int>(SendMessageW(browser->RzFileListBox1->Handle(), LB_FINDSTRINGEXACT, -1,
                                      reinterpret_cast<LPARAM>(L"opened.html")));
    ASSERT_GE(item, 0);
    SendMessageW(browser->RzFileListBox1->Handle(), LB_SETCURSEL, item, 0);
    // The Q typed above would otherwise raise a question for which no answer is queued.
    form->ColorMemo1->SetModified(false);
    // LB_SETCURSEL sends no notification to the parent, so the handler is called by hand.
    browser->RzFileListBox1DblClick(nullptr);
    PumpMessages();
    ASSERT_EQ(CurrentFileName, folder.In(L"opened.html"));
    ExpectTypingAndF2Work("a file opened from the browser window");
}

// The about window is shown from the main window and hands the keys back to it, also when
// the browser window lies above the main window in the stacking order (as after a window
// manager raised the main window without the system knowing).
TEST_F(FocusComesBack, AfterTheAboutWindowWithTheBrowserWindowStackedAboveTheMain) {
    // Changes the stacking order alone; without SWP_NOACTIVATE the browser window would also
    // become active and take the focus.
    SetWindowPos(browser->Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(GetFocus(), Memo());
    form->SpeedButton8Click(form->SpeedButton8.get());
    PumpMessages();
    ASSERT_TRUE(IsWindowVisible(about->Handle()));
    SendMessageW(about->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
    PumpMessages();
    ASSERT_FALSE(IsWindowVisible(about->Handle()));
    ExpectTypingAndF2Work("the about window closed, the browser window stacked above");
}

TEST_F(FocusComesBack, AfterAnotherProgramHadIt) {
    TOtherProgramWindow other;
    SetForegroundWindow(other.Window());
    PumpMessages();
    ASSERT_NE(GetForegroundWindow(), form->Handle());
    SetForegroundWindow(form->Handle());
    PumpMessages();
    ExpectTypingAndF2Work("another program's window had the focus");
}

}  // namespace
