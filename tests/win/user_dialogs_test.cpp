// The real question, information and Save As boxes and the shell call, driven from a
// second thread as a user would answer them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/forms.h"
#include "win_test_support.h"

namespace {

std::wstring TextOf(HWND Window) {
    // GetWindowTextLengthW leaves the terminating null out, so the buffer gets one character more,
    // and the resize to the copied count drops it again. For "&Yes" the buffer holds 5 characters
    // and the result 4.
    std::wstring text(GetWindowTextLengthW(Window) + 1, L'\0');
    text.resize(GetWindowTextW(Window, text.data(), static_cast<int>(text.size())));
    return text;
}

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

BOOL CALLBACK AddChild(HWND Child, LPARAM Children) {
    reinterpret_cast<std::vector<HWND>*>(Children)->push_back(Child);
    return TRUE;
}

// EnumChildWindows also walks children of children, in its own order. The vector's address travels
// through the LPARAM, and AddChild returns TRUE because FALSE would end the walk early.
std::vector<HWND> Children(HWND Window) {
    std::vector<HWND> children;
    EnumChildWindows(Window, AddChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// The icon shown by the box's icon static, if it has one.
HICON IconOf(HWND Box) {
    // A static's kind is a value in the low style bits, not a flag, so the bits are masked and
    // compared whole.
    for (HWND child : Children(Box))
        if (ClassOf(child) == L"Static" &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    return nullptr;
}

// The window that has the keyboard focus in the thread of Box.
HWND FocusIn(HWND Box) {
    // GetFocus would answer only for the calling thread, and the box belongs to another one, so
    // the focus is read from that thread's GUI state. The call fails unless cbSize is set first.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(Box, nullptr), &info);
    return info.hwndFocus ? info.hwndFocus : Box;
}

// The keys are posted, not sent, so that they pass through the box's own message loop, where the
// dialog handling turns Enter and Escape into button presses. A sent message would go straight to
// the window procedure. The top two bits of 0xC0000001 mark a key that was down and is now
// released.
void PressKey(HWND Box, WPARAM Key) {
    PostMessageW(FocusIn(Box), WM_KEYDOWN, Key, 1);
    PostMessageW(FocusIn(Box), WM_KEYUP, Key, 0xC0000001);
}

// Waits on a thread of its own for this process's dialog box titled Title and, once it is
// up, acts on it as the user would. The test's thread meanwhile runs the box.
class TBoxUser {
  public:
    TBoxUser(const wchar_t* Title, std::function<void(HWND)> Act)
        : FThread([this, Title, Act = std::move(Act)] {
              // A thousand tries 10 ms apart give the box at least ten seconds to appear. After
              // that the thread ends with Found still false.
              for (int i = 0; i < 1000; ++i) {
                  HWND box = FindWindowW(L"#32770", Title);
                  DWORD process = 0;
                  if (box) GetWindowThreadProcessId(box, &process);
                  // Class and title can match a box of another program, and a box can be found
                  // before it is shown, so the process and the visibility are checked too.
                  if (box && process == GetCurrentProcessId() && IsWindowVisible(box)) {
                      Sleep(50);  // let the box finish its start-up
                      Act(box);
                      Found = true;
                      return;
                  }
                  Sleep(10);
              }
          }) {}
    // Waits until Act has returned, so what Act captured by reference must outlive this object,
    // and can be read without a race once it is gone.
    ~TBoxUser() { FThread.join(); }
    std::atomic<bool> Found = false;

  private:
    // Must stay declared after Found: members are initialised in order of declaration, and the
    // thread may set Found as soon as it starts.
    std::thread FThread;
};

struct TSeenBox {
    std::wstring Caption;
    std::vector<std::wstring> Texts;    // the statics' texts
    std::vector<std::wstring> Buttons;  // in the order of the box's children
    std::wstring Focused;
    bool DefaultIsFocused = false;
    bool HasSystemMenu = false;
    HICON Icon = nullptr;
    RECT Frame{};
};

TSeenBox See(HWND Box) {
    TSeenBox seen;
    seen.Caption = TextOf(Box);
    for (HWND child : Children(Box)) {
        if (ClassOf(child) == L"Button") seen.Buttons.push_back(TextOf(child));
        // The static that holds the icon has no text of its own and would otherwise add an empty
        // entry.
        if (ClassOf(child) == L"Static" && !TextOf(child).empty())
            seen.Texts.push_back(TextOf(child));
    }
    HWND focus = FocusIn(Box);
    seen.Focused = TextOf(focus);
    // The button type is a number in the low style bits, so it is compared under its mask instead
    // of being tested as a flag.
    seen.DefaultIsFocused = (GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    seen.HasSystemMenu = GetWindowLongW(Box, GWL_STYLE) & WS_SYSMENU;
    seen.Icon = IconOf(Box);
    GetWindowRect(Box, &seen.Frame);
    return seen;
}

class ConfirmBox : public testing::Test {
  protected:
    // Shows the real box with Text and answers it with Answer, seeing it first.
    TConfirmAnswer Ask(const std::wstring& Text, const std::function<void(HWND)>& Answer,
                       HWND Owner = nullptr) {
        // Lives outside the inner block, whose end joins the user's thread. By the time the answer
        // is returned, seen is completely written.
        TConfirmAnswer answer;
        {
            TBoxUser user(L"Confirm", [&](HWND box) {
                seen = See(box);
                Answer(box);
            });
            // Blocks this thread in the box's message loop until the lambda above, on the other
            // thread, answers it.
            answer = UserDialogs().Confirm(Owner, Text);
            EXPECT_TRUE(user.Found);
        }
        return answer;
    }
    // Holds the latest box only, as each Ask overwrites it.
    TSeenBox seen;
};

TEST_F(ConfirmBox, ShowsTheQuestionWithYesAsTheFocusedDefaultAndNo) {
    Ask(L"Save changes to C:\\page.html?", [](HWND box) { PressKey(box, VK_ESCAPE); });
    EXPECT_EQ(seen.Caption, L"Confirm");
    EXPECT_EQ(seen.Texts, std::vector<std::wstring>{L"Save changes to C:\\page.html?"});
    EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
    EXPECT_EQ(seen.Focused, L"&Yes");
    EXPECT_TRUE(seen.DefaultIsFocused);
    EXPECT_TRUE(seen.HasSystemMenu);
    // System icons are shared, so loading the same one again gives the same handle and the handles
    // can be compared.
    EXPECT_EQ(seen.Icon, LoadIconW(nullptr, IDI_QUESTION));
}

TEST_F(ConfirmBox, EnterAnswersYesEscapeNoAndTheCloseButtonNothing) {
    struct TCase {
        const char* Name;
        std::function<void(HWND)> Act;
        TConfirmAnswer Expected;
    };
    // Escape counts as pressing No, while both ways of closing the box give None, so a caller can
    // tell a refusal from no answer.
    const TCase cases[] = {
        {"Enter", [](HWND box) { PressKey(box, VK_RETURN); }, TConfirmAnswer::Yes},
        {"Escape", [](HWND box) { PressKey(box, VK_ESCAPE); }, TConfirmAnswer::No},
        {"close button", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
         TConfirmAnswer::None},
        {"WM_CLOSE", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }, TConfirmAnswer::None},
        {"No clicked", [](HWND box) { PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0); },
         TConfirmAnswer::No},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ask(L"Proceed?", c.Act), c.Expected) << c.Name;
}

TEST_F(ConfirmBox, IsSizedToItsTextAndCentredOnItsOwner) {
    TForm owner(Application);
    owner.SetBounds(100, 120, 700, 500);
    owner.Show();
    PumpMessages();
    RECT ownerFrame{};
    GetWindowRect(owner.Handle(), &ownerFrame);

    Ask(
        L"Short?", [](HWND box) { PressKey(box, VK_ESCAPE); }, owner.Handle());
    // Copied now, because the next Ask replaces seen.
    const RECT shortBox = seen.Frame;
    const std::wstring longText(60, L'W');
    Ask(
        longText + L"\r\n" + longText + L"?", [](HWND box) { PressKey(box, VK_ESCAPE); },
        owner.Handle());
    const RECT longBox = seen.Frame;

    EXPECT_GT(longBox.right - longBox.left, shortBox.right - shortBox.left + 200);
    EXPECT_GT(longBox.bottom - longBox.top, shortBox.bottom - shortBox.top);
    for (const RECT& box : {shortBox, longBox}) {
        // The sum of two opposite edges is twice the centre, so a tolerance of 2 allows one pixel.
        // An owner from 100 to 800 gives 900, and a box from 301 to 601 gives 902, which still
        // passes.
        EXPECT_NEAR(box.left + box.right, ownerFrame.left + ownerFrame.right, 2);
        EXPECT_NEAR(box.top + box.bottom, ownerFrame.top + ownerFrame.bottom, 2);
    }
}

TEST(InformationBox, ShowsTheTextWithItsIconAndClosesWithEnter) {
    // Declared before the block so that it outlives the user's thread, which fills it. The checks
    // come after the block, when that thread has been joined.
    TSeenBox seen;
    {
        TBoxUser user(L"Information", [&](HWND box) {
            seen = See(box);
            PressKey(box, VK_RETURN);
        });
        UserDialogs().Inform(nullptr, L"The file was saved.");
        EXPECT_TRUE(user.Found);
    }
    EXPECT_EQ(seen.Texts, std::vector<std::wstring>{L"The file was saved."});
    EXPECT_EQ(seen.Buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(seen.Icon, LoadIconW(nullptr, IDI_INFORMATION));
}

}  // namespace
