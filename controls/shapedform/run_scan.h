// The scan that outlines a skin: every pixel whose colour differs from the picture's
// top-left pixel (the key colour) belongs to the window. Each row's horizontal runs of
// such pixels become rectangles of four points, ready for CreatePolyPolygonRgn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Layout-compatible with the Windows POINT, so that a scan's points go to the region call
// as they are.
struct TRunPoint {
    std::int32_t X;
    std::int32_t Y;
    bool operator==(const TRunPoint&) const = default;
};

// The runs of a scan, four points a run. The buffers are kept between scans and only
// grow, so a scan that finds no more runs than an earlier one allocates nothing.
class TRunPolygons {
  public:
    static constexpr int PointsPerRun = 4;

    // Forgets the runs, keeps the buffers.
    void Clear();
    // Records the run covering the pixels Left to Right - 1 of row Top, as the points
    // (Left, Top), (Right, Top), (Right, Top + 1), (Left, Top + 1).
    void AddRun(std::int32_t Left, std::int32_t Right, std::int32_t Top);

    int Count() const { return static_cast<int>(FPointCounts.size()); }
    bool Empty() const { return FPointCounts.empty(); }
    // Count() * PointsPerRun points.
    const TRunPoint* Points() const { return FPoints.data(); }
    // Count() point counts, each PointsPerRun.
    const int* PointCounts() const { return FPointCounts.data(); }

  private:
    std::vector<TRunPoint> FPoints;
    std::vector<int> FPointCounts;
};

// A picture of 24-bit pixels, three bytes each in the order blue, green, red, as a
// bitmap's bits hold them.
struct TPixelRows {
    int Width = 0;
    int Height = 0;
    // The first byte of the top row.
    const std::uint8_t* Top = nullptr;
    // Bytes from one row to the row below it: negative for bits stored bottom row first.
    std::ptrdiff_t Stride = 0;
};

namespace run_scan_detail {

// Records the runs of row Y, where IsKey(x) tells whether pixel x has the key colour.
// Reads every pixel once. A run still open at the right edge ends there.
template <class TIsKey>
void ScanRow(int Width, int Y, TIsKey&& IsKey, TRunPoint Origin, TRunPolygons& Runs) {
    int x = 0;
    while (x < Width) {
        while (x < Width && IsKey(x))
            ++x;
        if (x == Width) break;
        const int start = x;
        while (x < Width && !IsKey(x))
            ++x;
        Runs.AddRun(Origin.X + start, Origin.X + x, Origin.Y + Y);
    }
}

}  // namespace run_scan_detail

// Replaces Runs by the runs of Picture, shifted by Origin. A picture without pixels, or
// without bits, has no runs.
void ScanRuns(const TPixelRows& Picture, TRunPoint Origin, TRunPolygons& Runs);

// The same scan over pixels read one at a time: PixelAt(x, y) gives pixel (x, y), as any
// value that compares with ==; the key colour is PixelAt(0, 0).
template <class TPixelAt>
void ScanRuns(int Width, int Height, TPixelAt&& PixelAt, TRunPoint Origin, TRunPolygons& Runs) {
    Runs.Clear();
    if (Width <= 0 || Height <= 0) return;
    const auto key = PixelAt(0, 0);
    for (int y = 0; y < Height; ++y)
        run_scan_detail::ScanRow(
            Width, y, [&](int x) { return PixelAt(x, y) == key; }, Origin, Runs);
}
