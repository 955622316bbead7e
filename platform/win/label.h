// A line of text on its parent, without a window of its own: left-aligned, centred
// upright, on whatever its parent painted under it.
#pragma once

#include <string>

#include "platform/win/graphic_control.h"

class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TLabel"; }
    const std::wstring& Caption() const { return FCaption; }
    void SetCaption(const std::wstring& Value);

  protected:
    void Paint() override;
    void FontChanged() override { Invalidate(); }

  private:
    std::wstring FCaption;
};
