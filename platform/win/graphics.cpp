/*
 * Wraps GDI fonts, brushes and device contexts, making each handle at first use and again after a
 * change that outdates it. A canvas selects its font at each text call and keeps the DC's original
 * font in FOldFont until it lets go of the DC. Before a font handle is deleted, TFont fires
 * OnChanging, which the canvas uses to deselect it. A canvas without a DC draws nothing and
 * measures zero; TControlCanvas fills that gap with its window's DC.
 */
#include "platform/win/graphics.h"

COLORREF ColorToRGB(TColor Color) {
    if (IsSystemColor(Color)) return GetSysColor(Color & 0xFF);
    // Drops the top byte: 0x02FF0000 becomes 0x00FF0000, which is blue in a COLORREF.
    return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

void TFont::Assign(const TFont& Source) {
    if (&Source == this) return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    // The fields are copied directly so that the events fire once, not once per property. The
    // handlers themselves are not copied.
    Changed(true);
}

void TFont::SetName(const std::wstring& Value) {
    if (Value == FName) return;
    FName = Value;
    Changed(true);
}

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed(true);
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // The colour is no part of the GDI font, as TextOut sets it on the DC, so the handle stays
    // valid.
    Changed(false);
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed(true);
}

void TFont::Changed(bool HandleStale) {
    if (HandleStale) {
        // GDI can't properly delete a font still selected into a DC, so it is deselected before
        // the reset. OnChange comes last, when Handle already gives the new font.
        if (OnChanging) OnChanging();
        FHandle.Reset();
    }
    if (OnChange) OnChange();
}

HFONT TFont::Handle() const {
    if (!FHandle) {
        LOGFONTW lf{};
        lf.lfHeight = FHeight;
        lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
        lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        // Cuts a longer name to 31 characters and the terminating null.
        lstrcpynW(lf.lfFaceName, FName.c_str(), LF_FACESIZE);
        FHandle.Reset(CreateFontIndirectW(&lf));
    }
    return FHandle.Get();
}

void TBrush::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    FHandle.Reset();
}

HBRUSH TBrush::Handle() const {
    if (!FHandle) FHandle.Reset(CreateSolidBrush(ColorToRGB(FColor)));
    return FHandle.Get();
}

TCanvas::TCanvas() {
    FFont.OnChanging = [this] { DeselectFont(); };
}

TCanvas::~TCanvas() {
    // Must happen here, while FFont still exists, because the members are destroyed after this
    // body.
    BindDC(nullptr);
}

HDC TCanvas::Handle() {
    if (!FDC) CreateHandle();
    return FDC;
}

void TCanvas::SetHandle(HDC DC) {
    BindDC(DC);
}

// Puts the DC's own font back before letting go of it, so that the canvas's font can
// be deleted while the DC lives on.
void TCanvas::BindDC(HDC DC) {
    // Needs the old FDC, so it comes before the assignment.
    DeselectFont();
    FDC = DC;
}

void TCanvas::DeselectFont() {
    if (FDC && FOldFont) SelectObject(FDC, FOldFont);
    FOldFont = nullptr;
}

void TCanvas::SelectFont() {
    HGDIOBJ previous = SelectObject(Handle(), FFont.Handle());
    // Only the first selection returns the DC's own font. A second TextOut gets back the canvas's
    // font, and storing that would lose the one to restore.
    if (!FOldFont) FOldFont = previous;
}

void TCanvas::TextOut(int X, int Y, std::wstring_view Text) {
    HDC dc = Handle();
    if (!dc) return;
    SelectFont();
    SetTextColor(dc, ColorToRGB(FFont.Color()));
    SetBkColor(dc, ColorToRGB(FBrush.Color()));
    SetBkMode(dc, OPAQUE);
    ::TextOutW(dc, X, Y, Text.data(), static_cast<int>(Text.size()));
}

int TCanvas::TextWidth(std::wstring_view Text) {
    HDC dc = Handle();
    if (!dc) return 0;
    SelectFont();
    SIZE size{};
    GetTextExtentPoint32W(dc, Text.data(), static_cast<int>(Text.size()), &size);
    return size.cx;
}

TEXTMETRICW TCanvas::TextMetrics() {
    TEXTMETRICW tm{};
    HDC dc = Handle();
    if (!dc) return tm;
    SelectFont();
    GetTextMetricsW(dc, &tm);
    return tm;
}

void TCanvas::FillRect(const TRect& Rect) {
    HDC dc = Handle();
    if (!dc) return;
    RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    ::FillRect(dc, &r, FBrush.Handle());
}

TControlCanvas::~TControlCanvas() {
    // Done here because the base destructor only unbinds and knows nothing of the window's DC.
    FreeHandle();
}

void TControlCanvas::CreateHandle() {
    HWND window = FWindow ? FWindow() : nullptr;
    if (!window) return;
    // Kept because ReleaseDC needs the window the DC came from, and FWindow may answer differently
    // by then.
    FOwnWindow = window;
    FOwnDC = GetDC(window);
    BindDC(FOwnDC);
}

void TControlCanvas::SetHandle(HDC DC) {
    // The window's own DC goes back first, before another DC takes its place.
    FreeHandle();
    BindDC(DC);
}

void TControlCanvas::FreeHandle() {
    BindDC(nullptr);
    if (FOwnDC) ReleaseDC(FOwnWindow, FOwnDC);
    FOwnDC = nullptr;
    FOwnWindow = nullptr;
}
