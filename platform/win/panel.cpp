/*
 * Paints a panel's face and then its bevels, the inner one inside the space the outer one left.
 * The setters only store a value and invalidate, so the new look appears with the next WM_PAINT.
 */
#include "platform/win/panel.h"

namespace {

void DrawLine(HDC DC, COLORREF Color, int X1, int Y1, int X2, int Y2) {
    TPenHandle pen(CreatePen(PS_SOLID, 1, Color));
    TSelectObject select(DC, pen.Get());
    MoveToEx(DC, X1, Y1, nullptr);
    LineTo(DC, X2, Y2);
}

// Width rings inside Rect: top and left in TopColor, bottom and right in BottomColor.
void Frame3D(HDC DC, RECT& Rect, TColor TopColor, TColor BottomColor, int Width) {
    const COLORREF top = ColorToRGB(TopColor);
    const COLORREF bottom = ColorToRGB(BottomColor);
    for (int i = 0; i < Width; ++i) {
        // A RECT's right and bottom edges lie just outside it: a client area of 185 by 41 has its
        // first ring at 0 to 184 and 0 to 40.
        const int l = Rect.left, t = Rect.top, r = Rect.right - 1, b = Rect.bottom - 1;
        DrawLine(DC, top, l, b, l, t);
        DrawLine(DC, top, l, t, r, t);
        DrawLine(DC, bottom, r, t, r, b);
        // LineTo leaves out its end point, so the line runs on to l - 1 to cover the bottom-left
        // corner, which then has the bottom colour.
        DrawLine(DC, bottom, r, b, l - 1, b);
        InflateRect(&Rect, -1, -1);
    }
}

// Only a lowered bevel has its shadow on top; raised and space bevels look the same.
void BevelColors(TBevelCut Bevel, TColor& Top, TColor& Bottom) {
    Top = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    Bottom = Bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    FColor = clBtnFace;
    FWidth = 185;
    FHeight = 41;
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    Invalidate();
}

void TPanel::SetBevelWidth(int Value) {
    FBevelWidth = Value;
    Invalidate();
}

void TPanel::PaintFace(HDC DC) {
    TWinControl::PaintFace(DC);
    RECT r;
    GetClientRect(Handle(), &r);
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(DC, r, top, bottom, FBevelWidth);
    }
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(DC, r, top, bottom, FBevelWidth);
    }
}

LRESULT TPanel::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_ERASEBKGND:
            // Nonzero tells Windows the background is done; erasing before WM_PAINT draws the face
            // would flicker.
            return 1;
        case WM_PAINT:
            PaintWithControls();
            return 0;
        case WM_SIZE:
            // The bevels follow the edges, so a new size needs the whole panel redrawn, not just
            // the uncovered strip.
            Invalidate();
            break;
        default:
            break;
    }
    return TWinControl::WndProc(Msg, W, L);
}
