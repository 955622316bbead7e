/*
 * Owns at most one graphic and passes on its change notices. Every replacement goes through Take,
 * which swaps the graphic, hooks its OnChange and then fires the picture's own.
 */
#include "platform/win/picture.h"

#include "platform/win/icon.h"

namespace {

// The new graphic is filled before it is returned, so a Load that throws leaves the picture's
// present one in place.
template <class TResource>
std::unique_ptr<TGraphic> LoadGraphic(TGraphicKind Kind, const TResource& Load) {
    if (Kind == TGraphicKind::Icon) {
        auto icon = std::make_unique<TIcon>();
        Load(*icon);
        return icon;
    }
    auto bitmap = std::make_unique<TBitmap>();
    Load(*bitmap);
    return bitmap;
}

}  // namespace

void TPicture::Take(std::unique_ptr<TGraphic> Graphic) {
    // The old graphic is destroyed here; pointers and references to it from Graphic() or Bitmap()
    // are no longer valid.
    FGraphic = std::move(Graphic);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* Value) {
    Take(Value ? Value->Clone() : nullptr);
}

void TPicture::Assign(const TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
    } else if (const auto* picture = dynamic_cast<const TPicture*>(Source)) {
        if (picture != this) SetGraphic(picture->Graphic());
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(Source);
    }
}

TBitmap& TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return *bitmap;
    // An icon held here is dropped, not converted, and OnChange fires although the caller only
    // asked for the bitmap.
    Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*FGraphic);
}

void TPicture::LoadFromResourceID(HINSTANCE Instance, int Id, TGraphicKind Kind) {
    Take(LoadGraphic(Kind, [&](auto& Graphic) { Graphic.LoadFromResourceID(Instance, Id); }));
}

void TPicture::LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name,
                                    TGraphicKind Kind) {
    Take(LoadGraphic(Kind, [&](auto& Graphic) { Graphic.LoadFromResourceName(Instance, Name); }));
}
