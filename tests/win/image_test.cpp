// Bitmaps, icons, pictures and the image control, on pictures from the tests' resources
// whose every pixel is known (images/make_test_images.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "images/test_images.h"
#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/icon.h"
#include "platform/win/image.h"
#include "resources/resource.h"
#include "win_test_support.h"

namespace {

// The width isn't a multiple of four, so in 24 bits a row has 111 bytes of pixels and one of
// padding; code that ignores the padding would shift each row after the first.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// The running program itself, which holds the test resources.
HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

TColor Rgb(int R, int G, int B) {
    // Red is in the low byte, as in a COLORREF. Each channel is cut to eight bits, so callers can
    // pass larger products and let them wrap.
    return (R & 0xFF) | (G & 0xFF) << 8 | (B & 0xFF) << 16;
}

// colour() of make_test_images.py.
TColor PictureColour(int X, int Y) {
    // Red grows with x and green with y, so a mirrored picture or swapped channels don't match. At
    // 36,22 the values are 252, 242 and 832, the last of which wraps to 64.
    return Rgb(X * 7, Y * 11, X * Y + 40);
}

// palette_colour() of make_test_images.py.
TColor BandColour(int X, int Y) {
    const TColor palette[] = {Rgb(200, 30, 40), Rgb(20, 160, 60), Rgb(10, 20, 220),
                              Rgb(250, 250, 250)};
    // Bands are 10 wide and 6 high, and the colour moves on by one with each band in either
    // direction: 12,7 gives 1 + 1, the third colour.
    return palette[(X / 10 + Y / 6) % 4];
}

// Turns what GDI reads into the type the canvas uses; CLR_INVALID, which GetPixel gives outside a
// bitmap, becomes -1.
TColor Colour(COLORREF Pixel) {
    return static_cast<TColor>(Pixel);
}

// Every pixel of the bitmap, read through its canvas and its rows, is what Expected says.
template <class TExpected>
void ExpectBitmap(TBitmap& Bitmap, int Width, int Height, const TExpected& Expected) {
    // The size comes first so that the loops stay inside the bitmap. A failed assertion leaves
    // only this function, and the calling test goes on.
    ASSERT_EQ(Bitmap.Width(), Width);
    ASSERT_EQ(Bitmap.Height(), Height);
    int wrong = 0;
    for (int y = 0; y < Height; ++y) {
        const std::uint8_t* row = Bitmap.ScanLine(y);
        ASSERT_NE(row, nullptr);
        for (int x = 0; x < Width; ++x) {
            const TColor expected = Expected(x, y);
            // The bytes of a pixel are stored blue, green, red, so they are put in order before
            // comparing.
            const TColor fromRow = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            // A pixel counts as wrong when either way of reading it differs. All are counted, the
            // first three reported.
            if ((Bitmap.Canvas().Pixels(x, y) != expected || fromRow != expected) && ++wrong <= 3) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Bitmap, ABitmapResourceIsReadInTwentyFourBitsTopRowFirst) {
    TBitmap byId;
    byId.LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    ExpectBitmap(byId, kWidth, kHeight, PictureColour);
    TBitmap byName;
    byName.LoadFromResourceName(Module(), L"TESTPICTURE");
    ExpectBitmap(byName, kWidth, kHeight, PictureColour);
    TBitmap eightBits;
    eightBits.LoadFromResourceID(Module(), IDB_TEST_PICTURE_8BIT);
    ExpectBitmap(eightBits, kWidth, kHeight, BandColour);
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as one; for others it returns a
    // smaller size, so this also checks how the bitmap was made.
    ASSERT_EQ(GetObjectW(eightBits.Handle(), sizeof section, &section), sizeof section);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
}

TEST(Bitmap, PixelsAreThoseGdiReadsAndInvalidOutside) {
    TBitmap skin;
    skin.LoadFromResourceID(Module(), IDB_SKIN_MAIN);
    ASSERT_EQ(skin.Width(), 625);
    ASSERT_EQ(skin.Height(), 477);
    TBitmapCanvas& canvas = skin.Canvas();
    // Compares a grid of points rather than every pixel. The steps end at 620,460, so the far
    // corner is checked separately below.
    for (int y = 0; y < 477; y += 23) {
        for (int x = 0; x < 625; x += 31) {
            ASSERT_EQ(canvas.Pixels(x, y), Colour(GetPixel(canvas.Handle(), x, y)))
                << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.Pixels(624, 476), Colour(GetPixel(canvas.Handle(), 624, 476)));
    // One point just beyond each of the four sides, where the canvas must answer as GDI does.
    for (const POINT outside : {POINT{-1, 0}, POINT{0, -1}, POINT{625, 0}, POINT{0, 477}}) {
        EXPECT_EQ(canvas.Pixels(outside.x, outside.y), -1) << outside.x << "," << outside.y;
        EXPECT_EQ(Colour(GetPixel(canvas.Handle(), outside.x, outside.y)), -1);
    }
    EXPECT_EQ(skin.ScanLine(-1), nullptr);
    EXPECT_EQ(skin.ScanLine(477), nullptr);
}

TEST(Bitmap, DrawingOnTheCanvasAndSettingPixelsMeetInTheBits) {
    TBitmap bitmap;
    bitmap.SetSize(10, 7);
    ExpectBitmap(bitmap, 10, 7, [](int, int) { return clWhite; });
    TBitmapCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clLime);
    // The right and bottom edges aren't filled: this covers columns 2 and 3 of rows 0 and 1.
    canvas.FillRect(TRect{2, 0, 4, 2});
    // One pixel is set through GDI and the next through the canvas; both must be found in the same
    // bits, whichever way they are read.
    SetPixelV(canvas.Handle(), 9, 6, RGB(1, 2, 3));
    canvas.SetPixels(0, 6, clNavy);
    // Column 10 is one past the end. It must be ignored, so the expected picture has no red in it.
    canvas.SetPixels(10, 0, clRed);
    const auto expected = [](int X, int Y) {
        if (X >= 2 && X < 4 && Y < 2) return clLime;
        if (X == 9 && Y == 6) return Rgb(1, 2, 3);
        if (X == 0 && Y == 6) return clNavy;
        return clWhite;
    };
    ExpectBitmap(bitmap, 10, 7, expected);
    EXPECT_EQ(Colour(GetPixel(canvas.Handle(), 0, 6)), clNavy);

    // An empty bitmap is still usable: its canvas answers -1 and it has no rows, but nothing
    // throws.
    bitmap.SetSize(0, 0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), -1);
    EXPECT_EQ(bitmap.ScanLine(0), nullptr);
}

TEST(Bitmap, AMissingResourceRaisesAndKeepsThePicture) {
    TBitmap bitmap;
    bitmap.LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    TIcon icon;
    struct Case {
        const char* what;
        std::function<void()> load;
        std::wstring message;
    };
    // Two of these IDs do exist, but as the other kind of resource: 903 is an icon and 901 a
    // bitmap. A lookup of the wrong kind must fail just like an unknown ID.
    const Case cases[] = {
        {"bitmap by ID", [&] { bitmap.LoadFromResourceID(Module(), 999); },
         L"Resource 999 not found"},
        {"bitmap by name", [&] { bitmap.LoadFromResourceName(Module(), L"NOSUCHPICTURE"); },
         L"Resource NOSUCHPICTURE not found"},
        {"an icon's ID as a bitmap", [&] { bitmap.LoadFromResourceID(Module(), IDI_TEST_CROSS); },
         L"Resource 903 not found"},
        {"icon by ID", [&] { icon.LoadFromResourceID(Module(), IDB_TEST_PICTURE); },
         L"Resource 901 not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand because the message is checked as well as the type.
        try {
            c.load();
            ADD_FAILURE() << "no exception";
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // Checked after each case, so a load that clears the bitmap before it finds the resource
        // missing would show here.
        ExpectBitmap(bitmap, kWidth, kHeight, PictureColour);
    }
    EXPECT_TRUE(icon.Empty());
}

TEST(Icon, IsLoadedAtItsOwnSizeAndDrawnWhereAsked) {
    TIcon cross;
    cross.LoadFromResourceID(Module(), IDI_TEST_CROSS);
    EXPECT_EQ(cross.Width(), 32);
    EXPECT_EQ(cross.Height(), 32);
    TIcon checkers;
    checkers.LoadFromResourceID(Module(), IDI_TEST_CHECKERS);
    EXPECT_EQ(checkers.Width(), 16);
    EXPECT_EQ(checkers.Height(), 16);

    TBitmap bitmap;
    bitmap.SetSize(40, 40);
    cross.Draw(bitmap.Canvas(), 4, 6);
    // The icon's 32 by 32 pixels start at 4,6 and end before 36,38. The bars of the cross are 5
    // pixels wide around the icon's 16,16, so the upright one covers columns 18 to 22 of the
    // bitmap.
    const auto expected = [](int X, int Y) {
        if (X < 4 || Y < 6 || X >= 36 || Y >= 38) return clWhite;
        const bool onCross = std::abs(X - 4 - 16) < 3 || std::abs(Y - 6 - 16) < 3;
        return onCross ? Rgb(255, 220, 0) : Rgb(20, 40, 200);
    };
    ExpectBitmap(bitmap, 40, 40, expected);

    auto copy = cross.Clone();
    EXPECT_EQ(copy->Width(), 32);
    // The copy has an icon handle of its own, so either object can go without the other losing its
    // image.
    EXPECT_NE(static_cast<TIcon&>(*copy).Handle(), cross.Handle());
}

TEST(Picture, HoldsCopiesAndSaysWhenItChanges) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);

    picture.LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picture.Width(), kWidth);
    EXPECT_EQ(picture.Height(), kHeight);
    // The picture isn't touched directly: the canvas changes the bitmap, and the picture has to
    // pass that on to its own OnChange.
    picture.Bitmap().Canvas().SetPixels(0, 0, clRed);
    EXPECT_EQ(changes, 2) << "a change of its graphic";

    TPicture copy;
    copy.Assign(&picture);
    ASSERT_NE(copy.Graphic(), picture.Graphic());
    // Made after the copy, so it must not show there, while the red pixel at 0,0 was set before
    // and must.
    picture.Bitmap().Canvas().SetPixels(1, 0, clRed);
    EXPECT_EQ(copy.Bitmap().Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(copy.Bitmap().Canvas().Pixels(1, 0), PictureColour(1, 0)) << "copied, not shared";

    picture.LoadFromResourceID(Module(), IDI_TEST_CROSS, TGraphicKind::Icon);
    EXPECT_EQ(picture.Graphic()->ClassName(), L"TIcon");
    EXPECT_EQ(picture.Width(), 32);
    // SetGraphic copies too: the two pictures end up with different icon objects.
    copy.SetGraphic(picture.Graphic());
    EXPECT_EQ(copy.Graphic()->ClassName(), L"TIcon");
    EXPECT_NE(copy.Graphic(), picture.Graphic());

    // The loads since the last check have raised the count, so it starts again from zero for the
    // next call.
    changes = 0;
    // Asking for the bitmap changes the picture if it holds something else: the icon is dropped
    // for an empty bitmap. The second call finds that bitmap and returns it, so only one change is
    // counted.
    TBitmap& bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), &bitmap) << "an icon gives way to a bitmap";
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(&picture.Bitmap(), &bitmap);
    EXPECT_EQ(changes, 1);

    picture.LoadFromResourceName(Module(), L"TESTPICTURE");
    // The failed load must leave the earlier bitmap in place.
    EXPECT_THROW(picture.LoadFromResourceID(Module(), 999), EResNotFound);
    EXPECT_EQ(picture.Width(), kWidth);
    // Assigning null empties the picture, while an object of an unsuitable class raises an
    // exception.
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    TStringList notAPicture;
    EXPECT_THROW(picture.Assign(&notAPicture), EConvertError);
}

class Images : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetColor(clSilver);
        form->SetClientSize(300, 200);
        form->Show();
        PumpMessages();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        image = std::make_unique<TImage>(form.get());
        image->SetParent(form.get());
        // No test picture is 50 by 40, so a change of size can't go unnoticed.
        image->SetBounds(5, 6, 50, 40);
    }
    void TearDown() override { image.reset(); }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TImage> image;
};

TEST_F(Images, AutoSizeTakesThePicturesSizeNowAndWhenItChanges) {
    EXPECT_FALSE(image->AutoSize());
    image->Picture().LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    // TRect serves here only to compare four numbers at once; its last two are width and height,
    // not edges.
    EXPECT_EQ((TRect{image->Left(), image->Top(), image->Width(), image->Height()}),
              (TRect{5, 6, 50, 40}));
    // Takes effect at once on the picture already loaded; later changes of the picture are then
    // followed without a further call.
    image->SetAutoSize(true);
    EXPECT_EQ((TRect{image->Left(), image->Top(), image->Width(), image->Height()}),
              (TRect{5, 6, kWidth, kHeight}));
    image->Picture().LoadFromResourceID(Module(), IDI_TEST_CHECKERS, TGraphicKind::Icon);
    EXPECT_EQ(image->Width(), 16);
    EXPECT_EQ(image->Height(), 16);
    image->Picture().SetGraphic(nullptr);
    EXPECT_EQ(image->Width(), 16) << "an empty picture keeps the size";
    EXPECT_EQ(image->Left(), 5);
}

TEST_F(Images, TheCanvasIsTheBitmapsAndOnlyABitmapHasOne) {
    // The image has no picture yet, so asking for its canvas creates a white bitmap of the
    // control's size.
    TBitmapCanvas& made = image->Canvas();
    ASSERT_NE(image->Picture().Graphic(), nullptr);
    EXPECT_EQ(image->Picture().Graphic()->ClassName(), L"TBitmap");
    ExpectBitmap(image->Picture().Bitmap(), 50, 40, [](int, int) { return clWhite; });
    EXPECT_EQ(&made, &image->Picture().Bitmap().Canvas());

    image->Picture().LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    EXPECT_EQ(&image->Canvas(), &image->Picture().Bitmap().Canvas());
    EXPECT_EQ(image->Canvas().Pixels(3, 2), PictureColour(3, 2));

    image->Picture().LoadFromResourceID(Module(), IDI_TEST_CROSS, TGraphicKind::Icon);
    try {
        // Unlike Bitmap() of the picture, this doesn't replace an icon; it raises an exception and
        // leaves the icon where it was.
        image->Canvas();
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), L"Can only modify an image if it contains a bitmap");
    }
    EXPECT_EQ(image->Picture().Graphic()->ClassName(), L"TIcon");
}

TEST_F(Images, ThePictureIsPaintedUnscaledAtTheTopLeftAndRepaintedWhenItChanges) {
    image->SetAutoSize(true);
    image->Picture().LoadFromResourceID(Module(), IDB_TEST_PICTURE);
    PumpMessages();
    // Wider and higher than the picture, which covers 5,6 up to but not including 42,29, so the
    // form's colour around it is checked too.
    const RECT around{0, 0, 60, 40};
    const auto expected = [](int X, int Y) {
        const int x = X - 5, y = Y - 6;
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight ? PictureColour(x, y) : clSilver;
    };
    const TWindowPixels shown(form->Handle(), around);
    int wrong = 0;
    for (std::size_t i = 0; i < shown.Size(); ++i) {
        const int x = static_cast<int>(i) % shown.Width(), y = static_cast<int>(i) / shown.Width();
        wrong += Colour(shown.At(i)) != expected(x, y);
    }
    EXPECT_EQ(wrong, 0);

    // Draws only into the bitmap; the control must notice the change and have itself painted
    // again.
    image->Picture().Bitmap().Canvas().SetPixels(0, 0, clBlue);
    PumpMessages();
    // The rectangle is a single pixel of the form, the one where the picture's 0,0 is shown.
    EXPECT_EQ(TWindowPixels(form->Handle(), RECT{5, 6, 6, 7}).Count(RGB(0, 0, 255)), 1);
}

}  // namespace
