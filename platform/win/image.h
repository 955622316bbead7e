// The image control: shows its picture unscaled at its top-left corner.
#pragma once

#include <string>

#include "platform/win/bitmap.h"
#include "platform/win/graphic_control.h"
#include "platform/win/picture.h"

class TImage : public TGraphicControl {
  public:
    explicit TImage(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TImage"; }
    TPicture& Picture() { return FPicture; }
    // Holds a copy of Value's graphic.
    void SetPicture(const TPicture& Value) { FPicture.Assign(&Value); }
    // With AutoSize the control takes its picture's size, now and whenever the picture
    // changes; an empty picture leaves the size as it is.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // The canvas to draw into the picture, as the class library's image gives it (in place
    // of the paint's canvas, which stays TGraphicControl::Canvas): an empty picture first
    // gets a white bitmap of the control's size; a picture holding a bitmap gives that
    // bitmap's canvas; one holding any other graphic raises EInvalidOperation.
    TBitmapCanvas& Canvas();

  protected:
    void Paint() override;

  private:
    void PictureChanged();

    TPicture FPicture;
    bool FAutoSize = false;
};
