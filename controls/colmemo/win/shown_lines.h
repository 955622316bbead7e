// Which lines the edit control shows left to right where their characters' widths put
// them. It reorders a line that holds right-to-left characters. And Wine's control shapes
// each line as one script string, which fails for a long line that splits into too many
// runs (HTML does, at almost every punctuation mark): it then answers the line's start for
// every character of the line, and draws the line's text only while it has the focus, side
// by side at the characters' widths; without the focus it draws nothing of it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string_view>

// True when the text holds a character of a right-to-left script or a right-to-left mark.
bool HoldsRightToLeft(std::wstring_view Text);

// Whether the control has shaped a line, asked of the control once per line text and
// font: each asking costs a failed shaping on a line it cannot shape.
class TShapedLines {
  public:
    // The line's text starts at index Start, at client x LineLeft; Probe is the column of a
    // character of some width, whose right edge lies right of the line's start when the
    // control has shaped the line.
    bool Shaped(HWND Edit, HFONT Font, int Start, std::wstring_view Line, int LineLeft, int Probe);

    // Lines shorter than this split into fewer runs than the control can shape.
    static constexpr int kAlwaysShapedLength = 255;
    // The control shapes a line of up to this many script items.
    static constexpr int kMostItems = 255;
    // Whether a line splits into so many more items than the control can shape that it
    // cannot shape it, edited as it may be, without asking the control: typing on such a
    // line would otherwise ask at every keystroke, at the cost of a failed shaping of the
    // whole line each time.
    static bool BeyondShaping(std::wstring_view Line);

  private:
    struct TEntry {
        std::uint64_t Hash = 0;
        int Length = -1;
        bool Shaped = false;
    };
    std::array<TEntry, 64> FEntries{};
    std::size_t FNext = 0;
    HFONT FFont = nullptr;
};
