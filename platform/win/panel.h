// Panels: a face in the button colour framed by up to two bevels.
#pragma once

#include "platform/win/win_control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TPanel"; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);

  protected:
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    // The face in Color framed by the bevels.
    void PaintFace(HDC DC) override;

  private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
};
