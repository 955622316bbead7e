// The skin control on real windows: the form's border and window region as Active says,
// the drag from a press on the picture, the double click, and the errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/shapedform/win/shaped_form.h"
#include "platform/sysutils.h"
#include "resources/resource.h"
#include "win_test_support.h"
#include "window_region.h"

namespace {

constexpr TColor kKey = 0xFF00FF;      // magenta, the top-left pixel
constexpr TColor kSkin = 0x335577;     // any colour but the key's
constexpr TColor kCaption = 0x000000;  // clBlack

// A form that notes the system commands it is sent instead of carrying them out, so that a
// drag's move loop is seen without running.
class TMoveRecordingForm : public TForm {
  public:
    explicit TMoveRecordingForm(TComponent* AOwner) : TForm(AOwner) {
        SetBorderStyle(bsSingle);
        SetClientSize(120, 80);
    }
    std::vector<WPARAM> Moves;

  protected:
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
        if (Msg == WM_SYSCOMMAND && (W & 0xFFF0) == SC_MOVE) {
            Moves.push_back(W);
            return 0;
        }
        return TForm::WndProc(Msg, W, L);
    }
};

// A picture from rows of text: '.' is the key colour, 'C' the caption colour, anything
// else the skin's colour.
void Draw(TBitmap& Bitmap, const std::vector<std::string>& Rows) {
    Bitmap.SetSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
    for (int y = 0; y < static_cast<int>(Rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(Rows[y].size()); ++x) {
            const char c = Rows[y][x];
            Bitmap.Canvas().SetPixels(x, y, c == '.' ? kKey : c == 'C' ? kCaption : kSkin);
        }
    }
}

// Holes inside, a run at the right edge, a caption pixel, a row of the key colour alone.
const std::vector<std::string> kPicture = {
    "..##########..",  //
    ".#####..#####.",  //
    "##CC##..######",  //
    "..............",  //
    "#.#.#.#.#.#.##",  //
    "##############",  //
};

bool Framed(HWND Window) {
    return (GetWindowLongW(Window, GWL_STYLE) & WS_CAPTION) != 0;
}

class ShapedForm : public testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TMoveRecordingForm>(Application);
        skin = std::make_unique<TdxfShapedForm>(form.get());
        skin->SetParent(form.get());
        skin->SetBounds(8, 5, 10, 10);
        Draw(skin->Picture().Bitmap(), kPicture);
        skin->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
            presses.push_back({Button == mbLeft ? 'L' : 'R', X, Y});
        };
        skin->OnDblClick = [this](TObject*) { ++doubleClicks; };
    }
    void TearDown() override {
        skin.reset();
        form.reset();
    }

    HWND Window() { return form->HandleNeeded(); }
    // A press of the left button on the picture's pixel (X, Y), as the form gets it.
    void Press(int X, int Y, UINT Message = WM_LBUTTONDOWN) {
        const LPARAM at = MAKELPARAM(skin->Left() + X, skin->Top() + Y);
        SendMessageW(Window(), Message, MK_LBUTTON, at);
        SendMessageW(Window(), WM_LBUTTONUP, 0, at);
    }
    // A press on the pixel (X, Y) and a move by (DX, DY) with the button held.
    void Drag(int X, int Y, int DX, int DY) {
        const int x = skin->Left() + X;
        const int y = skin->Top() + Y;
        SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + DX, y + DY));
        SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x + DX, y + DY));
    }
    POINT FormPlace() {
        RECT r{};
        GetWindowRect(Window(), &r);
        return POINT{r.left, r.top};
    }

    struct TPress {
        char Button;
        int X;
        int Y;
    };
    std::unique_ptr<TMoveRecordingForm> form;
    std::unique_ptr<TdxfShapedForm> skin;
    std::vector<TPress> presses;
    int doubleClicks = 0;
};

TEST_F(ShapedForm, StartsInactiveAtItsPicturesSizeWithTheLayoutsDefaults) {
    EXPECT_FALSE(skin->Active());
    EXPECT_EQ(skin->CaptionColor(), clBlack);
    EXPECT_TRUE(skin->AlwaysMove());
    EXPECT_TRUE(skin->ControlStyle() & csReplicatable);
    EXPECT_EQ(skin->Width(), 14);  // AutoSize
    EXPECT_EQ(skin->Height(), 6);
    TdxfShapedForm bare(form.get());
    EXPECT_EQ(bare.Width(), 105);
    EXPECT_EQ(bare.Height(), 105);
    EXPECT_TRUE(bare.AutoSize());
}

TEST_F(ShapedForm, ActiveTakesTheBorderAndShapesTheWindowAsThePictureRuns) {
    skin->SetActive(true);
    EXPECT_TRUE(skin->Active());
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_FALSE(Framed(Window()));
    EXPECT_EQ(RegionMask(Window()),
              ExpectedMask(Window(), skin->Canvas(), 14, 6, skin->Left(), skin->Top()));
    // The holes and the row of the key colour are outside; the run at the right edge in.
    const std::vector<std::string> mask = RegionMask(Window());
    EXPECT_EQ(mask[5 + 1][8 + 6], '.');
    EXPECT_EQ(mask[5 + 3][8 + 5], '.');
    EXPECT_EQ(mask[5 + 2][8 + 13], '#');
}

TEST_F(ShapedForm, InactiveGivesTheRecordedBorderAndTheWholeWindowBack) {
    RECT before;
    GetClientRect(Window(), &before);
    skin->SetActive(true);
    skin->SetActive(false);
    EXPECT_FALSE(skin->Active());
    EXPECT_EQ(form->BorderStyle(), bsSingle);
    EXPECT_TRUE(Framed(Window()));
    EXPECT_TRUE(WholeWindow(Window()));
    RECT after;
    GetClientRect(Window(), &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(ShapedForm, ActiveTwiceRecordsTheBorderlessStyleSoInactiveStaysBorderless) {
    skin->SetActive(true);
    skin->SetActive(true);
    skin->SetActive(false);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_TRUE(WholeWindow(Window()));
}

// The move loop starts once the pointer has moved past the drag distance; the form has
// followed it that far.
TEST_F(ShapedForm, ADragMovesTheFormAfterOnMouseDown) {
    skin->SetActive(true);
    const POINT before = FormPlace();
    Drag(3, 1, 12, 7);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].X, 3);
    EXPECT_EQ(presses[0].Y, 1);
    ASSERT_EQ(form->Moves.size(), 1u);
    EXPECT_EQ(form->Moves[0], 61458u);
    EXPECT_EQ(GetCapture(), nullptr);
    const POINT after = FormPlace();
    EXPECT_EQ(after.x - before.x, 12);
    EXPECT_EQ(after.y - before.y, 7);

    // A press without motion, or with less than the drag distance, moves nothing.
    Press(3, 1);
    Drag(3, 1, 1, 0);
    EXPECT_EQ(form->Moves.size(), 1u);
    EXPECT_EQ(presses.size(), 3u);
}

TEST_F(ShapedForm, WithoutAlwaysMoveOnlyTheCaptionColourDrags) {
    skin->SetActive(true);
    skin->SetAlwaysMove(false);
    Drag(3, 1, 12, 7);  // skin colour
    EXPECT_TRUE(form->Moves.empty());
    Drag(2, 2, 12, 7);  // caption colour
    EXPECT_EQ(form->Moves.size(), 1u);
    EXPECT_EQ(presses.size(), 2u);

    // A system colour is no pixel's colour, not even of the colour it stands for.
    skin->SetCaptionColor(clBtnFace);
    skin->Picture().Bitmap().Canvas().SetPixels(3, 1, static_cast<TColor>(ColorToRGB(clBtnFace)));
    Drag(3, 1, 12, 7);
    EXPECT_EQ(form->Moves.size(), 1u);
}

TEST_F(ShapedForm, InactiveNeverDrags) {
    skin->SetActive(false);
    Drag(3, 1, 12, 7);
    skin->SetAlwaysMove(false);
    Drag(2, 2, 12, 7);
    EXPECT_TRUE(form->Moves.empty());
    EXPECT_EQ(presses.size(), 2u);
}

TEST_F(ShapedForm, ADoubleClickFiresOnDblClickAndDragsNothing) {
    skin->SetActive(true);
    Press(3, 1);
    Press(3, 1, WM_LBUTTONDBLCLK);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_TRUE(form->Moves.empty());
}

TEST_F(ShapedForm, APictureOfTheKeyColourAloneLeavesTheFormItsRectangle) {
    Draw(skin->Picture().Bitmap(), {"....", "...."});
    skin->SetActive(true);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_TRUE(WholeWindow(Window()));
}

TEST_F(ShapedForm, AnEmptyPictureLeavesTheFormAsItIs) {
    TdxfShapedForm empty(form.get());
    empty.SetParent(form.get());
    empty.SetActive(true);
    EXPECT_EQ(form->BorderStyle(), bsSingle);
    EXPECT_FALSE(HasRegion(Window()));
}

TEST_F(ShapedForm, APictureThatIsNoBitmapFailsAtItsFirstPixelWithTheFormBorderless) {
    skin->Picture().LoadFromResourceID(GetModuleHandleW(nullptr), IDI_VELMORA, TGraphicKind::Icon);
    try {
        skin->SetActive(true);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), L"Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_FALSE(HasRegion(Window()));
}

TEST(ShapedFormOwner, AnOwnerThatIsNoFormIsAnInvalidTypecast) {
    TComponent notAForm(nullptr);
    for (TComponent* owner : {&notAForm, static_cast<TComponent*>(nullptr)}) {
        try {
            TdxfShapedForm skin(owner);
            FAIL() << "no error";
        } catch (const EInvalidCast& e) {
            EXPECT_EQ(e.Message(), L"Invalid class typecast");
        }
    }
}

}  // namespace
