// A picture: holds one graphic of any kind, or none, and says when it changes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/classes.h"
#include "platform/win/bitmap.h"
#include "platform/win/graphic.h"

enum class TGraphicKind { Bitmap, Icon };

class TPicture : public TPersistent {
  public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    std::wstring ClassName() const override { return L"TPicture"; }
    // nullptr while the picture is empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value; nullptr empties the picture.
    void SetGraphic(const TGraphic* Value);
    // A copy of another picture's graphic, or of a graphic; nullptr empties the picture.
    void Assign(const TPersistent* Source) override;
    // The graphic as a bitmap: a picture without one holds an empty bitmap first.
    TBitmap& Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // A graphic of that kind read from a resource in place of this one; raises
    // EResNotFound, keeping the picture, when the module has no such resource.
    void LoadFromResourceID(HINSTANCE Instance, int Id, TGraphicKind Kind = TGraphicKind::Bitmap);
    void LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name,
                              TGraphicKind Kind = TGraphicKind::Bitmap);

    // Fired when the picture holds another graphic and when its graphic changes.
    TNotifyEvent OnChange;

  private:
    void Take(std::unique_ptr<TGraphic> Graphic);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};
