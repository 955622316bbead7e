// Which lines the edit control shows left to right where their characters' widths put
// them. It reorders a line that holds right-to-left characters. And Wine's control shapes
// each line as one script string, which fails for a line that splits into more than 254
// runs of one script and kind (HTML does, at almost every punctuation mark): the control
// then draws nothing of that line and places all its characters at the line's start.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string_view>

// True when the text holds a character of a right-to-left script or a right-to-left mark.
bool HoldsRightToLeft(std::wstring_view Text);

// Whether the control draws a line at all, asked of the control once per line text and
// font: each asking costs a failed shaping on a line the control does not draw.
class TDrawnLines {
  public:
    // The line's text starts at index Start, at client x LineLeft; Probe is the column of a
    // character of some width, whose right edge lies right of the line's start when the
    // control has shaped the line.
    bool Drawn(HWND Edit, HFONT Font, int Start, std::wstring_view Line, int LineLeft, int Probe);

    // Lines shorter than this split into fewer runs than the control can shape.
    static constexpr int kAlwaysShapedLength = 255;

  private:
    struct TEntry {
        std::uint64_t Hash = 0;
        int Length = -1;
        bool Drawn = false;
    };
    std::array<TEntry, 64> FEntries{};
    std::size_t FNext = 0;
    HFONT FFont = nullptr;
};
