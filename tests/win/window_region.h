// What a window's region holds, pixel by pixel, for tests of shaped windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win/bitmap.h"
#include "platform/win/win_handles.h"

// Which window pixels the region holds, row by row ('#' in, '.' out).
inline std::vector<std::string> RegionMask(HWND Window) {
    RECT bounds;
    GetWindowRect(Window, &bounds);
    TRegionHandle region(CreateRectRgn(0, 0, 0, 0));
    std::vector<std::string> mask;
    if (GetWindowRgn(Window, region.Get()) == ERROR) return mask;
    for (int y = 0; y < bounds.bottom - bounds.top; ++y) {
        std::string row;
        for (int x = 0; x < bounds.right - bounds.left; ++x)
            row += PtInRegion(region.Get(), x, y) ? '#' : '.';
        mask.push_back(row);
    }
    return mask;
}

// What the region should hold: the picture's pixels that are not of the key colour, at
// the picture's place on the form.
inline std::vector<std::string> ExpectedMask(HWND Window, TBitmapCanvas& Picture, int Width,
                                             int Height, int Left, int Top) {
    RECT bounds;
    GetWindowRect(Window, &bounds);
    const TColor key = Picture.Pixels(0, 0);
    std::vector<std::string> mask;
    for (int y = 0; y < bounds.bottom - bounds.top; ++y) {
        std::string row;
        for (int x = 0; x < bounds.right - bounds.left; ++x) {
            const int px = x - Left;
            const int py = y - Top;
            const bool in =
                px >= 0 && py >= 0 && px < Width && py < Height && Picture.Pixels(px, py) != key;
            row += in ? '#' : '.';
        }
        mask.push_back(row);
    }
    return mask;
}

inline bool HasRegion(HWND Window) {
    TRegionHandle region(CreateRectRgn(0, 0, 0, 0));
    return GetWindowRgn(Window, region.Get()) != ERROR;
}

// The window's region, when it has one, covers the whole window.
inline bool WholeWindow(HWND Window) {
    TRegionHandle region(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(Window, region.Get()) == ERROR) return true;
    RECT bounds;
    GetWindowRect(Window, &bounds);
    TRegionHandle whole(
        CreateRectRgn(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top));
    return EqualRgn(region.Get(), whole.Get()) != 0;
}
