// The application's error box: one box for a failure that repeats, and the program's
// start reported instead of ending it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "win_test_support.h"

namespace {

// Throws from every paint. Past the cap it paints, so that a build that repaints for
// ever still ends the test.
class TThrowingPaint : public TWinControl {
  public:
    using TWinControl::TWinControl;
    static constexpr int kCap = 50;
    int Throws = 0;

  protected:
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
        // The throw comes before the base class handles the paint. Windows keeps sending WM_PAINT
        // while part of a window is invalid, so whatever ends the repeats has to lie outside this
        // control.
        if (Msg == WM_PAINT && Throws < kCap) {
            ++Throws;
            throw EInOutError(5);
        }
        return TWinControl::WndProc(Msg, W, L);
    }
};

// Answers as a modal box does: it runs its own message loop while it is up, and the
// window it covers has to repaint.
class TModalDialogs : public TRecordingDialogs {
  public:
    void ShowErrorBox(HWND Owner, const std::wstring& Caption, const std::wstring& Text) override {
        // Recorded before the messages are pumped, so a second box opened from inside this one
        // would appear after it in ErrorBoxes.
        TRecordingDialogs::ShowErrorBox(Owner, Caption, Text);
        if (Covered) Covered->Invalidate();
        PumpMessages();
    }
    // Not owned. While it is null the box only pumps messages and forces no repaint.
    TWinControl* Covered = nullptr;
};

const std::vector<std::wstring> kOneBox{L"Velmora HTML: File access denied."};

class ErrorBox : public testing::Test {
  protected:
    // One shown form serves the whole suite, while SetUp makes a new control for each test, so
    // Throws starts at 0 every time.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(200, 100);
        form->Show();
        PumpMessages();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        control = std::make_unique<TThrowingPaint>(form.get());
        control->SetParent(form.get());
        control->SetBounds(0, 0, 200, 100);
    }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TThrowingPaint> control;
};

TEST_F(ErrorBox, APaintThatThrowsIsReportedOnceAndNotRepeated) {
    TRecordingDialogs dialogs;
    control->Invalidate();
    // A repeated paint could arrive in a later round, so one pump would not prove that it stays at
    // a single throw.
    for (int i = 0; i < 3; ++i)
        PumpMessages();
    EXPECT_EQ(dialogs.ErrorBoxes, kOneBox);
    EXPECT_EQ(control->Throws, 1);
}

TEST_F(ErrorBox, FailuresWhileTheBoxIsUpOpenNoSecondBox) {
    TModalDialogs dialogs;
    dialogs.Covered = control.get();
    control->Invalidate();
    PumpMessages();
    EXPECT_EQ(dialogs.ErrorBoxes, kOneBox);
    EXPECT_GT(control->Throws, 1) << "the paint under the box failed again";
}

TEST_F(ErrorBox, EachNewFailureAfterTheBoxIsReported) {
    TRecordingDialogs dialogs;
    control->Invalidate();
    PumpMessages();
    // The same failure with the same text must open a box again: what is held back is a repeat
    // without a new request to paint, not a message already shown.
    control->Invalidate();
    PumpMessages();
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>(2, kOneBox[0]));
}

class TFailingForm : public TForm {
  public:
    // The base form is complete when this throws, so its destructor runs during unwinding, but no
    // TFailingForm ever comes into being.
    explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) { throw EInOutError(2); }
};

struct StartCase {
    const char* what;
    std::function<void()> body;
    int exitCode;
    std::vector<std::wstring> boxes;
};

TEST(ProgramStart, WhatCreatingTheWindowsRaisesIsShownAndEndsTheRunWithAFailure) {
    TFailingForm* failing = nullptr;
    bool ranOn = false;
    const StartCase cases[] = {
        {"a form that cannot be made",
         [&] {
             // The exception leaves the body here, so ranOn stays false and the message loop in
             // Run is not entered. Execute turns it into one box and exit code 1.
             Application->CreateForm(failing);
             ranOn = true;
             Application->Run();
         },
         1,
         {L"Velmora HTML: File not found."}},
        {"a start without errors", [&] { ranOn = true; }, 0, {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordingDialogs dialogs;
        // The bodies share this flag by reference, so it must be cleared before each case.
        ranOn = false;
        EXPECT_EQ(Application->Execute(c.body), c.exitCode);
        EXPECT_EQ(ranOn, c.exitCode == 0);
        EXPECT_EQ(dialogs.ErrorBoxes, c.boxes);
    }
}

}  // namespace
