// The committed skins and icon as the program takes them from its resources: each skin's
// window is every pixel that differs from the picture's top-left one, and the controls
// laid over a skin must lie on the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadResource(const std::string& Name) {
    std::ifstream in(VELMORA_SOURCE_DIR "/resources/" + Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d.at(at + i);
    return v;
}

// Inclusive pixel bounds.
struct TArea {
    int Left, Top, Right, Bottom;
};

struct TSkinCase {
    std::string Name;
    std::string File;
    int Width;
    int Height;
    // Where the window's controls lie on the skin, taken both as skin and as form
    // coordinates (the skin does not sit at the form's corner); none on the about window.
    std::optional<TArea> Controls;
};

void PrintTo(const TSkinCase& Case, std::ostream* Out) {
    *Out << Case.File;
}

class SkinPicture : public ::testing::TestWithParam<TSkinCase> {
  protected:
    void SetUp() override {
        data = ReadResource(GetParam().File);
        ASSERT_GE(data.size(), 54u) << GetParam().File << " missing or truncated";
        width = static_cast<int>(Le(data, 18, 4));
        height = static_cast<int>(Le(data, 22, 4));
        bits = Le(data, 10, 4);
        stride = (width * 3 + 3) / 4 * 4;
    }

    // 0xRRGGBB; the rows are stored bottom-up.
    uint32_t Pixel(int X, int Y) const {
        const size_t at = bits + static_cast<size_t>(height - 1 - Y) * stride + 3 * X;
        return Le(data, at, 3);
    }

    bool IsKey(int X, int Y) const { return Pixel(X, Y) == Pixel(0, 0); }

    std::vector<uint8_t> data;
    int width = 0, height = 0, stride = 0;
    uint32_t bits = 0;
};

TEST_P(SkinPicture, IsABottomUp24BitBitmapOfTheSkinsSize) {
    EXPECT_EQ(data[0], 'B');
    EXPECT_EQ(data[1], 'M');
    EXPECT_EQ(Le(data, 2, 4), data.size());
    EXPECT_EQ(Le(data, 14, 4), 40u);
    EXPECT_EQ(width, GetParam().Width);
    EXPECT_EQ(height, GetParam().Height);  // positive: bottom-up
    EXPECT_EQ(Le(data, 26, 2), 1u);
    EXPECT_EQ(Le(data, 28, 2), 24u);
    EXPECT_EQ(Le(data, 30, 4), 0u);  // BI_RGB
    EXPECT_EQ(bits, 54u);
    EXPECT_EQ(data.size(), bits + static_cast<size_t>(stride) * GetParam().Height);
}

TEST_P(SkinPicture, EndsEveryRowInTheKeyColour) {
    ASSERT_EQ(data.size(), bits + static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        EXPECT_TRUE(IsKey(width - 1, y)) << "row " << y;
}

TEST_P(SkinPicture, CutsOneRunARowOutOfOneBlockOfRows) {
    ASSERT_EQ(data.size(), bits + static_cast<size_t>(stride) * height);
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y) {
        int runs = 0;
        for (int x = 0; x < width; ++x)
            if (!IsKey(x, y) && (x == 0 || IsKey(x - 1, y))) ++runs;
        EXPECT_LE(runs, 1) << "a hole or a split in row " << y;
        if (runs == 0) continue;
        if (first < 0)
            first = y;
        else
            EXPECT_EQ(last, y - 1) << "row " << y << " after rows of key colour only";
        last = y;
    }
    // A shape from top to bottom, but for a margin above a shaped caption.
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 8);
    EXPECT_EQ(last, height - 1);
}

class SkinUnderControls : public SkinPicture {};

TEST_P(SkinUnderControls, HoldsTheControlsInsideTheShape) {
    ASSERT_TRUE(GetParam().Controls);
    ASSERT_EQ(data.size(), bits + static_cast<size_t>(stride) * height);
    const TArea a = *GetParam().Controls;
    int holes = 0;
    for (int y = a.Top; y <= a.Bottom; ++y)
        for (int x = a.Left; x <= a.Right; ++x)
            holes += IsKey(x, y);
    EXPECT_EQ(holes, 0);
}

// The window's edge against the desktop is cut along whole pixels; pixels blended
// towards the key colour there would show as a coloured fringe.
TEST_P(SkinPicture, IsOutlinedByOneDarkRimColour) {
    ASSERT_EQ(data.size(), bits + static_cast<size_t>(stride) * height);
    std::set<uint32_t> edge;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (IsKey(x, y)) continue;
            const bool outer = x == 0 || y == 0 || y == height - 1 || IsKey(x - 1, y) ||
                               IsKey(x + 1, y) || IsKey(x, y - 1) || IsKey(x, y + 1);
            if (outer) edge.insert(Pixel(x, y));
        }
    ASSERT_EQ(edge.size(), 1u);
    const uint32_t rim = *edge.begin();
    for (int shift : {0, 8, 16})
        EXPECT_LT((rim >> shift) & 0xFF, 0x40u);
}

// Panel1 at 17, 110 on the form, 590 x 364; the skin lies at 0, 8.
const TSkinCase kMain{"Main", "skin_main.bmp", 625, 477, TArea{17, 102, 607, 474}};
// Panel2 at 25, 92 on the form, 585 x 226; the skin lies at 8, 8.
const TSkinCase kBrowser{"Browser", "skin_browser.bmp", 616, 392, TArea{17, 84, 610, 318}};
const TSkinCase kAbout{"About", "skin_about.bmp", 442, 373, std::nullopt};

std::string CaseName(const ::testing::TestParamInfo<TSkinCase>& Info) {
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinPicture, ::testing::Values(kMain, kBrowser, kAbout), CaseName);
INSTANTIATE_TEST_SUITE_P(Skins, SkinUnderControls, ::testing::Values(kMain, kBrowser), CaseName);

TEST(ProgramIcon, Holds16And32PixelImagesWithAlphaAndAMaskThatAgree) {
    const std::vector<uint8_t> d = ReadResource("velmora.ico");
    ASSERT_GE(d.size(), 6u) << "resources/velmora.ico missing or truncated";
    EXPECT_EQ(Le(d, 0, 2), 0u);
    EXPECT_EQ(Le(d, 2, 2), 1u);  // icon, not cursor
    const uint32_t count = Le(d, 4, 2);
    std::set<int> sizes;
    for (uint32_t k = 0; k < count; ++k) {
        const size_t entry = 6 + 16 * k;
        const int w = d.at(entry) ? d.at(entry) : 256;
        SCOPED_TRACE(w);
        EXPECT_EQ(d.at(entry + 1), d.at(entry));
        EXPECT_EQ(Le(d, entry + 4, 2), 1u);
        EXPECT_EQ(Le(d, entry + 6, 2), 32u);
        const uint32_t bytes = Le(d, entry + 8, 4), at = Le(d, entry + 12, 4);
        const uint32_t maskStride = (w + 31) / 32 * 4;
        ASSERT_EQ(bytes, 40u + w * w * 4u + maskStride * w);
        ASSERT_LE(at + bytes, d.size());
        EXPECT_EQ(Le(d, at, 4), 40u);
        EXPECT_EQ(Le(d, at + 4, 4), static_cast<uint32_t>(w));
        EXPECT_EQ(Le(d, at + 8, 4), 2u * w);  // colours and mask stacked
        EXPECT_EQ(Le(d, at + 14, 2), 32u);
        int opaque = 0, mismatched = 0;
        const size_t mask = at + 40 + w * w * 4;
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t alpha = d.at(at + 40 + (y * w + x) * 4 + 3);
                const bool transparent = (d.at(mask + y * maskStride + x / 8) >> (7 - x % 8)) & 1;
                mismatched += transparent != (alpha == 0);
                opaque += alpha == 255;
            }
        EXPECT_EQ(mismatched, 0);
        EXPECT_GT(opaque, w * w / 2);
        sizes.insert(w);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

}  // namespace
