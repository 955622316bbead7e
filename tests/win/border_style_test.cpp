// A shown form's border style changed at run time: the frame changes on the same window,
// which keeps its top-left corner, its client size and the controls on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win/forms.h"
#include "platform/win/memo.h"
#include "win_test_support.h"

namespace {

// The same colour as the clTeal given to the form, as a COLORREF to compare pixels with.
constexpr COLORREF kFace = RGB(0, 128, 128);

RECT WindowRect(HWND Window) {
    RECT r{};
    GetWindowRect(Window, &r);
    return r;
}

// GetWindowRgn copies into a region that must already exist, hence the empty one made here; it
// returns ERROR when the window has no region.
bool HasRegion(HWND Window) {
    TRegionHandle region(CreateRectRgn(0, 0, 0, 0));
    return GetWindowRgn(Window, region.Get()) != ERROR;
}

// The tests share one form and memo, so each must find them as the last one left them: framed,
// with a client area of 300 x 200 and the memo's text unchanged.
class BorderStyle : public testing::Test {
  protected:
    // One shown form for the suite: hiding a shown window under Wine without a window
    // manager waits two seconds.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetBorderStyle(bsSingle);
        form->SetBorderIcons(biSystemMenu | biMinimize);
        form->SetColor(clTeal);
        form->SetBounds(120, 90, 100, 100);
        // Replaces the 100 x 100 outer size from SetBounds: from here the client area is fixed and
        // the frame comes on top of it.
        form->SetClientSize(300, 200);
        memo = std::make_unique<TMemo>(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 150, 60);
        form->Show();
        memo->SetText(L"the user's text\r\nstays");
        PumpMessages();
    }
    static void TearDownTestSuite() {
        // The memo goes first, while the form that is its owner and parent still exists.
        memo.reset();
        form.reset();
    }
    // Brings the frame back even when a test stopped halfway on a failed assertion, so the next
    // one starts from bsSingle.
    void TearDown() override { form->SetBorderStyle(bsSingle); }

    // The client area shows the form's face around the memo.
    static void ExpectFacePainted() {
        PumpMessages();
        const TWindowPixels pixels(form->Handle());
        ASSERT_EQ(pixels.Size(), 300u * 200u);
        // The memo lies wholly inside the client area, so 60000 - 9000 = 51000 pixels must have
        // the face's colour. A patch left unpainted or a memo of another size changes the count.
        EXPECT_EQ(pixels.Count(kFace), 300 * 200 - 150 * 60);
    }

    static inline std::unique_ptr<TForm> form;
    static inline std::unique_ptr<TMemo> memo;
};

TEST_F(BorderStyle, ChangesTheFrameInPlaceKeepingTheTopLeftTheClientSizeAndTheControls) {
    HWND window = form->Handle();
    HWND edit = memo->Handle();
    const RECT framed = WindowRect(window);
    // Makes sure there is a frame to lose; without one, the width of 300 expected after bsNone
    // would prove nothing.
    ASSERT_GT(framed.right - framed.left, 300);
    ExpectFacePainted();

    form->SetBorderStyle(bsNone);
    // The same handle means that the window was restyled and not created anew, which would also
    // have replaced the memo's window.
    EXPECT_EQ(form->Handle(), window);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    const RECT bare = WindowRect(window);
    EXPECT_EQ(bare.left, framed.left);
    EXPECT_EQ(bare.top, framed.top);
    EXPECT_EQ(bare.right - bare.left, 300);
    EXPECT_EQ(bare.bottom - bare.top, 200);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, framed.left) << "no frame left around the client area";
    EXPECT_EQ(origin.y, framed.top);
    // Here the four values are left, top, width and height: the form's own record of its bounds
    // must match what Windows reports.
    EXPECT_EQ((TRect{form->Left(), form->Top(), form->Width(), form->Height()}),
              (TRect{framed.left, framed.top, 300, 200}));
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(memo->Handle(), edit);
    EXPECT_EQ(GetParent(edit), window);
    EXPECT_EQ(memo->Text(), L"the user's text\r\nstays");
    ExpectFacePainted();

    form->SetBorderStyle(bsSingle);
    const RECT again = WindowRect(window);
    // TRect serves only to compare four numbers at once, here the edges and not a size. The frame
    // must come back to exactly the rectangle it had before.
    EXPECT_EQ((TRect{again.left, again.top, again.right, again.bottom}),
              (TRect{framed.left, framed.top, framed.right, framed.bottom}));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(form->Width(), framed.right - framed.left);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(memo->Text(), L"the user's text\r\nstays");
    ExpectFacePainted();
}

TEST_F(BorderStyle, AWindowRegionGoesWithTheOldFrame) {
    HWND window = form->Handle();
    // The system owns the region after a successful SetWindowRgn, so it is not deleted here.
    SetWindowRgn(window, CreateRectRgn(0, 0, 50, 50), TRUE);
    form->SetBorderStyle(bsSingle);
    EXPECT_TRUE(HasRegion(window)) << "the same style changes nothing";
    form->SetBorderStyle(bsNone);
    EXPECT_FALSE(HasRegion(window));
    ExpectFacePainted();

    // The same two steps from the other side: setting bsNone again keeps the region, and the
    // change to bsSingle drops it.
    SetWindowRgn(window, CreateRectRgn(0, 0, 50, 50), TRUE);
    form->SetBorderStyle(bsNone);
    EXPECT_TRUE(HasRegion(window));
    form->SetBorderStyle(bsSingle);
    EXPECT_FALSE(HasRegion(window));
    EXPECT_EQ(form->ClientWidth(), 300);
    ExpectFacePainted();
}

TEST(HiddenFormBorderStyle, StaysHiddenAndKeepsItsClientSize) {
    TForm form(Application);
    form.SetBorderStyle(bsSingle);
    form.SetClientSize(250, 150);
    // Creates the window without showing it, so the style changes below act on a real but hidden
    // window.
    HWND window = form.HandleNeeded();
    form.SetBorderStyle(bsNone);
    EXPECT_FALSE(IsWindowVisible(window));
    // Without a frame the outer width equals the client width, so 250 here also shows that the
    // client size was kept.
    EXPECT_EQ(form.Width(), 250);
    EXPECT_EQ(form.ClientHeight(), 150);
    form.SetBorderStyle(bsSizeable);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height, now inside
    // the sizeable frame.
    EXPECT_EQ(client.right, 250);
    EXPECT_EQ(client.bottom, 150);
}

}  // namespace
