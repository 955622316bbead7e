// The skin's run scan against a plain one: a picture from the input (a 24-bit BMP file as
// the skins are, or a small header and its pixels), scanned from its rows, top-down or
// bottom-up with padded rows, and pixel by pixel; the runs must be those of a plain walk
// over every pixel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/shapedform/run_scan.h"
#include "fuzz_support.h"

namespace {

std::uint32_t Le32(const std::uint8_t* P) {
    return P[0] | P[1] << 8 | P[2] << 16 | static_cast<std::uint32_t>(P[3]) << 24;
}

struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // top row first, three bytes a pixel, no padding
};

// A BMP's 24-bit pixels (rows bottom-up, padded to four bytes) when the input is one;
// otherwise width and height from the first two bytes and the pixels from the rest,
// repeated to fill the picture.
TPicture PictureOf(const std::uint8_t* Data, std::size_t Size) {
    TPicture picture;
    if (Size >= 54 && Data[0] == 'B' && Data[1] == 'M' && (Data[28] | Data[29] << 8) == 24) {
        const std::uint32_t offset = Le32(Data + 10);
        const int width = static_cast<int>(Le32(Data + 18));
        const int height = static_cast<int>(Le32(Data + 22));
        if (width > 0 && width <= 4096 && height > 0 && height <= 4096) {
            const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
            if (offset <= Size && (Size - offset) / stride >= std::size_t(height)) {
                picture.Width = width;
                picture.Height = height;
                for (int y = height - 1; y >= 0; --y) {
                    const std::uint8_t* row = Data + offset + std::size_t(y) * stride;
                    picture.Pixels.insert(picture.Pixels.end(), row, row + 3 * width);
                }
                return picture;
            }
        }
    }
    if (Size < 3) return picture;
    picture.Width = Data[0] % 80;
    picture.Height = Data[1] % 40;
    const std::size_t bytes = std::size_t(picture.Width) * picture.Height * 3;
    for (std::size_t i = 0; i < bytes; ++i)
        picture.Pixels.push_back(Data[2 + i % (Size - 2)] & 0x83);  // few colours, long runs
    return picture;
}

bool SameRuns(const TRunPolygons& A, const TRunPolygons& B) {
    return A.Count() == B.Count() &&
           std::equal(A.Points(), A.Points() + A.Count() * TRunPolygons::PointsPerRun,
                      B.Points()) &&
           std::equal(A.PointCounts(), A.PointCounts() + A.Count(), B.PointCounts());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const TPicture picture = PictureOf(Data, Size);
    const TRunPoint origin{Size > 0 ? static_cast<std::int32_t>(Data[Size - 1]) - 128 : 0,
                           static_cast<std::int32_t>(Size % 300) - 150};
    auto pixel = [&](int X, int Y) {
        const std::uint8_t* p = picture.Pixels.data() + (std::size_t(Y) * picture.Width + X) * 3;
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    };

    // Every pixel not of the top-left pixel's colour belongs to the window, row by row.
    TRunPolygons plain;
    plain.Clear();
    for (int y = 0; y < picture.Height && picture.Width > 0; ++y) {
        int x = 0;
        while (x < picture.Width) {
            if (pixel(x, y) == pixel(0, 0)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.Width && pixel(x, y) != pixel(0, 0))
                ++x;
            plain.AddRun(origin.X + start, origin.X + x, origin.Y + y);
        }
    }

    // The same picture in the layouts a bitmap's bits come in, scanned into one kept
    // TRunPolygons as the skin keeps it.
    TRunPolygons runs;
    const std::size_t rowBytes = std::size_t(picture.Width) * 3;
    for (const std::size_t padding : {std::size_t{0}, (4 - rowBytes % 4) % 4 + 4}) {
        for (const bool bottomUp : {false, true}) {
            const std::size_t stride = rowBytes + padding;
            std::vector<std::uint8_t> bits(stride * picture.Height, 0xA5);
            for (int y = 0; y < picture.Height && rowBytes > 0; ++y) {
                const int row = bottomUp ? picture.Height - 1 - y : y;
                std::memcpy(bits.data() + std::size_t(row) * stride,
                            picture.Pixels.data() + std::size_t(y) * rowBytes, rowBytes);
            }
            TPixelRows rows;
            rows.Width = picture.Width;
            rows.Height = picture.Height;
            rows.Stride = bottomUp ? -static_cast<std::ptrdiff_t>(stride)
                                   : static_cast<std::ptrdiff_t>(stride);
            rows.Top = bits.empty() ? nullptr
                                    : bits.data() + (bottomUp ? (picture.Height - 1) * stride : 0);
            ScanRuns(rows, origin, runs);
            Require(SameRuns(runs, plain), "the scan of the rows gives other runs");
        }
    }
    ScanRuns(picture.Width, picture.Height, pixel, origin, runs);
    Require(SameRuns(runs, plain), "the scan pixel by pixel gives other runs");
    return 0;
}
