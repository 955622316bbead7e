/*
 * Shows a picture in a windowless control, following its changes through OnChange: PictureChanged
 * resizes if asked, then repaints.
 */
#include "platform/win/image.h"

#include "platform/sysutils.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle |= csReplicatable;
    FWidth = 105;
    FHeight = 105;
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    if (Value) PictureChanged();
}

void TImage::PictureChanged() {
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0) {
        SetBounds(FLeft, FTop, FPicture.Width(), FPicture.Height());
    }
    // Needed even after SetBounds, which returns early when the new picture has the old size.
    Invalidate();
}

TBitmapCanvas& TImage::Canvas() {
    if (!FPicture.Graphic()) FPicture.Bitmap().SetSize(FWidth, FHeight);
    auto* bitmap = dynamic_cast<TBitmap*>(FPicture.Graphic());
    if (!bitmap) throw EInvalidOperation(L"Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::Paint() {
    // The qualified name matters: plain Canvas() would give the picture's own canvas.
    if (const TGraphic* graphic = FPicture.Graphic())
        graphic->Draw(TGraphicControl::Canvas(), 0, 0);
}
