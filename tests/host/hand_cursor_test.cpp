#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> ReadCursorFile() {
    std::ifstream in(VELMORA_SOURCE_DIR "/resources/hand.cur", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d.at(at + i);
    return v;
}

// Pixel classes read from the two masks of the single image.
enum class Px { Transparent, Black, White };

class HandCursor : public ::testing::Test {
  protected:
    void SetUp() override {
        data = ReadCursorFile();
        ASSERT_GE(data.size(), 22u) << "resources/hand.cur missing or truncated";
        image = Le(data, 18, 4);
    }

    // Only meaningful for the 32 x 32, 1 bpp layout the header test checks.
    Px Pixel(int x, int y) const {
        const size_t rowBytes = 4;
        const size_t xorMask = image + 40 + 2 * 4;
        const size_t andMask = xorMask + 32 * rowBytes;
        const size_t offset = (31 - y) * rowBytes + x / 8;  // rows are stored bottom-up
        const int bit = 7 - x % 8;
        const bool andBit = (data.at(andMask + offset) >> bit) & 1;
        const bool xorBit = (data.at(xorMask + offset) >> bit) & 1;
        if (andBit) return Px::Transparent;
        return xorBit ? Px::White : Px::Black;
    }

    std::vector<uint8_t> data;
    uint32_t image = 0;
};

TEST_F(HandCursor, IsOne32x32MonochromeImageWithTheHotSpotAt13And9) {
    EXPECT_EQ(Le(data, 0, 2), 0u);
    EXPECT_EQ(Le(data, 2, 2), 2u);  // cursor, not icon
    EXPECT_EQ(Le(data, 4, 2), 1u);
    EXPECT_EQ(data[6], 32);
    EXPECT_EQ(data[7], 32);
    EXPECT_EQ(Le(data, 10, 2), 13u);
    EXPECT_EQ(Le(data, 12, 2), 9u);
    const uint32_t bytes = Le(data, 14, 4);
    ASSERT_EQ(image + bytes, data.size());

    EXPECT_EQ(Le(data, image, 4), 40u);
    EXPECT_EQ(Le(data, image + 4, 4), 32u);
    EXPECT_EQ(Le(data, image + 8, 4), 64u);  // XOR and AND masks stacked
    EXPECT_EQ(Le(data, image + 12, 2), 1u);
    EXPECT_EQ(Le(data, image + 14, 2), 1u);
    EXPECT_EQ(Le(data, image + 16, 4), 0u);
    EXPECT_EQ(Le(data, image + 40, 4), 0x000000u);  // palette index 0 is black
    EXPECT_EQ(Le(data, image + 44, 4), 0xFFFFFFu);
    EXPECT_EQ(bytes, 40u + 8u + 2u * 32u * 4u);
}

TEST_F(HandCursor, HotSpotIsOnTheTipOfAnOutlinedWhiteHand) {
    ASSERT_EQ(data.size(), image + 40u + 8u + 2u * 32u * 4u);

    EXPECT_NE(Pixel(13, 9), Px::Transparent);
    int top = 0;
    while (top < 32 && Pixel(13, top) == Px::Transparent)
        ++top;
    EXPECT_LE(top, 9);
    EXPECT_GE(top, 8);  // the tip itself, not some stray pixel far above it
    EXPECT_EQ(Pixel(13, top), Px::Black);

    int counts[3] = {};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ++counts[static_cast<int>(Pixel(x, y))];
    EXPECT_GT(counts[static_cast<int>(Px::Transparent)], 0);
    EXPECT_GT(counts[static_cast<int>(Px::Black)], 0);
    EXPECT_GT(counts[static_cast<int>(Px::White)], 0);

    // Along the image border nothing is drawn, so the outline closes inside it.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Pixel(i, 0), Px::Transparent);
        EXPECT_EQ(Pixel(0, i), Px::Transparent);
        EXPECT_EQ(Pixel(31, i), Px::Transparent);
    }
}

}  // namespace
