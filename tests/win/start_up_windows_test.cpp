// The program's start as the user sees it: the main window in front and active with the
// memo focused, the browser window behind it showing the working folder, and the browser
// window never activated on the way.
#include <gtest/gtest.h>

#include <memory>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/win/application.h"
#include "win_test_support.h"

namespace {

// Whether Lower comes after Upper in the z-order of the top-level windows.
bool IsBehind(HWND Lower, HWND Upper) {
    for (HWND at = GetWindow(Upper, GW_HWNDNEXT); at; at = GetWindow(at, GW_HWNDNEXT)) {
        if (at == Lower) return true;
    }
    return false;
}

// An application object of the test's own, so that its forms are made as the program makes
// them (the first one the main form) and go with it; the tests' own comes back after.
class StartUpWindows : public testing::Test {
  protected:
    void SetUp() override { application = std::make_unique<TApplication>(); }
    void TearDown() override {
        application.reset();
        Application = outer;
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }

    // The program's start: the windows made, then the loop, which shows the main window
    // first; it ends at once here.
    void StartAsTheProgramDoes() {
        CreateEditorWindows();
        PostQuitMessage(0);
        Application->Run();
        PumpMessages();
    }

    TWorkingFolder folder{L"velmora-start-up-"};
    TRecordingDialogs dialogs;
    TApplication* const outer = Application;
    std::unique_ptr<TApplication> application;
};

TEST_F(StartUpWindows, TheMainWindowComesUpInFrontWithTheBrowserWindowBehindIt) {
    StartAsTheProgramDoes();
    const HWND main = Form1->Handle();
    const HWND browser = Form2->Handle();
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), Form1->ColorMemo1->Handle());
    EXPECT_TRUE(IsWindowVisible(browser));
    EXPECT_TRUE(IsBehind(browser, main));
    EXPECT_FALSE(IsWindowVisible(Form3->Handle())) << "the about window waits for About";
    EXPECT_EQ(Form2->ActiveControl(), nullptr) << "the browser window was activated on the way";

    // What the user finds on bringing the browser window forward.
    EXPECT_EQ(Form2->RzDirectoryTree1->Directory(), folder.Path());
    EXPECT_EQ(Form2->RzFileListBox1->Directory(), folder.Path());
    EXPECT_EQ(Form2->ComboBox1->Items().Count(), 5);
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

// Once the main window is up, a form that is shown comes to the front and is active, be it
// hidden (the about window) or behind another (the browser window, by Open).
TEST_F(StartUpWindows, AFormShownLaterComesToTheFrontActive) {
    StartAsTheProgramDoes();
    const HWND main = Form1->Handle();
    for (TForm* form : {static_cast<TForm*>(Form3), static_cast<TForm*>(Form2)}) {
        SCOPED_TRACE(form->Name);
        form->Show();
        PumpMessages();
        EXPECT_TRUE(IsWindowVisible(form->Handle()));
        EXPECT_EQ(GetForegroundWindow(), form->Handle());
        EXPECT_TRUE(IsBehind(main, form->Handle()));
        Form1->Show();
        PumpMessages();
        EXPECT_EQ(GetForegroundWindow(), main);
        EXPECT_EQ(GetFocus(), Form1->ColorMemo1->Handle());
    }
    EXPECT_EQ(Form2->ActiveControl(), Form2->RzDirectoryTree1.get());
}

}  // namespace
