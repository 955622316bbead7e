// Where the edit control puts the lines and characters near the visible ones, worked out
// for one drawing pass from a copy of those lines and the font's widths instead of asked
// character by character. The control's own answers cost time that grows with the line
// number and with the column, wrap at 16 bits, and under Wine place every character of a
// line it cannot shape at the line's start.
//
// What it reproduces of the Windows (and Wine 8) edit control, each with the Windows test
// that holds it to the control's own answers or pixels:
// - Tab stops: eight average character widths apart, the average taken over the letters as
//   dialog units take it; on a line the control cannot shape, eight tmAveCharWidth apart.
//   colouring_test.cpp Colouring.TheLayoutWorkedOutMatchesTheControlsOwnAnswers;
//   side_by_side_test.cpp SideBySide.AnUnshapedLineShowsWithOrWithoutTheFocus (its line
//   with tabs).
// - Lines the control cannot shape (long lines in many script runs): it places every
//   character at the line's start and draws the line only while it has the focus, as
//   plain text, and does not repaint it when the focus comes or goes; here its characters
//   go side by side at their widths, and DrawOwnLines draws it without the focus.
//   side_by_side_test.cpp SideBySide.AnUnshapedLineShowsWithOrWithoutTheFocus and
//   SideBySide.LinesTheControlCannotShapeShowWithOrWithoutTheFocus (corpus pages);
//   editor_keys_test.cpp EditorKeys.AMatchFarAlongALongLineIsScrolledIntoView. Whether a
//   line is such a line is asked of the control, unless its script items are far too many
//   (TShapedLines::BeyondShaping): side_by_side_test.cpp
//   SideBySide.LinesTakenUnaskedAsUnshapedAreSoForTheControl.
// - The caret on such a line (TUnshapedCaret, with ColumnX and ColumnAt): where the control
//   would put it on a line it shapes, before the character under the mouse when the mouse
//   is left of the character's middle, and the view scrolled sideways as the control
//   scrolls it, also past 16 bits of pixels.
//   side_by_side_test.cpp SideBySide.TheCaretOnAnUnshapedLineStandsWhereItsCharacterIsDrawn,
//   SideBySide.TheCaretAndTheViewFollowKeysAndClicksOnAnUnshapedLine and
//   SideBySide.WhatIsTypedAtTheEndOfUnshapedLinesOfRealPagesShows (corpus pages).
// - Scrolled past the control's reach (TViewPastReach), on a long line of characters wider
//   than the font's average: every line starts further left than the control puts it, and
//   DrawOwnLines draws all of them, the selection too.
//   side_by_side_test.cpp SideBySide.TheViewFollowsTheCaretPastTheControlsReachOnAnUnshapedLine;
//   browser_window_test.cpp BrowserWindow.TheEndOfALongLineOfAnOpenedPageComesIntoViewWithTheCaret
//   (a corpus page).
// - Linked and fallback fonts: characters outside the measured ranges may come from
//   another font, so past one the control is asked; on an unshaped line the font with its
//   linked fonts measures them, surrogate pairs whole.
//   colouring_test.cpp Colouring.TheLayoutWorkedOutMatchesTheControlsOwnAnswers (its
//   Japanese lines); side_by_side_test.cpp
//   SideBySide.AnUnshapedLinePlacesCharactersFromLinkedFonts.
// - 16-bit replies: EM_POSFROMCHAR's x, signed 16 bits, is widened near where the layout
//   puts the character (the line's start, from the scroll bar's position in pixels).
//   side_by_side_test.cpp SideBySide.KeysOfALongLineSitOnTheirCharactersAtEveryScrollPosition
//   and SideBySide.KeysAtFarColumnsMatchTheControlScrolledOrNot. Its y for a line outside
//   the known ones is placed from the line's number (PlaceReply): no test reaches lines
//   that far from the view.
// - Scrolled sideways: every line starts at the formatting rectangle's left less the
//   scroll bar's position in pixels, and keys stay inside the formatting rectangle.
//   colouring_test.cpp Colouring.TheLayoutWorkedOutMatchesTheControlsOwnAnswers (scrolled
//   sideways); side_by_side_test.cpp SideBySide.NoKeySliversInTheMarginAfterScrollingSideways.
// - The replies at the edges: the LF of a line break at the line's left edge, (-1, -1) at
//   or past the end of the text, -1 for the start of a line past the last, and the last
//   line's length for an index past the end.
//   colouring_test.cpp Colouring.TheLayoutWorkedOutMatchesTheControlsOwnAnswers.
// - The first visible line's start found from the caret, which stands on a visible line.
//   colouring_test.cpp Colouring.TheLayoutFromTheCaretMatchesTheControlsOwnAnswers.
// - Right-to-left lines, which the control reorders: no key is drawn over them.
//   side_by_side_test.cpp SideBySide.RightToLeftLinesStayPlainAndOthersColour (a corpus
//   page).
// - A control that wraps its lines (neither WS_HSCROLL nor ES_AUTOHSCROLL) answers for
//   itself. side_by_side_test.cpp SideBySide.AWrappingMemoColoursInPlace.
// - A control that hands out no text buffer is read by copy (TEditText).
//   side_by_side_test.cpp SideBySide.AControlWithoutATextBufferIsReadByCopy.
// - A lone LF, which breaks a line in the control and not in this count: the control then
//   answers for itself. No test: the program puts only CR LF into the control.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/colmemo/win/edit_text.h"
#include "controls/colmemo/win/shown_lines.h"
#include "controls/colmemo/win/view_past_reach.h"
#include "platform/graphics_types.h"
#include "platform/win/win_handles.h"

class TEditLayout {
  public:
    // View, when given, tells how far the view is scrolled past the control's reach.
    explicit TEditLayout(const TViewPastReach* View = nullptr) : FView(View) {}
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
    // DrawOwnLines draws it.
    bool DrawsInPlace(int Beg, int End);
    // Draws the lines in view that the control does not draw where they are shown: those
    // it cannot shape without the focus, as the control draws them with the focus (as
    // plain text, its characters side by side at their widths, tabs eight average
    // character widths apart), and with the focus those of them that hold a part of the
    // selection; with the view past the control's reach, every line. Each on Paper, the
    // selection shown. DC has the control's font and text colour.
    void DrawOwnLines(HDC DC, COLORREF Paper);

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

    // A copied line, for placing the caret on it.
    struct TLineSpot {
        int Known = 0;   // among the copied lines
        int Line = 0;    // in the control's count
        int Start = 0;   // its first character's index
        int Length = 0;  // without the line break
        int Y = 0;       // its top in the client area
        bool Unshaped = false;
    };
    // The copied line that holds Index (its line break included), and the line numbered
    // Line, in the control's count; none when the line is not copied or the control
    // answers for itself.
    std::optional<TLineSpot> LineHolding(int Index);
    std::optional<TLineSpot> LineNumbered(int Line);
    // The x of a column from the line's start.
    int ColumnX(const TLineSpot& Line, int Column);
    // The column where the control puts the caret for a mouse X from the line's start.
    int ColumnAt(const TLineSpot& Line, int X);
    // The control's character width, its unit of sideways scrolling; 0 before any pass.
    int AveCharWidth() const { return FAveCharWidth; }
    int FirstVisibleLine() const { return FFirstVisibleLine; }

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
    // The characters From to To of a known line, drawn as the control draws them, those
    // between SelStart and SelEnd in the highlight's colours.
    void DrawLinePart(HDC DC, int Known, int From, int To, DWORD SelStart, DWORD SelEnd);
    // The client y of a known line's top.
    int RowTop(int Known) const;
    // The known line that holds Index (its line break included), or -1.
    int KnownLineOf(int Index) const;
    std::wstring_view LineText(const TKnownLine& Line) const;
    void MeasureFont();
    int FirstVisibleStart(std::wstring_view Text);
    void FindLineLeft(std::wstring_view Text);
    // The width of a character drawn on its own, or -1 for one the control may draw
    // with another font.
    int CharWidth(wchar_t C) const;
    // The width of a character the font and its linked fonts draw.
    int LinkedWidth(wchar_t C);
    int TextWidth(const wchar_t* Chars, int Count) const;
    // The x of a column of a known line from the line's start, going on from the last
    // one asked on the line.
    int ColumnX(int Known, int Column);
    std::optional<TLineSpot> SpotOf(int Known);

    const TViewPastReach* FView = nullptr;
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
    int FExtra = 0;     // the view's scroll past the control's reach
    int FControlLineLeft = 0;  // where the control puts the lines' start
    int FLineHeight = 0;
    int FTabWidth = 0;
    int FUnshapedTabWidth = 0;
    int FAveCharWidth = 0;
    std::array<int, 256> FWidths{};
    std::vector<std::int16_t> FLinkedWidths;  // by character, -1 until measured

    // Where the last position was worked out, so the next one on the line goes on from it.
    int FCursorLine = -1;
    int FCursorColumn = 0;
    int FCursorX = 0;             // from the line's start
    bool FCursorMeasured = true;  // false from the first character the font cannot place

    TShapedLines FShapedLines;
    bool FMetUnshapedLine = false;
    bool FFocused = false;  // asked once a pass: each asking is a trip to the server
};
