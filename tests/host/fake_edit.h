// An in-memory stand-in for the edit control and a canvas that records what is drawn:
// the text in lines broken by CR LF, a selection, a fixed-pitch layout without wrapping
// (every character CharWidth wide, every line LineHeight high) and a window of lines.
// It notes every query with a negative index, every range asked about that is empty or
// crosses lines, and every text drawn anywhere but over the same characters of one line
// of the document as it stands when it is drawn.
#pragma once

#include <algorithm>
#include <cwchar>
#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "controls/colmemo/memo_core.h"

struct TDrawCall {
    int X;
    int Y;
    std::wstring Text;
    TColor FontColor;
    TColor BrushColor;
    bool Underlined;
    friend bool operator==(const TDrawCall&, const TDrawCall&) = default;
    friend void PrintTo(const TDrawCall& Call, std::ostream* Out) {
        *Out << "(" << Call.X << ", " << Call.Y << ") \"";
        for (const wchar_t c : Call.Text)
            *Out << (c >= 32 && c < 127 ? static_cast<char>(c) : '?');
        *Out << "\" font " << std::hex << Call.FontColor << " brush " << Call.BrushColor << std::dec
             << (Call.Underlined ? " underlined" : "");
    }
};

class TRecordingCanvas : public TKeyCanvas {
  public:
    int CharHeight() override { return Height; }
    void TakeMemoFont() override {
        ++FontsTaken;
        FStyle = TFontStyles();
    }
    void SetFontColor(TColor Color) override { FFontColor = Color; }
    void SetBrushColor(TColor Color) override { FBrushColor = Color; }
    TFontStyles FontStyle() override { return FStyle; }
    void SetFontStyle(TFontStyles Style) override { FStyle = Style; }
    void TextOut(int X, int Y, std::wstring_view Text) override {
        ++TextOuts;
        if (Check) Check(X, Y, Text);
        if (!Record) return;
        Calls.push_back(TDrawCall{X, Y, std::wstring(Text), FFontColor, FBrushColor,
                                  FStyle.Contains(TFontStyle::fsUnderline)});
    }
    int TextWidth(std::wstring_view Text) override { return static_cast<int>(Text.size()) * 8; }
    TCanvas* Canvas() override { return nullptr; }

    int Height = 16;
    int FontsTaken = 0;
    int TextOuts = 0;
    bool Record = true;  // off: only counts, so that the canvas itself allocates nothing
    std::vector<TDrawCall> Calls;
    std::function<void(int X, int Y, std::wstring_view Text)> Check;  // at every TextOut

  private:
    TColor FFontColor = clBlack;
    TColor FBrushColor = clWhite;
    TFontStyles FStyle;
};

class TFakeEdit : public TColorMemoCore {
  public:
    static constexpr int CharWidth = 8;
    static constexpr int LineHeight = 16;
    static constexpr TColor FontColor = clBlack;
    static constexpr TColor BackColor = clWhite;

    TFakeEdit() {
        Canvas.Check = [this](int X, int Y, std::wstring_view Text) { CheckDrawn(X, Y, Text); };
    }

    // Puts the text in and runs the change handling, as after an edit.
    void SetTextAndChange(const std::wstring& Text) {
        SetText(Text);
        RedrawAfterChange();
    }
    // Puts the text in without a change.
    void SetText(const std::wstring& Text) {
        FText = Text;
        FStarts.assign(1, 0);
        for (std::size_t i = 0; i + 1 < FText.size(); ++i) {
            if (FText[i] == L'\r' && FText[i + 1] == L'\n')
                FStarts.push_back(static_cast<int>(i + 2));
        }
    }
    const std::wstring& Text() const { return FText; }
    void SetSel(int Start, int Length) {
        FSelStart = Start;
        FSelLength = Length;
    }
    void SetLoading(bool Value) { FLoading = Value; }
    // The control is at work on a message: a change waits for ControlReturned.
    void SetBusy(bool Value) { FBusy = Value; }
    using TColorMemoCore::ControlReturned;
    void SetFirstVisibleLine(int Line) { FFirstVisible = Line; }
    void SetClientHeight(int Height) { FClientHeight = Height; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    // A line the control reorders or does not draw: no key may go over it.
    void SetLineInPlace(int Line, bool InPlace) {
        if (InPlace) {
            FNotInPlace.erase(Line);
        } else {
            FNotInPlace.insert(Line);
        }
    }

    // Records the passes instead of drawing, for tests of when a pass runs.
    bool RecordPassesOnly = false;
    std::vector<bool> DrawCalls;  // OneLine of every pass, in order
    void DrawKeys(bool OneLine) override {
        DrawCalls.push_back(OneLine);
        if (!RecordPassesOnly) TColorMemoCore::DrawKeys(OneLine);
    }

    TRecordingCanvas Canvas;
    int CaretHides = 0;
    int CaretShows = 0;
    int Passes = 0;
    // As the real control's layout learns them at the start of a pass: the lines above the
    // view the pass looks back over; and the first line the pass then read.
    int LinesAboveAnnounced = -1;
    mutable int FirstLineRead = INT_MAX;

    // Queries with a negative index or line, and ranges outside the text or across lines,
    // as they came.
    mutable std::vector<std::string> Misuses;
    // Texts drawn where the document does not show exactly those characters.
    std::vector<std::string> Misdrawn;

    // Text drawn at (X, Y) must be the document's characters from the one placed there,
    // on a line the control draws in place. Empty texts show nothing and pass.
    void CheckDrawn(int X, int Y, std::wstring_view Text) {
        if (Text.empty()) return;
        // Appended piece by piece: GCC 12 at -O3 takes "\"" + a temporary for an overlap.
        auto misdrawn = [&](const char* Why) {
            std::string entry(1, '"');
            entry += Narrow(Text);
            entry += "\" at (" + std::to_string(X) + ", " + std::to_string(Y) + "): " + Why;
            Misdrawn.push_back(std::move(entry));
        };
        const int line = FloorDiv(Y, LineHeight) + FFirstVisible;
        if (X % CharWidth != 0 || Y % LineHeight != 0 || line < 0 ||
            line >= static_cast<int>(FStarts.size())) {
            misdrawn("no character is placed there");
            return;
        }
        const std::size_t index = std::size_t(FStarts[line]) + std::size_t(X / CharWidth);
        const std::size_t end = std::size_t(LineEnd(line));
        if (index >= end || std::wstring_view(FText).substr(index, Text.size()) != Text) {
            misdrawn("the document reads otherwise");
        } else if (index + Text.size() > end) {
            misdrawn("the text goes past its line's end");
        } else if (FNotInPlace.contains(line)) {
            misdrawn("the line is not drawn in place");
        }
    }

  protected:
    TKeyCanvas& KeyCanvas() override { return Canvas; }
    void EditGetTextRange(int Start, int Length, wchar_t* Buffer) const override {
        if (Start < 0 || Length < 0 || std::size_t(Start) + std::size_t(Length) > FText.size()) {
            Misuse("EditGetTextRange", Start, Length);
            return;
        }
        std::copy_n(FText.begin() + Start, Length, Buffer);
        if (Length > 0) Read(LineOf(Start));
    }
    int EditLineIndex(int Line) const override {
        if (Line < 0) Misuse("EditLineIndex", Line);
        if (Line < 0 || Line >= static_cast<int>(FStarts.size())) return -1;
        Read(Line);
        return FStarts[Line];
    }
    int EditLineLength(int Index) const override {
        if (Index < 0) {
            Misuse("EditLineLength", Index);
            return 0;
        }
        const int line = EditLineFromChar(std::min(Index, static_cast<int>(FText.size())));
        return LineEnd(line) - FStarts[line];
    }
    int EditLineFromChar(int Index) const override {
        if (Index < 0) {
            Misuse("EditLineFromChar", Index);
            return 0;
        }
        // A pass asks about the visible lines in order, as the real control's layout answers
        // them from a cursor: the line asked last and the one after it are tried first.
        const int lines = static_cast<int>(FStarts.size());
        for (int line = FLastLine; line <= FLastLine + 1 && line < lines; ++line) {
            if (FStarts[line] <= Index && (line + 1 == lines || Index < FStarts[line + 1])) {
                FLastLine = line;
                Read(line);
                return line;
            }
        }
        FLastLine = LineOf(Index);
        return FLastLine;
    }
    // The real control answers for the characters Beg to End of one line, and looks only
    // at Beg: the pass must not ask about an empty range, nor one across lines.
    bool EditDrawsInPlace(int Beg, int End) const override {
        if (Beg < 0 || End < Beg || std::size_t(End) > FText.size() || CrossesLines(Beg, End)) {
            Misuse("EditDrawsInPlace", Beg, End);
            return false;
        }
        if (FNotInPlace.empty()) return true;
        const int last = EditLineFromChar(std::max(Beg, End));
        for (int line = EditLineFromChar(Beg); line <= last; ++line) {
            if (FNotInPlace.contains(line)) return false;
        }
        return true;
    }
    TPoint EditPosFromChar(int Index) const override {
        if (Index < 0) Misuse("EditPosFromChar", Index);
        if (Index < 0 || Index >= static_cast<int>(FText.size())) return TPoint{-1, -1};
        const int line = EditLineFromChar(Index);
        const int x = (Index - FStarts[line]) * CharWidth;
        const int y = (line - FFirstVisible) * LineHeight;
        return TPoint{x, y};
    }
    int EditFirstVisibleLine() const override { return FFirstVisible; }
    int EditLineCount() const override {
        int count = static_cast<int>(FStarts.size());
        if (LineEnd(count - 1) == FStarts[count - 1]) --count;
        return count;
    }
    int EditTextEnd() const override {
        const int lines = EditLineCount();
        if (lines <= 0) return 0;
        const int lastStart = EditLineIndex(lines - 1);
        return lastStart + EditLineLength(lastStart);
    }
    int EditSelStart() const override { return FSelStart; }
    int EditSelLength() const override { return FSelLength; }
    TRect EditClientRect() const override { return TRect{0, 0, 640, FClientHeight}; }
    void EditHideCaret() override { ++CaretHides; }
    void EditShowCaret() override { ++CaretShows; }
    bool EditCanDraw() const override { return true; }
    bool EditIsLoading() const override { return FLoading; }
    bool EditBusy() const override { return FBusy; }
    bool EditWantTabs() const override { return FWantTabs; }
    TColor EditFontColor() const override { return FontColor; }
    TColor EditColor() const override { return BackColor; }
    void EditBeginPass() override {
        ++Passes;
        LinesAboveAnnounced = LinesLookedBack();
        FirstLineRead = INT_MAX;
    }

  private:
    static int FloorDiv(int A, int B) { return A / B - (A % B < 0 ? 1 : 0); }
    static std::string Narrow(std::wstring_view Text) {
        std::string out;
        for (const wchar_t c : Text)
            out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
        return out;
    }
    void Misuse(const char* Service, int A) const {
        Misuses.push_back(std::string(Service) + "(" + std::to_string(A) + ")");
    }
    void Misuse(const char* Service, int A, int B) const {
        Misuses.push_back(std::string(Service) + "(" + std::to_string(A) + ", " +
                          std::to_string(B) + ")");
    }
    int LineOf(int Index) const {
        const int line = LineHolding(Index);
        Read(line);
        return line;
    }
    // Whether a line starts inside Beg..End (after its first index): whether an LF there
    // follows its CR. Found without a look-up of lines, which the benchmarks of the pass
    // would otherwise count with it.
    bool CrossesLines(int Beg, int End) const {
        const wchar_t* text = FText.data();
        for (int at = Beg; at < End;) {
            const wchar_t* lf = std::wmemchr(text + at, L'\n', std::size_t(End - at));
            if (!lf) return false;
            if (lf > text && lf[-1] == L'\r') return true;
            at = static_cast<int>(lf - text) + 1;
        }
        return false;
    }
    int LineHolding(int Index) const {
        return static_cast<int>(std::upper_bound(FStarts.begin(), FStarts.end(), Index) -
                                FStarts.begin()) -
               1;
    }
    void Read(int Line) const { FirstLineRead = std::min(FirstLineRead, Line); }
    // Index just past the line's last character, before its break.
    int LineEnd(int Line) const {
        if (Line + 1 < static_cast<int>(FStarts.size())) return FStarts[Line + 1] - 2;
        return static_cast<int>(FText.size());
    }

    std::wstring FText;
    std::vector<int> FStarts{0};
    mutable int FLastLine = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    int FFirstVisible = 0;
    int FClientHeight = 480;
    bool FLoading = false;
    bool FBusy = false;
    bool FWantTabs = false;
    std::set<int> FNotInPlace;
};
