// Speed buttons on a real window: the flat frame only under the pointer, the picture
// centred with its bottom-left colour left out, the disabled look, the click and the hint.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "platform/win/forms.h"
#include "platform/win/speed_button.h"
#include "win_test_support.h"

namespace {

// Exercises a flat speed button on a real form by sending mouse messages to the form's window and
// reading back the pixels, state, click count and tooltip that result. One form serves the whole
// suite, while each test gets a fresh button at (8, 8) carrying a drawn picture. Messages take the
// form's client coordinates, so (20, 20) falls inside the button and (100, 50) on bare form.
// Pixels are read only after pending messages and painting have been handled, so a check sees the
// button's current state.
constexpr TColor kClear = 0xFF00FF;  // the pictures' bottom-left colour
constexpr TColor kInk = 0x202020;

// A 16 x 16 picture: a dark 6 x 6 square in its middle, the rest clear.
void DrawSquare(TBitmap& Picture) {
    Picture.SetSize(16, 16);
    // The ink covers 5 to 10 both ways, so the bottom-left pixel (0, 15) stays kClear, which is
    // what marks that colour as the one to leave out.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            Picture.Canvas().SetPixels(x, y, x >= 5 && x < 11 && y >= 5 && y < 11 ? kInk : kClear);
}

BOOL CALLBACK FindTooltip(HWND Window, LPARAM Found) {
    wchar_t name[64] = L"";
    GetClassNameW(Window, name, 64);
    if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
    *reinterpret_cast<HWND*>(Found) = Window;
    // FALSE ends the enumeration at the first tooltip window; if there is none, the caller's
    // handle keeps the value it had.
    return FALSE;
}

class SpeedButton : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetBorderStyle(bsNone);
        form->SetBounds(60, 60, 120, 60);
        form->SetColor(clBtnFace);
        form->Show();
    }
    static void TearDownTestSuite() { form.reset(); }
    void SetUp() override {
        button = std::make_unique<TSpeedButton>(form.get());
        button->SetParent(form.get());
        button->SetBounds(8, 8, 25, 25);
        button->SetFlat(true);
        DrawSquare(button->Glyph());
        button->OnClick = [this](TObject*) { ++clicks; };
        Settle();
    }
    void TearDown() override {
        // The form outlives the test, so it is told the pointer has left while the button still
        // exists, and the next test starts without a hover.
        SendMessageW(form->Handle(), WM_MOUSELEAVE, 0, 0);
        button.reset();
    }

    static void Settle() {
        // UpdateWindow then paints at once whatever is still invalid, instead of waiting for a
        // later WM_PAINT.
        PumpMessages();
        UpdateWindow(form->Handle());
    }
    // The button's pixels on the screen.
    TWindowPixels Pixels() {
        Settle();
        // The rectangle is the button's own, 8 + 25 = 33, so pixel (x, y) of the button is At(y *
        // 25 + x).
        return TWindowPixels(form->Handle(), RECT{8, 8, 33, 33});
    }
    static COLORREF Face() { return ColorToRGB(clBtnFace); }
    void Send(UINT Msg, int X, int Y, WPARAM Keys = 0) {
        SendMessageW(form->Handle(), Msg, Keys, MAKELPARAM(X, Y));
    }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TSpeedButton> button;
    int clicks = 0;
};

TEST_F(SpeedButton, IsTwentyFiveSquareAndFlatShowsNoFrameUntilThePointerIsOverIt) {
    TSpeedButton plain(form.get());
    EXPECT_EQ(plain.Width(), 25);
    EXPECT_EQ(plain.Height(), 25);
    EXPECT_FALSE(plain.Flat());

    TWindowPixels away = Pixels();
    EXPECT_EQ(away.At(0), Face()) << "a frame without the pointer";
    // 24 * 25 + 24 is the bottom-right corner, which shows shadow when the frame is raised, as the
    // top-left shows highlight.
    EXPECT_EQ(away.At(24 * 25 + 24), Face());
    Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_TRUE(button->MouseInControl());
    TWindowPixels over = Pixels();
    EXPECT_EQ(over.At(0), ColorToRGB(clBtnHighlight)) << "no raised frame under the pointer";
    EXPECT_EQ(over.At(24 * 25 + 24), ColorToRGB(clBtnShadow));
    Send(WM_MOUSEMOVE, 100, 50);  // over the form beside the button
    EXPECT_FALSE(button->MouseInControl());
    EXPECT_EQ(Pixels().At(0), Face());
}

TEST_F(SpeedButton, ShowsItsPictureCentredWithoutItsClearColour) {
    TWindowPixels shown = Pixels();
    // The picture's top-left lies at (4, 4) in the 25 x 25 button; its square at 5 to 10.
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            // (25 - 16) / 2 gives an offset of 4, so the ink at 5 to 10 lands on 9 to 14.
            const bool ink = x >= 9 && x < 15 && y >= 9 && y < 15;
            ASSERT_EQ(shown.At(y * 25 + x), ink ? ColorToRGB(kInk) : Face()) << x << ", " << y;
        }
    }
}

TEST_F(SpeedButton, DisabledItShowsItsPictureGreyedAndEmbossedOrItsOwnDisabledPicture) {
    button->SetEnabled(false);
    TWindowPixels greyed = Pixels();
    EXPECT_EQ(greyed.Count(ColorToRGB(kInk)), 0);
    EXPECT_EQ(greyed.At(9 * 25 + 9), ColorToRGB(clBtnShadow));
    // The highlight copy lies one pixel down and right of the shadow copy, on 10 to 15, so (15,
    // 15) belongs to it alone and (9, 9) to the shadow alone.
    EXPECT_EQ(greyed.At(15 * 25 + 15), ColorToRGB(clBtnHighlight)) << "no embossed edge";
    EXPECT_EQ(greyed.At(4 * 25 + 4), Face());
    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 0) << "a disabled button clicked";

    TBitmap& own = button->DisabledGlyph();
    own.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            own.Canvas().SetPixels(x, y, y == 0 && x == 0 ? 0x0000FF : kClear);
    TWindowPixels given = Pixels();
    // TColor keeps red in the low byte, so 0x0000FF is red; picture pixel (0, 0) appears at button
    // pixel (4, 4).
    EXPECT_EQ(given.At(4 * 25 + 4), RGB(255, 0, 0));
    // The greyed ink would show here, so plain face proves that the button's own disabled picture
    // replaces it.
    EXPECT_EQ(given.At(9 * 25 + 9), Face());
}

TEST_F(SpeedButton, ClicksOnAReleaseOverItself) {
    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(button->Down());
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Down());

    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    // Dragging off with the button held lifts it, and the release outside must leave the count at
    // 1.
    Send(WM_MOUSEMOVE, 100, 50, MK_LBUTTON);
    EXPECT_FALSE(button->Down()) << "down with the pointer off it";
    Send(WM_LBUTTONUP, 100, 50);
    EXPECT_EQ(clicks, 1);

    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Send(WM_LBUTTONUP, 20, 20);
    // Windows sends this message in place of the second WM_LBUTTONDOWN, so it has to count as a
    // press: 1 + 1 + 1 = 3 clicks.
    Send(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);  // a quick second press
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(clicks, 3);
}

TEST_F(SpeedButton, ARestingPointerShowsItsHint) {
    button->SetHint(L"Save (F2)");
    button->SetShowHint(true);
    // The tooltip control is made with the window's first mouse message, the hint on it.
    HWND tooltip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
    EXPECT_EQ(tooltip, nullptr) << "a tooltip control before any mouse message";
    Send(WM_MOUSEMOVE, 100, 50);
    EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[80] = L"";
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTM_ENUMTOOLSW copies the hint into this buffer, so it must be set before the call.
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(std::wstring(text), L"Save (F2)");
    EXPECT_EQ(tool.rect.left, 8);
    // The tool's area is in the form's client coordinates: the button's top 8 plus its height 25.
    EXPECT_EQ(tool.rect.bottom, 33);

    // The pointer rests over the button: the tooltip comes up with the hint.
    POINT over{20, 20};
    ClientToScreen(form->Handle(), &over);
    // A sent message does not move the real cursor, which the tooltip control also looks at, so
    // both are put on the same point.
    SetCursorPos(over.x, over.y);
    Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tooltip) != FALSE; }))
        << "no tooltip after a rest";

    button->SetShowHint(false);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

}  // namespace
