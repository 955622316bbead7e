// Where the edit control puts the lines and characters near the visible ones, worked out
// for one drawing pass from a copy of those lines and the font's widths instead of asked
// character by character. The control's own answers cost time that grows with the line
// number and with the column, wrap at 16 bits, and under Wine place every character of a
// line it cannot shape at the line's start.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/colmemo/win/edit_text.h"
#include "controls/colmemo/win/shown_lines.h"
#include "platform/graphics_types.h"
#include "platform/win/win_handles.h"

class TEditLayout {
  public:
    TEditLayout() = default;
    ~TEditLayout();
    TEditLayout(const TEditLayout&) = delete;
    TEditLayout& operator=(const TEditLayout&) = delete;

    // Copies the visible lines, LinesAbove lines above them and two below, and measures
    // the control's font. The text is not kept locked.
    void Begin(HWND Edit, int LinesAbove, TTextAccess Access);
    void End();
    bool Active() const { return FEdit != nullptr; }
    // Positions and lines are worked out here; a control that wraps its lines answers
    // them itself.
    bool Measures() const { return FMeasures; }
    int TextLength() const { return FLength; }
    // The copied characters from Start on, when the copy holds all of them.
    bool CopyText(int Start, int Length, wchar_t* Buffer) const;
    // Known when the copy reaches the end of the text: whether its last line is empty
    // (the text is empty or ends with a line break).
    std::optional<bool> LastLineEmpty() const;

    // The control's answer, when it can be worked out here.
    std::optional<int> LineIndex(int Line) const;
    std::optional<int> LineLength(int Index) const;
    std::optional<int> LineFromChar(int Index) const;
    std::optional<TPoint> PosFromChar(int Index);
    // The control's EM_POSFROMCHAR reply for a character of Line, its 16-bit halves
    // widened as the lines are placed.
    TPoint PlaceReply(DWORD Reply, int Line) const;
    // Whether the characters Beg to End of one line are shown where PosFromChar places
    // them: not on a line the control reorders, nor on a line not copied. A line the
    // control cannot shape it draws only while it has the focus; without the focus
    // DrawUnshapedLines draws it.
    bool DrawsInPlace(int Beg, int End);
    // Without the focus, draws the text of the lines in view that the control cannot
    // shape, as the control draws them with the focus: as plain text, its characters
    // side by side at their widths, tabs eight average character widths apart. DC has the
    // control's font and text colour.
    void DrawUnshapedLines(HDC DC);

    // Only this part of the formatting rectangle is drawn on in this pass (the DC's clip).
    void LimitDrawArea(const RECT& Area);
    // The part of a text drawn at X, Y on one line that can reach the area drawn on, X
    // moved to its first character; empty when none can.
    std::wstring_view VisiblePart(int& X, int Y, std::wstring_view Text) const;
    RECT FormatRect() const { return FFormat; }
    // The font's line height as the last pass measured it; 0 before any pass.
    int LineHeight() const { return FLineHeight; }
    // The last pass met a line that the control draws only while it has the focus.
    bool MetUnshapedLine() const { return FMetUnshapedLine; }

  private:
    struct TKnownLine {
        int Start = 0;
        int Length = 0;                // without the line break
        signed char RightToLeft = -1;  // -1 until asked
        signed char Shaped = -1;
    };
    bool IsRightToLeft(TKnownLine& Line) const;
    bool IsShaped(TKnownLine& Line);
    // A line the control draws as plain text, and only while it has the focus.
    bool IsUnshaped(TKnownLine& Line);
    // The known line that holds Index (its line break included), or -1.
    int KnownLineOf(int Index) const;
    std::wstring_view LineText(const TKnownLine& Line) const;
    void MeasureFont();
    int FirstVisibleStart(std::wstring_view Text);
    void FindLineLeft(std::wstring_view Text);
    // The width of a character drawn on its own, or -1 for one the control may draw
    // with another font.
    int CharWidth(wchar_t C) const;

    HWND FEdit = nullptr;
    TMemoryDC FDC;
    HFONT FFont = nullptr;
    bool FMeasures = false;
    int FLength = 0;
    std::wstring FText;  // the known lines' characters, from FTextStart on
    int FTextStart = 0;
    int FFirstKnownLine = 0;  // in the control's count of lines
    int FFirstVisibleLine = 0;
    std::vector<TKnownLine> FLines;
    bool FKnownToEnd = false;  // the last known line is the text's last line
    RECT FFormat{};
    RECT FDrawArea{};
    int FLineLeft = 0;  // client x of every line's start, scrolled sideways
    int FLineHeight = 0;
    int FTabWidth = 0;
    int FUnshapedTabWidth = 0;
    std::array<int, 256> FWidths{};

    // Where the last position was worked out, so the next one on the line goes on from it.
    int FCursorLine = -1;
    int FCursorColumn = 0;
    int FCursorX = 0;             // from the line's start
    bool FCursorMeasured = true;  // false from the first character the font cannot place

    TShapedLines FShapedLines;
    bool FMetUnshapedLine = false;
    bool FFocused = false;  // asked once a pass: each asking is a trip to the server
};
