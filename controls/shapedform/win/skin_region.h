// The window region of a skin: all runs of its picture in one region, made in one call.
#pragma once

#include "controls/shapedform/run_scan.h"
#include "platform/win/bitmap.h"
#include "platform/win/win_handles.h"

// The union of Runs (WINDING fill); no handle when there are none, for an empty region
// would leave a window that can be neither seen nor reached. Raises EOSError when the
// system cannot make it.
TRegionHandle RegionOfRuns(const TRunPolygons& Runs);

// The region of Picture's shape shifted by Origin, its pixels read once from its bits;
// no handle when the picture has only the key colour.
TRegionHandle SkinRegion(const TBitmap& Picture, TRunPoint Origin);
