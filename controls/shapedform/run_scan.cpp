/*
 * Turns a picture into one-pixel-high rectangles, one for each horizontal run of pixels that
 * differ from the top-left one.
 */
#include "controls/shapedform/run_scan.h"

void TRunPolygons::Clear() {
    FPoints.clear();
    FPointCounts.clear();
}

void TRunPolygons::AddRun(std::int32_t Left, std::int32_t Right, std::int32_t Top) {
    // Right and Top + 1 are exclusive edges: pixels 2 to 4 of row 0 give (2,0), (5,0), (5,1),
    // (2,1).
    FPoints.push_back({Left, Top});
    FPoints.push_back({Right, Top});
    FPoints.push_back({Right, Top + 1});
    FPoints.push_back({Left, Top + 1});
    FPointCounts.push_back(PointsPerRun);
}

void ScanRuns(const TPixelRows& Picture, TRunPoint Origin, TRunPolygons& Runs) {
    Runs.Clear();
    if (Picture.Width <= 0 || Picture.Height <= 0 || Picture.Top == nullptr) return;
    const std::uint8_t blue = Picture.Top[0], green = Picture.Top[1], red = Picture.Top[2];
    for (int y = 0; y < Picture.Height; ++y) {
        // A negative Stride walks back through memory, so Top must be the top row even when it is
        // stored last.
        const std::uint8_t* row = Picture.Top + y * Picture.Stride;
        run_scan_detail::ScanRow(
            Picture.Width, y,
            [row, blue, green, red](int x) {
                const std::uint8_t* pixel = row + 3 * static_cast<std::ptrdiff_t>(x);
                return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
            },
            Origin, Runs);
    }
}
