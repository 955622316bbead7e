#include "platform/win/speed_button.h"

#include <windows.h>

namespace {

// Draws Picture at (X, Y), its bottom-left pixel's colour left out.
void DrawTransparent(HDC DC, int X, int Y, const TBitmap& Picture) {
    const int width = Picture.Width();
    const int height = Picture.Height();
    if (width <= 0 || height <= 0) return;
    TMemoryDC source(DC);
    source.SelectBitmap(Picture.Handle());
    TransparentBlt(DC, X, Y, width, height, source.Get(), 0, 0, width, height,
                   GetPixel(source.Get(), 0, height - 1));
}

// A weighted grey value from 0 to 255, red being the lowest byte. Pure green gives 255 * 59 / 100
// = 150.
int Lightness(TColor C) {
    const int r = C & 0xFF;
    const int g = (C >> 8) & 0xFF;
    const int b = (C >> 16) & 0xFF;
    return (r * 30 + g * 59 + b * 11) / 100;
}

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 25, 25);
    SetControlStyle(csCaptureMouse | csClickEvents);  // a quick second press is a press
    FGlyph.OnChange = [this](TObject*) {
        // Only marks the made picture as out of date; DisabledLook rebuilds it when a disabled
        // button is next painted.
        FMadeDisabledStale = true;
        Invalidate();
    };
    FDisabledGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    Invalidate();
}

// As toolbars do: the picture's dark pixels in the shadow colour over a copy of them in the
// highlight colour one pixel down and right; everything else shows the face.
const TBitmap& TSpeedButton::DisabledLook() {
    if (!FDisabledGlyph.Empty()) return FDisabledGlyph;
    if (!FMadeDisabledStale) return FMadeDisabled;
    FMadeDisabledStale = false;
    const int width = FGlyph.Width();
    const int height = FGlyph.Height();
    // FMadeDisabled has no OnChange handler here, so filling it during Paint does not invalidate
    // the button again.
    FMadeDisabled.SetSize(width, height);
    if (width <= 0 || height <= 0) return FMadeDisabled;
    TBitmapCanvas& from = FGlyph.Canvas();
    TBitmapCanvas& to = FMadeDisabled.Canvas();
    // The bottom-left pixel never counts as dark and has no left neighbour, so it stays clear in
    // the made picture too, where DrawTransparent reads its transparent colour.
    const TColor clear = from.Pixels(0, height - 1);
    const TColor highlight = static_cast<TColor>(ColorToRGB(clBtnHighlight));
    const TColor shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    auto dark = [&](int X, int Y) {
        const TColor c = from.Pixels(X, Y);
        // Light grey (192, 192, 192) comes to exactly 192 and is not dark; pure green at 150 is.
        return c != clear && Lightness(c) < 192;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TColor c = clear;
            // Shadow goes before highlight: a dark pixel at (3, 3) lights up (4, 4) only if that
            // one is not dark itself.
            if (dark(x, y)) {
                c = shadow;
            } else if (x > 0 && y > 0 && dark(x - 1, y - 1)) {
                c = highlight;
            }
            to.SetPixels(x, y, c);
        }
    }
    return FMadeDisabled;
}

void TSpeedButton::Paint() {
    HDC dc = Canvas().Handle();
    RECT face{0, 0, Width(), Height()};
    if (!FFlat) {
        DrawEdge(dc, &face, Down() ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (Enabled() && (FMouseIn || FPressed)) {
        DrawEdge(dc, &face, Down() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    const TBitmap& picture = Enabled() ? FGlyph : DisabledLook();
    const int shift = Down() ? 1 : 0;
    // A 16-pixel picture in a 25-pixel button starts at (25 - 16) / 2 = 4, or at 5 while down.
    DrawTransparent(dc, (Width() - picture.Width()) / 2 + shift,
                    (Height() - picture.Height()) / 2 + shift, picture);
}

void TSpeedButton::MouseEnter() {
    FMouseIn = true;
    Invalidate();
}

void TSpeedButton::MouseLeave() {
    FMouseIn = false;
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FPressed = true;
        // Down() needs both flags, so the press itself counts as the pointer being over the
        // button.
        FMouseIn = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

// While pressed the button holds the mouse: it is down only while the pointer is over it.
void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (FPressed && inside != FMouseIn) {
        FMouseIn = inside;
        Invalidate();
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FPressed) {
        // FMouseIn stays as it is, so a flat button released under the pointer keeps its raised
        // frame.
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}
