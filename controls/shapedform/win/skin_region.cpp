/*
 * Turns a skin's picture into a window region: the bitmap is described as raw pixel rows, scanned
 * into run polygons, and handed to GDI in a single call.
 */
#include "controls/shapedform/win/skin_region.h"

#include <cstddef>

#include "platform/win/os_error.h"

namespace {

// The picture's rows as the run scan reads them, straight from the bitmap's bits.
TPixelRows RowsOf(const TBitmap& Bitmap) {
    TPixelRows rows;
    rows.Width = Bitmap.Width();
    rows.Height = Bitmap.Height();
    rows.Top = Bitmap.ScanLine(0);
    // Measured between two row addresses, so it is negative when the rows are stored bottom up; a
    // single row has no second address to measure.
    rows.Stride = rows.Height > 1 ? Bitmap.ScanLine(1) - rows.Top : 0;
    return rows;
}

}  // namespace

// RegionOfRuns casts TRunPoint arrays to POINT arrays, so the two layouts must match.
static_assert(sizeof(TRunPoint) == sizeof(POINT) && alignof(TRunPoint) == alignof(POINT) &&
              offsetof(TRunPoint, X) == offsetof(POINT, x) &&
              offsetof(TRunPoint, Y) == offsetof(POINT, y));

TRegionHandle RegionOfRuns(const TRunPolygons& Runs) {
    if (Runs.Empty()) return {};
    TRegionHandle region(CreatePolyPolygonRgn(reinterpret_cast<const POINT*>(Runs.Points()),
                                              Runs.PointCounts(), Runs.Count(), WINDING));
    if (!region) RaiseLastOSError();
    return region;
}

TRegionHandle SkinRegion(const TBitmap& Picture, TRunPoint Origin) {
    TRunPolygons runs;
    ScanRuns(RowsOf(Picture), Origin, runs);
    return RegionOfRuns(runs);
}
