// The editor's three windows with their skins: borderless from creation on, each window the
// exact shape of its picture; the about window shown, brought forward and hidden again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "win_test_support.h"
#include "window_region.h"

namespace {

// Where a top-level window stands from the top: 0 for the topmost.
int ZOrder(HWND Window) {
    int place = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++place) {
        if (w == Window) return place;
    }
    return -1;
}

// Each window is made in a folder of its own, where the main window keeps its keyword file.
class SkinnedWindows : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TWorkingFolder>(L"velmora-skins-");
        main = std::make_unique<TForm1>(Application);
        Form1 = main.get();
        main->DoCreate();
        browser = std::make_unique<TForm2>(Application);
        Form2 = browser.get();
        browser->DoCreate();
        about = std::make_unique<TForm3>(Application);
        Form3 = about.get();
    }
    static void TearDownTestSuite() {
        about.reset();
        browser.reset();
        main.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        folder.reset();
    }

    static void ExpectShapedBy(TForm& Form, TdxfShapedForm& Skin, int Width, int Height) {
        SCOPED_TRACE(Form.Name);
        EXPECT_EQ(Form.BorderStyle(), bsNone);
        EXPECT_EQ(GetWindowLongW(Form.Handle(), GWL_STYLE) & WS_CAPTION, 0);
        EXPECT_TRUE(Skin.Active());
        EXPECT_EQ(Skin.CaptionColor(), clBlack);
        EXPECT_TRUE(Skin.AlwaysMove());
        ASSERT_EQ(Skin.Width(), Width);
        ASSERT_EQ(Skin.Height(), Height);
        const auto mask = RegionMask(Form.Handle());
        ASSERT_FALSE(mask.empty()) << "no window region";
        EXPECT_TRUE(mask == ExpectedMask(Form.Handle(), Skin.Canvas(), Width, Height, Skin.Left(),
                                         Skin.Top()))
            << "the window's region is not its skin's shape";
    }

    static inline std::unique_ptr<TWorkingFolder> folder;
    static inline std::unique_ptr<TForm1> main;
    static inline std::unique_ptr<TForm2> browser;
    static inline std::unique_ptr<TForm3> about;
};

TEST_F(SkinnedWindows, EachWindowIsBorderlessInTheShapeOfItsSkin) {
    ExpectShapedBy(*main, *main->dxfShapedForm1, 625, 477);
    EXPECT_EQ(main->dxfShapedForm1->Left(), 0);
    EXPECT_EQ(main->dxfShapedForm1->Top(), 8);
    ExpectShapedBy(*browser, *browser->dxfShapedForm1, 616, 392);
    EXPECT_EQ(browser->dxfShapedForm1->Left(), 8);
    ExpectShapedBy(*about, *about->dxfShapedForm1, 442, 373);
    EXPECT_EQ(about->dxfShapedForm1->Top(), 8);
    for (TForm* form : {static_cast<TForm*>(main.get()), static_cast<TForm*>(browser.get()),
                        static_cast<TForm*>(about.get())}) {
        // The window's own icon, or the one its class gives it, as the taskbar takes it.
        HWND window = form->Handle();
        const auto icon = [window](WPARAM Size, int ClassIndex) {
            const LRESULT own = SendMessageW(window, WM_GETICON, Size, 0);
            return own ? own : static_cast<LRESULT>(GetClassLongPtrW(window, ClassIndex));
        };
        EXPECT_NE(icon(ICON_SMALL, GCLP_HICONSM), 0) << "no small icon";
        EXPECT_NE(icon(ICON_BIG, GCLP_HICON), 0) << "no icon";
    }
    // Without a border the client area is the whole window, of the layout's size.
    EXPECT_EQ(main->ClientWidth(), 632);
    EXPECT_EQ(main->ClientHeight(), 491);
    EXPECT_EQ(about->ClientWidth(), 458);
    EXPECT_EQ(about->ClientHeight(), 391);
}

TEST_F(SkinnedWindows, TheAboutWindowShowsOnceComesForwardAndHidesOnADoubleClick) {
    main->Show();
    browser->Show();
    EXPECT_FALSE(IsWindowVisible(about->Handle()));
    about->Show();
    const HWND window = about->Handle();
    EXPECT_TRUE(IsWindowVisible(window));
    browser->Show();
    about->Show();  // shown already: the same window, in front again
    EXPECT_EQ(about->Handle(), window);
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_LT(ZOrder(window), ZOrder(browser->Handle()));
    EXPECT_LT(ZOrder(window), ZOrder(main->Handle()));

    const LPARAM onPicture = MAKELPARAM(8 + 200, 8 + 40);
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, onPicture);
    SendMessageW(window, WM_LBUTTONUP, 0, onPicture);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    EXPECT_TRUE(IsWindowVisible(browser->Handle()));

    about->Show();
    EXPECT_TRUE(IsWindowVisible(about->Handle()));
    EXPECT_EQ(about->Handle(), window);
}

}  // namespace
