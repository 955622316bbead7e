// A picture of any kind a TPicture holds: bitmaps, icons.
#pragma once

#include <memory>
#include <string>

#include "platform/classes.h"
#include "platform/win/graphics.h"

class TGraphic : public TPersistent {
  public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    std::wstring ClassName() const override { return L"TGraphic"; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    // Draws the picture unscaled, its top-left at X, Y.
    virtual void Draw(TCanvas& Canvas, int X, int Y) const = 0;
    // A picture of the same kind with the same pixels.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // Fired after the picture changed (loaded, resized, a pixel set).
    TNotifyEvent OnChange;

  protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};
