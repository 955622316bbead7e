// Under Wine: the three windows' regions made from their skins' bitmaps as the skin control
// makes them (each picture's pixels read once from its bits), against two baselines: the
// literal way, every pixel read through a device context one at a time (GetPixel), as a
// canvas's pixel access does, scanning the same runs; and the plain way, the picture's
// pixels copied out with one GetDIBits, a rectangle for each run of a row, and one
// ExtCreateRegion. Each makes a region in one call; the bitmaps are loaded beforehand. The
// three take turns and keep their medians.
//
// Usage: skin_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "bench/wall_clock.h"
#include "controls/shapedform/run_scan.h"
#include "controls/shapedform/win/skin_region.h"
#include "platform/win/bitmap.h"
#include "resources/resource.h"

namespace {

constexpr int kDefaultRounds = 7;

struct TSkin {
    int Resource;
    TRunPoint Origin;  // the skin control's place on its form
};
constexpr TSkin kSkins[] = {
    {IDB_SKIN_MAIN, {0, 8}}, {IDB_SKIN_BROWSER, {8, 8}}, {IDB_SKIN_ABOUT, {8, 8}}};

TRegionHandle LiteralRegion(const TBitmap& Picture, TRunPoint Origin) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Picture.Handle());
    TRunPolygons runs;
    ScanRuns(
        Picture.Width(), Picture.Height(), [dc](int X, int Y) { return GetPixel(dc, X, Y); },
        Origin, runs);
    SelectObject(dc, old);
    DeleteDC(dc);
    return RegionOfRuns(runs);
}

// The plain way: one row of rectangles after another, the key colour the top-left pixel's.
TRegionHandle PlainRegion(const TBitmap& Picture, TRunPoint Origin) {
    const int width = Picture.Width();
    const int height = Picture.Height();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, Picture.Handle(), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    const DWORD key = pixels[0];
    std::vector<RECT> rects;
    for (int y = 0; y < height; ++y) {
        const DWORD* row = &pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width;) {
            if (row[x] == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && row[x] != key)
                ++x;
            rects.push_back({Origin.X + start, Origin.Y + y, Origin.X + x, Origin.Y + y + 1});
        }
    }
    std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh = {
        sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), 0, {0, 0, 0, 0}};
    std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(region->Buffer));
    return TRegionHandle(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;
    std::array<TBitmap, std::size(kSkins)> pictures;
    for (std::size_t i = 0; i < std::size(kSkins); ++i)
        pictures[i].LoadFromResourceID(GetModuleHandleW(nullptr), kSkins[i].Resource);

    std::vector<double> fast;
    std::vector<double> literal;
    std::vector<double> plain;
    for (int round = 0; round <= rounds; ++round) {
        double start = bench::Now();
        std::vector<TRegionHandle> fastRegions;
        for (std::size_t i = 0; i < std::size(kSkins); ++i)
            fastRegions.push_back(SkinRegion(pictures[i], kSkins[i].Origin));
        const double fastTime = bench::Now() - start;
        start = bench::Now();
        std::vector<TRegionHandle> literalRegions;
        for (std::size_t i = 0; i < std::size(kSkins); ++i)
            literalRegions.push_back(LiteralRegion(pictures[i], kSkins[i].Origin));
        const double literalTime = bench::Now() - start;
        start = bench::Now();
        std::vector<TRegionHandle> plainRegions;
        for (std::size_t i = 0; i < std::size(kSkins); ++i)
            plainRegions.push_back(PlainRegion(pictures[i], kSkins[i].Origin));
        const double plainTime = bench::Now() - start;
        for (std::size_t i = 0; i < std::size(kSkins); ++i) {
            if (!fastRegions[i] || !EqualRgn(fastRegions[i].Get(), literalRegions[i].Get()) ||
                !plainRegions[i] || !EqualRgn(fastRegions[i].Get(), plainRegions[i].Get())) {
                std::fprintf(stderr, "skin %zu: the two ways give different regions\n", i);
                return 1;
            }
        }
        if (round == 0) continue;  // warming up
        fast.push_back(fastTime);
        literal.push_back(literalTime);
        plain.push_back(plainTime);
    }
    const double f = bench::Median(fast) * 1000;
    const double l = bench::Median(literal) * 1000;
    const double p = bench::Median(plain) * 1000;
    std::printf(
        "Three skin regions (median of %d): from the bits %.2f ms, one GetDIBits and one "
        "ExtCreateRegion of rectangles %.2f ms, pixel by pixel with GetPixel %.1f ms\n",
        rounds, f, p, l);
    std::printf("skin_regions_vs_pixel_reads: %.3f\n", f / l);
    std::printf("skin_regions_vs_one_dib_read: %.3f\n", f / p);
    return 0;
}
