// The committed toolbar pictures as a speed button takes them: 24-bit bitmaps whose
// bottom-left colour is left out; a disabled picture is the system's embossed grey look.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF00FF;
// The grey the pictures' soft edges are laid over: only the white copy is lighter.
constexpr uint32_t kFace = 0xE0;

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d.at(at + i);
    return v;
}

struct TPicture {
    explicit TPicture(const std::string& Name) {
        std::ifstream in(VELMORA_SOURCE_DIR "/resources/" + Name, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.size() < 54) return;
        width = static_cast<int>(Le(data, 18, 4));
        height = static_cast<int>(Le(data, 22, 4));
        bits = Le(data, 10, 4);
        stride = (width * 3 + 3) / 4 * 4;
    }

    bool Complete() const {
        return data.size() >= 54 && width > 0 && height > 0 &&
               data.size() == bits + static_cast<size_t>(stride) * height;
    }

    // 0xRRGGBB, (0, 0) the top-left; the rows are stored bottom-up.
    uint32_t Pixel(int X, int Y) const {
        return Le(data, bits + static_cast<size_t>(height - 1 - Y) * stride + 3 * X, 3);
    }

    bool Drawn(int X, int Y) const {
        return X >= 0 && Y >= 0 && X < width && Y < height && Pixel(X, Y) != kClear;
    }

    std::vector<uint8_t> data;
    int width = 0, height = 0, stride = 0;
    uint32_t bits = 0;
};

// As the speed button weighs a colour when it makes a disabled look.
int Lightness(uint32_t C) {
    return (((C >> 16) & 0xFF) * 30 + ((C >> 8) & 0xFF) * 59 + (C & 0xFF) * 11) / 100;
}

struct TButtonCase {
    std::string Name;
    int Width;
    int Height;
    bool HasDisabled;
};

void PrintTo(const TButtonCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ButtonPicture : public ::testing::TestWithParam<TButtonCase> {};

TEST_P(ButtonPicture, IsABottomUp24BitBitmapOfItsSizeClearAtTheBottomLeft) {
    std::vector<std::string> files{"button_" + GetParam().Name + ".bmp"};
    if (GetParam().HasDisabled) files.push_back("button_" + GetParam().Name + "_disabled.bmp");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const TPicture p(file);
        ASSERT_GE(p.data.size(), 54u) << "missing or truncated";
        EXPECT_EQ(p.data[0], 'B');
        EXPECT_EQ(p.data[1], 'M');
        EXPECT_EQ(Le(p.data, 2, 4), p.data.size());
        EXPECT_EQ(Le(p.data, 14, 4), 40u);
        EXPECT_EQ(p.width, GetParam().Width);
        EXPECT_EQ(p.height, GetParam().Height);  // positive: bottom-up
        EXPECT_EQ(Le(p.data, 28, 2), 24u);
        EXPECT_EQ(Le(p.data, 30, 4), 0u);  // BI_RGB
        ASSERT_TRUE(p.Complete());
        EXPECT_EQ(p.Pixel(0, p.height - 1), kClear);
    }
}

// The button's own disabled look keeps only the dark pixels, so a picture needs enough of
// them to stay recognisable; and it must not fill its whole box, or it reads as a tile.
TEST_P(ButtonPicture, HasDarkInkAndRoomAroundIt) {
    const TPicture p("button_" + GetParam().Name + ".bmp");
    ASSERT_TRUE(p.Complete());
    int drawn = 0, dark = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!p.Drawn(x, y)) continue;
            ++drawn;
            dark += Lightness(p.Pixel(x, y)) < 192;
        }
    const int area = p.width * p.height;
    EXPECT_GE(dark, area / 6);
    EXPECT_LT(drawn, area * 9 / 10);
}

class DisabledButtonPicture : public ::testing::TestWithParam<TButtonCase> {};

// Greys only: a shadow-grey shape lying on the normal picture's pixels over a white copy
// of it one pixel down and right, blended at their edges.
TEST_P(DisabledButtonPicture, IsTheShapeInShadowGreyOverAWhiteCopyOffsetByOnePixel) {
    const TPicture normal("button_" + GetParam().Name + ".bmp");
    const TPicture look("button_" + GetParam().Name + "_disabled.bmp");
    ASSERT_TRUE(normal.Complete());
    ASSERT_TRUE(look.Complete());
    ASSERT_EQ(look.width, normal.width);
    ASSERT_EQ(look.height, normal.height);
    int coloured = 0, shadows = 0, whites = 0, strays = 0;
    for (int y = 0; y < look.height; ++y)
        for (int x = 0; x < look.width; ++x) {
            if (!look.Drawn(x, y)) continue;
            const uint32_t c = look.Pixel(x, y);
            const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
            coloured += r != g || g != b;
            shadows += r <= 0x90;
            whites += r > kFace;
            strays += !normal.Drawn(x, y) && !normal.Drawn(x - 1, y - 1);
        }
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(strays, 0);
    EXPECT_GE(shadows, look.width * look.height / 8);
    EXPECT_GE(whites, look.width);
    // Where the shape's lower right edge lies on the clear ground, its white copy shows.
    int edgeWhites = 0;
    for (int y = 1; y < look.height; ++y)
        for (int x = 1; x < look.width; ++x)
            edgeWhites += look.Drawn(x, y) && (look.Pixel(x, y) & 0xFF) > kFace &&
                          !normal.Drawn(x, y) && normal.Drawn(x - 1, y - 1);
    EXPECT_GE(edgeWhites, 4);
}

const TButtonCase kNew{"new", 16, 16, true};
const TButtonCase kSave{"save", 18, 18, false};
const TButtonCase kSaveAs{"save_as", 19, 19, false};
const TButtonCase kOpen{"open", 19, 17, false};
const TButtonCase kTest{"test", 19, 20, false};
const TButtonCase kUndo{"undo", 16, 16, true};
const TButtonCase kAbout{"about", 16, 16, true};
const TButtonCase kClose{"close", 16, 16, true};

std::string CaseName(const ::testing::TestParamInfo<TButtonCase>& Info) {
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Toolbar, ButtonPicture,
                         ::testing::Values(kNew, kSave, kSaveAs, kOpen, kTest, kUndo, kAbout,
                                           kClose),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Toolbar, DisabledButtonPicture,
                         ::testing::Values(kNew, kUndo, kAbout, kClose), CaseName);

}  // namespace
