/*
 * Draws a single line of text during the parent's paint; a new caption or font only invalidates
 * the control, and the next Paint reads both afresh.
 */
#include "platform/win/label.h"

#include "platform/win/win_handles.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 65;
    FHeight = 13;
}

void TLabel::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Invalidate();
}

void TLabel::Paint() {
    HDC dc = Canvas().Handle();
    const TSavedDC saved(dc);
    SelectObject(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    RECT bounds{0, 0, Width(), Height()};
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX draws "A&B" with its
    // ampersand.
    DrawTextW(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &bounds,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
