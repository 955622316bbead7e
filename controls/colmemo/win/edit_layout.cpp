#include "controls/colmemo/win/edit_layout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Characters this far outside the formatting rectangle are not drawn at all; the slack
// covers glyphs that reach past their cells.
constexpr int kDrawSlack = 64;
// Rows between the first visible line and the caret walked back through the text.
constexpr int kCaretRowsWalked = 200;
// The first characters of a line, among which one of some width is looked for.
constexpr int kProbeColumns = 16;

bool IsLineBreakAt(std::wstring_view Text, std::size_t At) {
    return At + 1 < Text.size() && Text[At] == L'\r' && Text[At + 1] == L'\n';
}

// The start of the line that holds index At.
std::size_t LineStartBefore(std::wstring_view Text, std::size_t At) {
    while (At >= 2 && !(Text[At - 1] == L'\n' && Text[At - 2] == L'\r'))
        --At;
    return At < 2 ? 0 : At;
}

// The value that has the 16 bits of Reply and lies nearest to Near.
int Unwrap16(DWORD Reply, int Near) {
    const auto low = static_cast<std::uint16_t>(LOWORD(Reply));
    return Near + static_cast<std::int16_t>(static_cast<std::uint16_t>(low - Near));
}

}  // namespace

TEditLayout::~TEditLayout() {
    End();
}

// The control spaces tabs eight average character widths apart, the average taken over
// the letters as the system's dialog units do.
void TEditLayout::MeasureFont() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(FEdit, WM_GETFONT, 0, 0));
    if (font != FFont) FLinkedWidths.clear();
    FFont = font;
    if (!FDC) FDC.Create(nullptr);
    SelectObject(FDC.Get(), FFont ? static_cast<HGDIOBJ>(FFont) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(FDC.Get(), &tm);
    FLineHeight = tm.tmHeight;
    FAveCharWidth = tm.tmAveCharWidth;
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE size{};
    GetTextExtentPoint32W(FDC.Get(), kLetters, 52, &size);
    FTabWidth = 8 * ((size.cx / 26 + 1) / 2);
    // A line the control cannot shape it draws as plain text with tabs, whose stops lie
    // eight of the font's average character widths apart.
    FUnshapedTabWidth = 8 * tm.tmAveCharWidth;
    // The control places these characters side by side at their own widths; others it
    // may draw with a linked font, so it is asked about them.
    FWidths.fill(-1);
    if (!GetCharWidth32W(FDC.Get(), 0x20, 0x7E, &FWidths[0x20]) ||
        !GetCharWidth32W(FDC.Get(), 0xA0, 0xFF, &FWidths[0xA0])) {
        FWidths.fill(-1);
    }
}

int TEditLayout::CharWidth(wchar_t C) const {
    return C < FWidths.size() ? FWidths[C] : -1;
}

void TEditLayout::Begin(HWND Edit, int LinesAbove, TTextAccess Access) {
    End();
    FEdit = Edit;
    FMetUnshapedLine = false;
    FFocused = GetFocus() == Edit;
    const auto style = GetWindowLongPtrW(Edit, GWL_STYLE);
    FMeasures = (style & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0;
    SendMessageW(Edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&FFormat));
    FDrawArea = FFormat;
    MeasureFont();

    FFirstVisibleLine = static_cast<int>(SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    RECT client{};
    GetClientRect(Edit, &client);
    const int linesBelow = (FLineHeight > 0 ? client.bottom / FLineHeight : 0) + 2;

    const TEditText edit(Edit, Access);
    const std::wstring_view text = edit.Text();
    FLength = static_cast<int>(text.size());
    const int firstStart = FirstVisibleStart(text);
    if (firstStart < 0 || firstStart > FLength) {
        FMeasures = false;
        return;
    }
    // Back to the start of the line (a wrapping control's first visible line may start
    // inside one), then LinesAbove lines further up.
    std::size_t start = LineStartBefore(text, static_cast<std::size_t>(firstStart));
    if (FMeasures && static_cast<int>(start) != firstStart) FMeasures = false;
    int above = 0;
    while (above < LinesAbove && start >= 2) {
        start = LineStartBefore(text, start - 2);
        ++above;
    }
    FFirstKnownLine = FFirstVisibleLine - above;

    // Forward over the known lines. A lone LF breaks a line in the control where this
    // count does not: then the control answers for the lines itself.
    const int wanted = above + 1 + linesBelow;
    std::size_t p = start;
    std::size_t lineStart = start;
    for (;;) {
        if (p >= text.size()) {
            FLines.push_back(
                TKnownLine{static_cast<int>(lineStart), static_cast<int>(p - lineStart)});
            FKnownToEnd = true;
            break;
        }
        if (text[p] == L'\n' && (p == 0 || text[p - 1] != L'\r')) FMeasures = false;
        if (IsLineBreakAt(text, p)) {
            FLines.push_back(
                TKnownLine{static_cast<int>(lineStart), static_cast<int>(p - lineStart)});
            p += 2;
            lineStart = p;
            if (static_cast<int>(FLines.size()) >= wanted) break;
            continue;
        }
        ++p;
    }
    FTextStart = static_cast<int>(start);
    FText.assign(text.substr(start, p - start));
    FindLineLeft(text);
}

// The control finds a line's start by walking its lines from the top, which costs time
// that grows with the line number. While it has the focus and no selection, its caret
// stands on a visible line at a known index: the first visible line's start lies that
// many line breaks back.
int TEditLayout::FirstVisibleStart(std::wstring_view Text) {
    const auto ask = [&] {
        return static_cast<int>(SendMessageW(FEdit, EM_LINEINDEX, FFirstVisibleLine, 0));
    };
    if (!FMeasures || !FFocused || FLineHeight <= 0) return ask();
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessageW(FEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    POINT caret{};
    if (selStart != selEnd || selEnd > Text.size() || !GetCaretPos(&caret)) return ask();
    const int below = caret.y - FFormat.top;
    if (below < 0 || below % FLineHeight != 0 || below / FLineHeight > kCaretRowsWalked)
        return ask();
    std::size_t p = LineStartBefore(Text, selEnd);
    for (int rows = below / FLineHeight; rows > 0; --rows) {
        if (p < 2) return ask();
        p = LineStartBefore(Text, p - 2);
    }
    return static_cast<int>(p);
}

// Every line starts where the others do, scrolled sideways alike. The control's answer
// for the start of a line it has shaped is exact in its 16 bits, widened near where the
// scroll bar says; asking costs time that grows with the line number, so the text's first
// line is asked about when it is short, a visible one otherwise.
void TEditLayout::FindLineLeft(std::wstring_view Text) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_POS;
    const int offset = FMeasures && GetScrollInfo(FEdit, SB_HORZ, &scroll) ? scroll.nPos : 0;
    FLineLeft = FFormat.left - offset;
    FControlLineLeft = FLineLeft;
    FExtra = 0;
    if (!FMeasures) return;
    int asked = -1;
    const std::size_t firstBreak = Text.substr(0, TShapedLines::kAlwaysShapedLength).find(L"\r\n");
    if (firstBreak != std::wstring_view::npos || Text.size() < TShapedLines::kAlwaysShapedLength) {
        asked = Text.empty() ? -1 : 0;
    } else {
        const int visible = FFirstVisibleLine - FFirstKnownLine;
        for (std::size_t k = static_cast<std::size_t>(visible); k < FLines.size(); ++k) {
            if (FLines[k].Length >= TShapedLines::kAlwaysShapedLength) continue;
            if (FLines[k].Start < FLength) asked = FLines[k].Start;
            break;
        }
    }
    if (asked >= 0) {
        const auto reply = static_cast<DWORD>(SendMessageW(FEdit, EM_POSFROMCHAR, asked, 0));
        if (reply != 0xFFFFFFFF) FLineLeft = Unwrap16(reply, FLineLeft);
    }
    // Past the control's reach the lines lie further left than it puts them.
    FControlLineLeft = FLineLeft;
    FExtra = FView ? FView->Extra(FEdit) : 0;
    FLineLeft -= FExtra;
}

// The control's font leaves the measuring DC, so that it can be deleted when it changes.
void TEditLayout::End() {
    if (FDC) SelectObject(FDC.Get(), GetStockObject(SYSTEM_FONT));
    FEdit = nullptr;
    FMeasures = false;
    FLength = 0;
    FText.clear();
    FLines.clear();
    FKnownToEnd = false;
    FCursorLine = -1;
}

bool TEditLayout::CopyText(int Start, int Length, wchar_t* Buffer) const {
    if (!Active() || Start < FTextStart || Length < 0) return false;
    const auto from = static_cast<std::size_t>(Start - FTextStart);
    if (from + static_cast<std::size_t>(Length) > FText.size()) return false;
    FText.copy(Buffer, static_cast<std::size_t>(Length), from);
    return true;
}

std::optional<bool> TEditLayout::LastLineEmpty() const {
    if (!Active() || !FKnownToEnd) return std::nullopt;
    return FLines.back().Length == 0;
}

std::wstring_view TEditLayout::LineText(const TKnownLine& Line) const {
    return std::wstring_view(FText).substr(static_cast<std::size_t>(Line.Start - FTextStart),
                                           static_cast<std::size_t>(Line.Length));
}

int TEditLayout::KnownLineOf(int Index) const {
    if (!Active() || FLines.empty() || Index < FLines.front().Start) return -1;
    const auto it = std::upper_bound(FLines.begin(), FLines.end(), Index,
                                     [](int i, const TKnownLine& line) { return i < line.Start; });
    const int known = static_cast<int>(it - FLines.begin()) - 1;
    // The last known line holds its line break, or reaches the end of the text.
    if (known == static_cast<int>(FLines.size()) - 1) {
        const TKnownLine& last = FLines.back();
        const int limit = FKnownToEnd ? FLength : last.Start + last.Length + 1;
        if (Index > limit) return -1;
    }
    return known;
}

std::optional<int> TEditLayout::LineIndex(int Line) const {
    if (!FMeasures) return std::nullopt;
    const int known = Line - FFirstKnownLine;
    if (known >= 0 && known < static_cast<int>(FLines.size())) return FLines[known].Start;
    if (known >= 0 && FKnownToEnd) return -1;
    return std::nullopt;
}

std::optional<int> TEditLayout::LineLength(int Index) const {
    if (!FMeasures) return std::nullopt;
    if (Index >= FLength && FKnownToEnd) Index = FLength;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    return FLines[known].Length;
}

std::optional<int> TEditLayout::LineFromChar(int Index) const {
    if (!FMeasures) return std::nullopt;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    return FFirstKnownLine + known;
}

int TEditLayout::RowTop(int Known) const {
    return FFormat.top + (FFirstKnownLine + Known - FFirstVisibleLine) * FLineHeight;
}

std::optional<TPoint> TEditLayout::PosFromChar(int Index) {
    if (!Active()) return std::nullopt;
    if (Index >= FLength) return TPoint{-1, -1};
    if (!FMeasures || Index < 0) return std::nullopt;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    const int y = RowTop(known);
    const int column = Index - FLines[known].Start;
    // The LF of a line break stands at the line's left edge.
    if (column > FLines[known].Length) return TPoint{FLineLeft, y};
    return TPoint{FLineLeft + ColumnX(known, column), y};
}

int TEditLayout::ColumnX(int Known, int Column) {
    TKnownLine& line = FLines[Known];
    if (FCursorLine != Known || Column < FCursorColumn) {
        FCursorLine = Known;
        FCursorColumn = 0;
        FCursorX = 0;
        FCursorMeasured = true;
    }
    const wchar_t* chars = FText.data() + (line.Start - FTextStart);
    const bool unshaped = IsUnshaped(line);
    const int tabWidth = unshaped ? FUnshapedTabWidth : FTabWidth;
    while (FCursorMeasured && FCursorColumn < Column) {
        const wchar_t c = chars[FCursorColumn];
        int units = 1;
        if (c == L'\t') {
            if (tabWidth > 0) FCursorX = (FCursorX / tabWidth + 1) * tabWidth;
        } else if (const int width = CharWidth(c); width >= 0) {
            FCursorX += width;
        } else if (unshaped) {
            // Such a line is drawn as plain text: the font, linked fonts and all, places
            // the character at its own width.
            if (IS_HIGH_SURROGATE(c) && FCursorColumn + 1 < line.Length &&
                IS_LOW_SURROGATE(chars[FCursorColumn + 1])) {
                units = 2;
            }
            FCursorX += units == 2 ? TextWidth(chars + FCursorColumn, 2) : LinkedWidth(c);
        } else {
            FCursorMeasured = false;
            break;
        }
        FCursorColumn += units;
    }
    if (FCursorMeasured || Column == FCursorColumn) return FCursorX;
    // Past a character the font cannot place, the control tells: right of what went before.
    const int measuredX = FControlLineLeft + FCursorX;
    const auto reply =
        static_cast<DWORD>(SendMessageW(FEdit, EM_POSFROMCHAR, line.Start + Column, 0));
    const auto ahead =
        static_cast<std::uint16_t>(LOWORD(reply) - static_cast<std::uint16_t>(measuredX));
    return FCursorX + ahead;
}

int TEditLayout::TextWidth(const wchar_t* Chars, int Count) const {
    SIZE size{};
    GetTextExtentPoint32W(FDC.Get(), Chars, Count, &size);
    return size.cx;
}

// A character measured once for the font: the lines the control cannot shape may hold
// thousands of them.
int TEditLayout::LinkedWidth(wchar_t C) {
    if (FLinkedWidths.empty()) FLinkedWidths.assign(0x10000, -1);
    std::int16_t& width = FLinkedWidths[C];
    if (width < 0) width = static_cast<std::int16_t>(std::min(TextWidth(&C, 1), 0x7FFF));
    return width;
}

std::optional<TEditLayout::TLineSpot> TEditLayout::SpotOf(int Known) {
    if (!FMeasures || Known < 0 || Known >= static_cast<int>(FLines.size())) return std::nullopt;
    TKnownLine& line = FLines[Known];
    return TLineSpot{Known,       FFirstKnownLine + Known, line.Start,
                     line.Length, RowTop(Known),           IsUnshaped(line)};
}

std::optional<TEditLayout::TLineSpot> TEditLayout::LineHolding(int Index) {
    return SpotOf(KnownLineOf(Index));
}

std::optional<TEditLayout::TLineSpot> TEditLayout::LineNumbered(int Line) {
    return SpotOf(Line - FFirstKnownLine);
}

int TEditLayout::ColumnX(const TLineSpot& Line, int Column) {
    return ColumnX(Line.Known, std::clamp(Column, 0, Line.Length));
}

// The control puts the caret before the character under the mouse when the mouse is left
// of its middle, after it otherwise. A surrogate pair is one character.
int TEditLayout::ColumnAt(const TLineSpot& Line, int X) {
    const std::wstring_view chars = LineText(FLines[Line.Known]);
    int left = 0;
    for (int column = 0; column < Line.Length;) {
        const int units = IS_HIGH_SURROGATE(chars[column]) && column + 1 < Line.Length &&
                                  IS_LOW_SURROGATE(chars[column + 1])
                              ? 2
                              : 1;
        const int right = ColumnX(Line.Known, column + units);
        if (2 * (X - left) < right - left) return column;
        left = right;
        column += units;
    }
    return Line.Length;
}

void TEditLayout::LimitDrawArea(const RECT& Area) {
    RECT both{};
    if (!IntersectRect(&both, &FDrawArea, &Area)) both = RECT{};
    FDrawArea = both;
}

TPoint TEditLayout::PlaceReply(DWORD Reply, int Line) const {
    return TPoint{Unwrap16(Reply, FControlLineLeft) - FExtra,
                  FFormat.top + (Line - FFirstVisibleLine) * FLineHeight};
}

bool TEditLayout::IsRightToLeft(TKnownLine& Line) const {
    if (Line.RightToLeft < 0) Line.RightToLeft = HoldsRightToLeft(LineText(Line)) ? 1 : 0;
    return Line.RightToLeft != 0;
}

bool TEditLayout::IsShaped(TKnownLine& Line) {
    if (Line.Shaped < 0) {
        const std::wstring_view chars = LineText(Line);
        int probe = 0;
        while (probe + 1 < kProbeColumns && probe + 1 < Line.Length && CharWidth(chars[probe]) <= 0)
            ++probe;
        Line.Shaped =
            FShapedLines.Shaped(FEdit, FFont, Line.Start, chars, FControlLineLeft, probe) ? 1 : 0;
    }
    return Line.Shaped != 0;
}

bool TEditLayout::IsUnshaped(TKnownLine& Line) {
    return Line.Length >= TShapedLines::kAlwaysShapedLength && !IsRightToLeft(Line) &&
           !IsShaped(Line);
}

bool TEditLayout::DrawsInPlace(int Beg, int End) {
    (void)End;  // a run handed here lies on one line
    const int known = KnownLineOf(Beg);
    if (known < 0) return false;
    TKnownLine& line = FLines[known];
    if (IsRightToLeft(line)) return false;
    if (IsShaped(line)) return true;
    FMetUnshapedLine = true;
    // With the focus the control draws the line's text; without it DrawOwnLines
    // does, in the same places.
    return FMeasures;
}

void TEditLayout::DrawOwnLines(HDC DC, COLORREF Paper) {
    if (!Active() || !FMeasures || FLineHeight <= 0) return;
    const bool everyLine = FExtra > 0;
    DWORD selStart = 0;
    DWORD selEnd = 0;
    if (FFocused || (GetWindowLongPtrW(FEdit, GWL_STYLE) & ES_NOHIDESEL)) {
        SendMessageW(FEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                     reinterpret_cast<LPARAM>(&selEnd));
    }
    if (FFocused && !everyLine && selStart == selEnd) return;
    const auto erase = [&](const RECT& Area) {
        const COLORREF ink = SetBkColor(DC, Paper);
        ExtTextOutW(DC, 0, 0, ETO_OPAQUE, &Area, nullptr, 0, nullptr);
        SetBkColor(DC, ink);
    };
    // What the control drew there belongs to its own scroll.
    if (everyLine) erase(FDrawArea);
    for (int k = std::max(0, FFirstVisibleLine - FFirstKnownLine);
         k < static_cast<int>(FLines.size()); ++k) {
        TKnownLine& line = FLines[k];
        const bool unshaped = IsUnshaped(line);
        if (unshaped) FMetUnshapedLine = true;
        if (!unshaped && !everyLine) continue;
        // With the focus the control draws such a line itself, but a selection on it in
        // the wrong place once the text before it is wider than 16 bits of pixels.
        if (!everyLine && FFocused) {
            const bool selectedHere = static_cast<int>(selEnd) >= line.Start &&
                                      static_cast<int>(selStart) <= line.Start + line.Length;
            if (!selectedHere) continue;
            RECT row{FDrawArea.left, RowTop(k), FDrawArea.right, RowTop(k) + FLineHeight};
            if (!IntersectRect(&row, &row, &FDrawArea)) continue;
            erase(row);
        }
        // From the first character that reaches the area drawn on to the first one past it.
        int from = 0;
        while (from < line.Length) {
            const std::optional<TPoint> right = PosFromChar(line.Start + from + 1);
            if (!right || right->X > FDrawArea.left - kDrawSlack) break;
            ++from;
        }
        int to = from;
        while (to < line.Length) {
            const std::optional<TPoint> left = PosFromChar(line.Start + to);
            if (!left || left->X >= FDrawArea.right + kDrawSlack) break;
            ++to;
        }
        DrawLinePart(DC, k, from, to, selStart, selEnd);
    }
}

// The line's text with tabs, from the line's start as the tabs' origin: on a line the
// control cannot shape eight average character widths apart, else its own tab stops.
void TEditLayout::DrawLinePart(HDC DC, int Known, int From, int To, DWORD SelStart,
                               DWORD SelEnd) {
    TKnownLine& line = FLines[Known];
    const wchar_t* chars = FText.data() + (line.Start - FTextStart);
    const bool unshaped = IsUnshaped(line);
    const int tabCount = unshaped ? 0 : 1;
    const auto draw = [&](int Beg, int End) {
        if (End <= Beg) return;
        const std::optional<TPoint> at = PosFromChar(line.Start + Beg);
        if (!at) return;
        TabbedTextOutW(DC, at->X, at->Y, chars + Beg, End - Beg, tabCount,
                       unshaped ? nullptr : &FTabWidth, FLineLeft);
    };
    const int selBeg = std::clamp(static_cast<int>(SelStart) - line.Start, From, To);
    const int selEnd = std::clamp(static_cast<int>(SelEnd) - line.Start, From, To);
    draw(From, selBeg);
    draw(selEnd, To);
    if (selEnd <= selBeg) return;
    const COLORREF ink = SetTextColor(DC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF paper = SetBkColor(DC, GetSysColor(COLOR_HIGHLIGHT));
    const int mode = SetBkMode(DC, OPAQUE);
    draw(selBeg, selEnd);
    SetBkMode(DC, mode);
    SetBkColor(DC, paper);
    SetTextColor(DC, ink);
}

std::wstring_view TEditLayout::VisiblePart(int& X, int Y, std::wstring_view Text) const {
    if (!Active()) return Text;
    if (FLineHeight > 0 && (Y >= FDrawArea.bottom || Y + FLineHeight <= FDrawArea.top)) return {};
    if (X >= FDrawArea.right + kDrawSlack) return {};
    if (!FMeasures) return Text;
    std::size_t from = 0;
    while (from < Text.size()) {
        const int width = CharWidth(Text[from]);
        if (width < 0 || X + width > FDrawArea.left - kDrawSlack) break;
        X += width;
        ++from;
    }
    int x = X;
    for (std::size_t to = from; to < Text.size(); ++to) {
        if (x >= FDrawArea.right + kDrawSlack) return Text.substr(from, to - from);
        const int width = CharWidth(Text[to]);
        if (width < 0) break;
        x += width;
    }
    return Text.substr(from);
}
