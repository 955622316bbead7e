// Speed buttons: toolbar buttons without a window of their own. A flat one draws no frame
// until the pointer is over it; its picture is centred, the picture's bottom-left colour
// showing the face through, and a disabled button shows its disabled picture, made from
// the picture itself (greyed and embossed) when it has none.
#pragma once

#include <string>

#include "platform/win/bitmap.h"
#include "platform/win/graphic_control.h"

class TSpeedButton : public TGraphicControl {
  public:
    explicit TSpeedButton(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TSpeedButton"; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap& Glyph() { return FGlyph; }
    TBitmap& DisabledGlyph() { return FDisabledGlyph; }
    // Whether the pointer is over the button; it is drawn down while pressed over it.
    bool MouseInControl() const { return FMouseIn; }
    bool Down() const { return FPressed && FMouseIn; }

  protected:
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

  private:
    // The disabled look of Glyph, made when first needed after the picture changed.
    const TBitmap& DisabledLook();

    bool FFlat = false;
    bool FMouseIn = false;
    bool FPressed = false;
    TBitmap FGlyph;
    TBitmap FDisabledGlyph;
    TBitmap FMadeDisabled;
    bool FMadeDisabledStale = true;
};
