// An in-memory stand-in for the edit control: the text in lines broken by CR LF, a
// selection, a fixed-pitch layout without wrapping and a window of visible lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/colmemo/memo_core.h"

class TFakeEdit : public TColorMemoCore {
public:
    static constexpr int CharWidth = 8;
    static constexpr int LineHeight = 16;

    TFakeEdit() : TColorMemoCore(FSelfObject) { FWin4OrLater = true; }

    // The text as the control would hold it; Change runs as after an edit.
    void SetTextAndChange(const std::wstring& Text) {
        FText = Text;
        RedrawAfterChange();
    }
    void SetSel(int Start, int Length) {
        FSelStart = Start;
        FSelLength = Length;
    }
    void SetLoading(bool Value) { FLoading = Value; }
    void SetFirstVisibleLine(int Line) { FFirstVisible = Line; }
    void SetClientHeight(int Height) { FClientHeight = Height; }

    std::vector<bool> DrawCalls;  // OneLine of every drawing pass, in order
    void DrawKeys(bool OneLine) override { DrawCalls.push_back(OneLine); }

    // Gives the tests the memo's protected helpers.
    using TColorMemoCore::FKeyList;
    using TColorMemoCore::TextEnd;

protected:
    int EditTextLength() const override { return static_cast<int>(FText.size()); }
    void EditGetText(wchar_t* Buffer, int Room) const override {
        if (Room <= 0) return;
        const std::size_t n = std::min<std::size_t>(FText.size(), Room - 1);
        std::copy_n(FText.begin(), n, Buffer);
        Buffer[n] = 0;
    }
    int EditLineIndex(int Line) const override {
        const std::vector<int> starts = LineStarts();
        if (Line < 0 || Line >= static_cast<int>(starts.size())) return -1;
        return starts[Line];
    }
    int EditLineLength(int Index) const override {
        const int line = EditLineFromChar(Index);
        return LineEnd(line) - LineStarts()[line];
    }
    int EditLineFromChar(int Index) const override {
        const std::vector<int> starts = LineStarts();
        int line = 0;
        while (line + 1 < static_cast<int>(starts.size()) && starts[line + 1] <= Index) ++line;
        return line;
    }
    std::uint32_t EditPosFromChar(int Index) const override {
        if (Index >= static_cast<int>(FText.size())) return 0xFFFFFFFF;
        const int line = EditLineFromChar(Index);
        const int x = (Index - LineStarts()[line]) * CharWidth;
        const int y = (line - FFirstVisible) * LineHeight;
        return static_cast<std::uint16_t>(x) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16;
    }
    std::uint32_t EditCharFromPos(int X, int Y) const override {
        const int line = std::clamp(FFirstVisible + Y / LineHeight, 0, LineCountWithLast() - 1);
        const int start = LineStarts()[line];
        const int index = std::min(start + X / CharWidth, LineEnd(line));
        return static_cast<std::uint16_t>(index) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(line)) << 16;
    }
    int EditFirstVisibleLine() const override { return FFirstVisible; }
    int EditLineCount() const override {
        int count = LineCountWithLast();
        if (LineEnd(count - 1) == LineStarts()[count - 1]) --count;
        return count;
    }
    std::wstring EditLineText(int Line) const override {
        const int start = LineStarts()[Line];
        return FText.substr(start, LineEnd(Line) - start);
    }
    int EditSelStart() const override { return FSelStart; }
    int EditSelLength() const override { return FSelLength; }
    TRect EditClientRect() const override { return TRect{0, 0, 640, FClientHeight}; }
    void EditHideCaret() override { ++CaretHides; }
    void EditShowCaret() override { ++CaretShows; }
    bool EditCanDraw() const override { return true; }
    bool EditIsLoading() const override { return FLoading; }
    bool EditWantTabs() const override { return false; }
    TColor EditFontColor() const override { return clBlack; }
    TColor EditColor() const override { return clWhite; }

public:
    int CaretHides = 0;
    int CaretShows = 0;

private:
    std::vector<int> LineStarts() const {
        std::vector<int> starts{0};
        for (std::size_t i = 0; i + 1 < FText.size(); ++i) {
            if (FText[i] == L'\r' && FText[i + 1] == L'\n') starts.push_back(static_cast<int>(i + 2));
        }
        return starts;
    }
    int LineCountWithLast() const { return static_cast<int>(LineStarts().size()); }
    // Index just past the line's last character, before its break.
    int LineEnd(int Line) const {
        const std::vector<int> starts = LineStarts();
        if (Line + 1 < static_cast<int>(starts.size())) return starts[Line + 1] - 2;
        return static_cast<int>(FText.size());
    }

    TObject FSelfObject;
    std::wstring FText;
    int FSelStart = 0;
    int FSelLength = 0;
    int FFirstVisible = 0;
    int FClientHeight = 480;
    bool FLoading = false;
};
