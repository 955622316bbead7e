// Fonts, brushes and canvases over GDI.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/graphics_types.h"
#include "platform/win/win_handles.h"

// The canvas has a TextOut of its own; the API's macro of that name would rename it.
#undef TextOut

// The RGB value of a colour; system colours are looked up.
COLORREF ColorToRGB(TColor Color);

class TFont {
  public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    void Assign(const TFont& Source);
    const std::wstring& Name() const { return FName; }
    void SetName(const std::wstring& Value);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // The GDI font, made when first asked for after a change.
    HFONT Handle() const;

    // Fired before the GDI font is replaced, so that a DC can let go of it first.
    std::function<void()> OnChanging;
    // Fired after any change, so that the owner can pass the font on.
    std::function<void()> OnChange;

  private:
    void Changed(bool HandleStale);

    std::wstring FName = L"MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    mutable TFontHandle FHandle;
};

class TBrush {
  public:
    TBrush() = default;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    HBRUSH Handle() const;

  private:
    TColor FColor = clWhite;
    mutable TBrushHandle FHandle;
};

// Draws on a device context with its font and brush: text is drawn opaquely on the
// brush colour.
class TCanvas {
  public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The DC, acquired when needed (a plain canvas has none of its own).
    HDC Handle();
    bool HandleAllocated() const { return FDC != nullptr; }
    // Binds the canvas to a DC it does not own; 0 unbinds it.
    virtual void SetHandle(HDC DC);
    TFont& Font() { return FFont; }
    TBrush& Brush() { return FBrush; }

    void TextOut(int X, int Y, std::wstring_view Text);
    int TextWidth(std::wstring_view Text);
    TEXTMETRICW TextMetrics();
    void FillRect(const TRect& Rect);

  protected:
    virtual void CreateHandle() {}
    void BindDC(HDC DC);

  private:
    void SelectFont();
    void DeselectFont();

    HDC FDC = nullptr;
    HGDIOBJ FOldFont = nullptr;
    TFont FFont;
    TBrush FBrush;
};

// A canvas for a window: without a DC bound it takes one of the window's own.
class TControlCanvas : public TCanvas {
  public:
    explicit TControlCanvas(std::function<HWND()> Window) : FWindow(std::move(Window)) {}
    ~TControlCanvas() override;
    // Gives the window's own DC back; a bound DC is only unbound.
    void FreeHandle();
    void SetHandle(HDC DC) override;

  protected:
    void CreateHandle() override;

  private:
    std::function<HWND()> FWindow;
    HWND FOwnWindow = nullptr;
    HDC FOwnDC = nullptr;
};
