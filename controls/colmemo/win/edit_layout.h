// Where the edit control puts the lines and characters near the visible ones, worked out
// from its text and one measured anchor instead of asked line by line: the control's
// own answers (EM_LINEINDEX, EM_POSFROMCHAR, ...) cost time that grows with the line
// number, which makes a drawing pass near the end of a long document slow.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics_types.h"

class TEditLayout {
  public:
    TEditLayout() = default;
    ~TEditLayout();
    TEditLayout(const TEditLayout&) = delete;
    TEditLayout& operator=(const TEditLayout&) = delete;

    // Locks the control's text and measures the first visible line; LinesAbove lines
    // above it are also worked out.
    void Begin(HWND Edit, int LinesAbove);
    void End();
    bool Active() const { return FText != nullptr; }
    std::wstring_view Text() const { return {FText, static_cast<std::size_t>(FLength)}; }

    // The control's answer, when it can be worked out here.
    std::optional<int> LineIndex(int Line) const;
    std::optional<int> LineLength(int Index) const;
    std::optional<int> LineFromChar(int Index) const;
    std::optional<TPoint> PosFromChar(int Index) const;

  private:
    // The known line that holds Index, or -1.
    int KnownLineOf(int Index) const;
    int LineEnd(int KnownLine) const;
    void MeasureFont(HWND Edit);

    HWND FEdit = nullptr;
    HLOCAL FHandle = nullptr;
    const wchar_t* FText = nullptr;
    int FLength = 0;
    int FFirstKnownLine = 0;
    std::vector<int> FStarts;  // starts of the known lines, FFirstKnownLine on
    bool FKnownToEnd = false;  // the last known line is the text's last line
    bool FHasAnchor = false;
    int FAnchorLine = 0;
    int FAnchorX = 0;
    int FAnchorY = 0;
    int FLineHeight = 0;
    int FTabWidth = 0;
    HDC FDC = nullptr;
};

// The control's text, locked in place for reading while this lives.
class TLockedEditText {
  public:
    explicit TLockedEditText(HWND Edit);
    ~TLockedEditText();
    TLockedEditText(const TLockedEditText&) = delete;
    TLockedEditText& operator=(const TLockedEditText&) = delete;
    std::wstring_view Text() const { return {FText, static_cast<std::size_t>(FLength)}; }

  private:
    HLOCAL FHandle;
    const wchar_t* FText;
    int FLength;
};
