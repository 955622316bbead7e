// Controls without a window on a real form: painted by the form back to front, each in
// its bounds, and given the mouse when it is over them or held by them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/forms.h"
#include "platform/win/graphic_control.h"
#include "platform/win/panel.h"
#include "win_test_support.h"

namespace {

// The same colours as clSilver, clRed, clBlue and clGreen, which the form and the blocks are
// given, but as COLORREF for comparing with pixels read from the window.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// One log for the form and all blocks, so the order of events between them can be checked as well.
// Tests clear it after their set-up, which may itself cause mouse moves.
std::vector<std::string> gEvents;

// The letters come in a fixed order, so left and right held together give "LR"; modifiers without
// a letter leave no trace in the log.
std::string ShiftText(TShiftState Shift) {
    std::string text;
    if (Shift & ssLeft) text += "L";
    if (Shift & ssRight) text += "R";
    if (Shift & ssDouble) text += "D";
    return text;
}

// Fills its canvas, and far beyond, in its colour; logs what the mouse does to it.
class TBlock : public TGraphicControl {
  public:
    TBlock(TWinControl* AParent, const char* AName, TRect Bounds, TColor Fill)
        : TGraphicControl(AParent), FName(AName), FFill(Fill) {
        // Bounds holds edges, in the parent's coordinates: {60, 40, 160, 120} becomes a block of
        // 100 by 80 at 60,40.
        SetParent(AParent);
        SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        // The handlers capture this local string by value and so don't depend on the block itself.
        const std::string name = FName;
        // The button's value picks its letter, 0 for left, 1 for right, 2 for middle. X and Y
        // count from the block's own corner: 70,50 on the form is 10,10 in a block at 60,40.
        OnMouseDown = [name](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
            gEvents.push_back(name + " down " + "LRM"[Button] + " " + ShiftText(Shift) + " " +
                              std::to_string(X) + "," + std::to_string(Y));
        };
        OnMouseUp = [name](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
            gEvents.push_back(name + " up " + "LRM"[Button] + " " + std::to_string(X) + "," +
                              std::to_string(Y));
        };
        OnMouseMove = [name](TObject*, TShiftState, int X, int Y) {
            gEvents.push_back(name + " move " + std::to_string(X) + "," + std::to_string(Y));
        };
        OnClick = [name](TObject*) { gEvents.push_back(name + " click"); };
        OnDblClick = [name](TObject*) { gEvents.push_back(name + " dblclick"); };
    }
    int Paints = 0;
    // Whether the canvas had a device context during the latest paint; after the paint it is
    // expected to have none.
    bool HadDC = false;

  protected:
    void Paint() override {
        ++Paints;
        // Read before anything is drawn, so it tells what the form handed over and not what
        // drawing may have created.
        HadDC = Canvas().HandleAllocated();
        Canvas().Brush().SetColor(FFill);
        // Reaches 100 pixels past each edge, so only clipping by the form keeps the block inside
        // its bounds, and a lack of it shows in the pixel checks.
        Canvas().FillRect(TRect{-100, -100, Width() + 100, Height() + 100});
    }

  private:
    std::string FName;
    TColor FFill;
};

class GraphicControls : public testing::Test {
  protected:
    // One shown form for the suite: hiding a shown window under Wine without a window
    // manager waits two seconds.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetBorderStyle(bsSingle);
        form->SetColor(clSilver);
        form->SetClientSize(300, 200);
        // Only presses and moves that no block takes end up here. The form has no handler for
        // releases, so those leave no entry when they reach the form itself.
        form->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int X, int Y) {
            gEvents.push_back("form down " + std::to_string(X) + "," + std::to_string(Y));
        };
        form->OnMouseMove = [](TObject*, TShiftState, int X, int Y) {
            gEvents.push_back("form move " + std::to_string(X) + "," + std::to_string(Y));
        };
        form->Show();
        PumpMessages();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        // A is created first and lies behind B. They overlap from 60,40 to 110,90, where B's
        // colour must show.
        a = std::make_unique<TBlock>(form.get(), "A", TRect{10, 10, 110, 90}, clRed);
        b = std::make_unique<TBlock>(form.get(), "B", TRect{60, 40, 160, 120}, clBlue);
        PumpMessages();
        gEvents.clear();
    }
    void TearDown() override {
        // The form outlives the test, so a press left unreleased by a failed assertion must not
        // keep the mouse for the next test. Resetting a block that the test has already destroyed
        // does nothing.
        ReleaseCapture();
        b.reset();
        a.reset();
        PumpMessages();
    }

    // Blocks have no window, so all mouse messages go to the form, in its client coordinates.
    // SendMessageW returns once the message is handled, so the log can be checked right after.
    static void Send(UINT Msg, WPARAM Keys, int X, int Y) {
        SendMessageW(form->Handle(), Msg, Keys, MAKELPARAM(X, Y));
    }

    // Every pixel of the form's client area is the colour Expected gives it.
    static void ExpectPixels(const std::function<COLORREF(int X, int Y)>& Expected) {
        const TWindowPixels pixels(form->Handle());
        int wrong = 0;
        // Pixels are numbered row by row: with a width of 300, number 605 is x 5, y 2. All wrong
        // ones are counted but only the first three are reported.
        for (std::size_t i = 0; i < pixels.Size(); ++i) {
            const int x = static_cast<int>(i) % pixels.Width();
            const int y = static_cast<int>(i) / pixels.Width();
            if (pixels.At(i) != Expected(x, y) && ++wrong <= 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixels.At(i)
                              << ", not " << Expected(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // The right and bottom edges lie outside. A null or hidden control contains no point, so the
    // same expectation still works after a block is hidden or destroyed.
    static bool In(int X, int Y, const TControl* Control) {
        return Control && Control->Visible() && X >= Control->Left() && Y >= Control->Top() &&
               X < Control->Left() + Control->Width() && Y < Control->Top() + Control->Height();
    }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TBlock> a, b;
};

TEST_F(GraphicControls, AreDrawnBackToFrontEachInItsBounds) {
    // Looks at the blocks anew for each pixel, so this one function stays right through the
    // changes below. B is asked first because it is in front.
    const auto expected = [this](int X, int Y) {
        return In(X, Y, b.get()) ? kBlue : In(X, Y, a.get()) ? kRed : kFace;
    };
    ExpectPixels(expected);
    EXPECT_GT(a->Paints, 0);
    EXPECT_TRUE(a->HadDC);
    EXPECT_FALSE(a->Canvas().HandleAllocated()) << "the DC is lent for the paint only";

    // Hiding B must bring back the part of A beneath it, not just the form's face.
    b->SetVisible(false);
    PumpMessages();
    ExpectPixels(expected);

    b->SetVisible(true);
    // A now covers 150,100 to 270,160 and still meets B in a strip 10 wide and 20 high, where B
    // must stay in front; A's old place must be painted over.
    a->SetBounds(150, 100, 120, 60);
    PumpMessages();
    ExpectPixels(expected);

    b.reset();
    PumpMessages();
    ExpectPixels(expected);
}

TEST_F(GraphicControls, OnAPanelAreDrawnOverItsFace) {
    TPanel panel(form.get());
    panel.SetParent(form.get());
    panel.SetBounds(180, 10, 100, 100);
    // Its bounds count from the panel's corner. It is declared after the panel and so is destroyed
    // before it.
    TBlock c(&panel, "C", TRect{20, 20, 50, 50}, clGreen);
    PumpMessages();
    const TWindowPixels pixels(panel.Handle());
    EXPECT_EQ(pixels.Count(kGreen), 30 * 30);
    // The whole panel and this square both hold 900 green pixels, so none lies outside the square
    // although the block paints far beyond it.
    const TWindowPixels inside(panel.Handle(), RECT{20, 20, 50, 50});
    EXPECT_EQ(inside.Count(kGreen), 30 * 30);
}

TEST_F(GraphicControls, APressGoesToTheTopmostControlUnderThePointerWhichKeepsTheMouse) {
    // Both blocks are created after A and B, so they lie in front and cover the entire form; a
    // press must pass through them all the same.
    TBlock hidden(form.get(), "hidden", TRect{0, 0, 300, 200}, clGreen);
    hidden.SetVisible(false);
    TBlock disabled(form.get(), "disabled", TRect{0, 0, 300, 200}, clGreen);
    disabled.SetEnabled(false);
    gEvents.clear();

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    // Windows can give the capture only to a window, so the form holds it and MouseCapture tells
    // which block it is for.
    EXPECT_EQ(GetCapture(), form->Handle());
    EXPECT_TRUE(b->MouseCapture());
    // Far outside B, but B holds the mouse and gets the point in its own coordinates: 5 - 60 and 5
    // - 40 give -55,-35.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 5, 5);
    Send(WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(b->MouseCapture());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    // Not where the press was, but still inside A, so it counts as a click; the click is logged
    // before the release.
    Send(WM_LBUTTONUP, 0, 25, 30);
    // No block holds the mouse now, so the move goes to the block under the pointer, which is B.
    Send(WM_MOUSEMOVE, 0, 100, 100);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 250, 150);
    EXPECT_NE(GetCapture(), form->Handle()) << "the form's own press takes no capture";
    Send(WM_LBUTTONUP, 0, 250, 150);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "B down L L 10,10",
                           "B move -55,-35",
                           "B up L -55,-35",  // released outside: no click
                           "A down L L 10,10",
                           "A click",
                           "A up L 15,20",
                           "B move 40,60",
                           "form down 250,150",
                       }));
}

TEST_F(GraphicControls, TheMouseIsKeptUntilTheLastButtonIsReleased) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    // This point is over A, yet B has the mouse from the first press and gets the second too, at
    // -40,-20.
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 20, 20);
    // The left button is still down, so the capture must outlast this release.
    Send(WM_RBUTTONUP, MK_LBUTTON, 20, 20);
    EXPECT_EQ(GetCapture(), form->Handle());
    Send(WM_LBUTTONUP, 0, 70, 50);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "B down L L 10,10",
                           "B down R LR -40,-20",
                           "B up R -40,-20",
                           "B click",
                           "B up L 10,10",
                       }));
}

TEST_F(GraphicControls, ADoubleClickIsADoubleClickThenAPressWithSsDouble) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    Send(WM_LBUTTONUP, 0, 70, 50);
    // Windows sends this message in place of the second press. The block logs the double click,
    // then a press marked with D, and the release after it brings no further click.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 70, 50);
    EXPECT_EQ(GetCapture(), form->Handle());
    Send(WM_LBUTTONUP, 0, 70, 50);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "B down L L 10,10",
                           "B click",
                           "B up L 10,10",
                           "B dblclick",
                           "B down L LD 10,10",
                           "B up L 10,10",
                       }));
}

TEST_F(GraphicControls, TheControlStyleSaysHowTheMouseIsTaken) {
    struct Case {
        const char* what;
        TControlStyle style;
        std::vector<std::string> events;
    };
    // Each row leaves out one of the three styles, so the differences between the lists show what
    // that style does. Without csCaptureMouse, the move to 5,5 goes to the form, but the release
    // over B still clicks.
    const Case cases[] = {
        {"without csCaptureMouse",
         csClickEvents | csDoubleClicks,
         {"B down L L 10,10", "form move 5,5", "B click", "B up L 10,10", "B up L 10,10",
          "B dblclick", "B down L LD 10,10", "B up L 10,10"}},
        {"without csClickEvents",
         csCaptureMouse | csDoubleClicks,
         {"B down L L 10,10", "B move -55,-35", "B up L 10,10", "B up L 10,10", "B down L LD 10,10",
          "B up L 10,10"}},
        {"without csDoubleClicks",
         csCaptureMouse | csClickEvents,
         {"B down L L 10,10", "B move -55,-35", "B click", "B up L 10,10", "B up L 10,10",
          "B down L L 10,10", "B click", "B up L 10,10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share B, so each sequence has to end with the mouse let go, which the last
        // check confirms.
        b->SetControlStyle(c.style);
        gEvents.clear();
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
        Send(WM_MOUSEMOVE, MK_LBUTTON, 5, 5);
        Send(WM_LBUTTONUP, 0, 70, 50);
        // A second release without a press: the block is told of it, but there is no click.
        Send(WM_LBUTTONUP, 0, 70, 50);
        // Without csDoubleClicks this is handled as an ordinary press, with no D and with a click
        // on release. Without csClickEvents the double click isn't reported, but the press keeps
        // its D.
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 70, 50);
        Send(WM_LBUTTONUP, 0, 70, 50);
        EXPECT_EQ(gEvents, c.events);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(GraphicControls, AControlThatLosesTheCaptureLetsGoOfTheMouse) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    ASSERT_TRUE(b->MouseCapture());
    // Windows tells the form that it has lost the capture, and B must forget the press along with
    // it.
    ReleaseCapture();
    EXPECT_FALSE(b->MouseCapture());
    // Goes to A, which is under the pointer at 20,20, and brings no click because A wasn't
    // pressed.
    Send(WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B down L L 10,10", "A up L 10,10"}));

    gEvents.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    // Destroyed while it holds the mouse: the form must drop both the capture and its reference to
    // the block, or the messages below would reach a dead control.
    b.reset();
    EXPECT_EQ(GetCapture(), nullptr) << "a control that goes lets go of the mouse";
    Send(WM_LBUTTONUP, 0, 250, 150);
    Send(WM_MOUSEMOVE, 0, 250, 150);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B down L L 10,10", "form move 250,150"}));
}

// Moves its form as the skin does: the base handling first, then the system's move loop.
class TDragger : public TBlock {
  public:
    using TBlock::TBlock;

    // The base class logs the press and takes the capture, which has to be released again before
    // the system can move the window. SendMessageW returns only when the move loop has ended, so
    // "moved" is logged after it. A double click is a different message and starts no loop.
    void MouseMessage(TMessage& Message) override {
        TBlock::MouseMessage(Message);
        if (Message.Msg != WM_LBUTTONDOWN) return;
        ReleaseCapture();
        SendMessageW(Parent()->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        gEvents.push_back("moved");
    }
};

// Mouse input as from the device, at a point of the screen.
void MouseInput(DWORD Flags, POINT At = {}) {
    // All fields start at zero, so an input with only a button flag acts wherever the cursor is.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = Flags;
    if (Flags & MOUSEEVENTF_ABSOLUTE) {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // Absolute coordinates divide the screen into 65536 steps. Rounding up makes the way back
        // land on the same pixel: on a width of 1000, x 190 gives 12452, which maps back to 190,
        // while 12451 would give 189.
        input.mi.dx = (At.x * 65536 + width - 1) / width;
        input.mi.dy = (At.y * 65536 + height - 1) / height;
    }
    SendInput(1, &input, sizeof input);
}

TEST_F(GraphicControls, AControlCanStartTheSystemsMoveLoopFromItsPress) {
    b.reset();
    TDragger dragger(form.get(), "D", TRect{120, 40, 220, 120}, clGreen);
    // Device input goes to whatever window is under the cursor, so the form is put in front and at
    // a known place.
    SetWindowPos(form->Handle(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
    PumpMessages();
    POINT start{150, 60};
    ClientToScreen(form->Handle(), &start);
    // The button inputs carry no position, so the cursor has to be on the dragger first: 150,60 on
    // the form is 30,20 in the dragger.
    SetCursorPos(start.x, start.y);
    PumpMessages();
    RECT before;
    GetWindowRect(form->Handle(), &before);
    gEvents.clear();

    // The move loop reads the motion and the release from the queue, so all are queued
    // before the press is handled.
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {start.x + 40, start.y + 25});
    MouseInput(MOUSEEVENTF_LEFTUP);
    PumpMessages();
    POINT end;
    // The real end point is read back, and the form's movement is compared with that instead of
    // with the 40 and 25 asked for.
    GetCursorPos(&end);
    // If the cursor hadn't moved, the comparisons below would be 0 with 0 and would pass without a
    // move.
    ASSERT_NE(end.x, start.x);
    RECT after;
    GetWindowRect(form->Handle(), &after);
    EXPECT_EQ(after.left - before.left, end.x - start.x);
    EXPECT_EQ(after.top - before.top, end.y - start.y);
    // The system moved the window by itself, so the form's own position must have followed.
    EXPECT_EQ(form->Left(), after.left);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(dragger.MouseCapture());

    // A second press on the same spot is a double click, which moves nothing.
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    // The move loop takes this release, so the log has "moved" but no release or click for it. The
    // form has travelled with the cursor, so the press is again at 30,20.
    MouseInput(MOUSEEVENTF_LEFTUP);
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    MouseInput(MOUSEEVENTF_LEFTUP);
    PumpMessages();
    RECT last;
    GetWindowRect(form->Handle(), &last);
    EXPECT_EQ(last.left, after.left);
    // Reaches the form only if the dragger no longer holds the mouse.
    Send(WM_MOUSEMOVE, 0, 250, 150);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "D down L L 30,20",
                           "moved",
                           "D down L L 30,20",
                           "moved",
                           "D dblclick",
                           "D down L LD 30,20",
                           "D up L 30,20",
                           "form move 250,150",
                       }));
}

}  // namespace
