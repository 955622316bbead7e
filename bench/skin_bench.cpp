// Under Wine: the three windows' regions made from their skins' bitmaps as the skin control
// makes them (each picture's pixels read once from its bits), against the same regions
// made the literal way, every pixel read through a device context one at a time
// (GetPixel), as a canvas's pixel access does. Both scan the same runs and make each region
// in one call; the bitmaps are loaded beforehand. The two take turns and keep their
// medians.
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;
    std::array<TBitmap, std::size(kSkins)> pictures;
    for (std::size_t i = 0; i < std::size(kSkins); ++i)
        pictures[i].LoadFromResourceID(GetModuleHandleW(nullptr), kSkins[i].Resource);

    std::vector<double> fast;
    std::vector<double> literal;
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
        for (std::size_t i = 0; i < std::size(kSkins); ++i) {
            if (!fastRegions[i] || !EqualRgn(fastRegions[i].Get(), literalRegions[i].Get())) {
                std::fprintf(stderr, "skin %zu: the two ways give different regions\n", i);
                return 1;
            }
        }
        if (round == 0) continue;  // warming up
        fast.push_back(fastTime);
        literal.push_back(literalTime);
    }
    const double f = bench::Median(fast) * 1000;
    const double l = bench::Median(literal) * 1000;
    std::printf(
        "Three skin regions (median of %d): from the bits %.2f ms, pixel by pixel %.1f ms\n",
        rounds, f, l);
    std::printf("skin_regions_vs_pixel_reads: %.3f\n", f / l);
    return 0;
}
