// Icons, as a picture holds them.
#pragma once

#include <memory>
#include <string>

#include "platform/win/graphic.h"
#include "platform/win/win_handles.h"

class TIcon : public TGraphic {
  public:
    std::wstring ClassName() const override { return L"TIcon"; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Empty() const override { return !FHandle; }
    void Draw(TCanvas& Canvas, int X, int Y) const override;
    std::unique_ptr<TGraphic> Clone() const override;

    // The icon resource at its own size in place of this icon; raises EResNotFound,
    // keeping this icon, when the module has no such icon.
    void LoadFromResourceID(HINSTANCE Instance, int Id);
    void LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name);
    HICON Handle() const { return FHandle.Get(); }

  private:
    void Load(HINSTANCE Instance, const wchar_t* Resource, const std::wstring& Name);
    void Adopt(TIconHandle Handle);

    TIconHandle FHandle;
    int FWidth = 0;
    int FHeight = 0;
};
