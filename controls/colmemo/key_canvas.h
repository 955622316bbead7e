// What the drawing pass needs from the canvas it draws the keys with.
#pragma once

#include <string_view>

#include "platform/graphics_types.h"

// Where windows.h came first, its TextOut macro would rename the method below.
#undef TextOut

class TCanvas;

class TKeyCanvas {
  public:
    // Character height of the canvas's current font.
    virtual int CharHeight() = 0;
    // The canvas takes the memo's font.
    virtual void TakeMemoFont() = 0;
    virtual void SetFontColor(TColor Color) = 0;
    virtual void SetBrushColor(TColor Color) = 0;
    virtual TFontStyles FontStyle() = 0;
    virtual void SetFontStyle(TFontStyles Style) = 0;
    // Draws Text opaquely on the brush colour.
    virtual void TextOut(int X, int Y, std::wstring_view Text) = 0;
    virtual int TextWidth(std::wstring_view Text) = 0;
    // The canvas as handed to OnDrawKey.
    virtual TCanvas* Canvas() = 0;

  protected:
    ~TKeyCanvas() = default;
};
