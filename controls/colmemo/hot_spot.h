// Hot-spot settings: text between two marker characters drawn and handled as a link.
#pragma once

#include "platform/classes.h"
#include "platform/graphics_types.h"

class THotSpot : public TPersistent {
  public:
    std::wstring ClassName() const override { return L"THotSpot"; }
    // Another THotSpot: copies its six values; anything else raises EConvertError.
    void Assign(const TPersistent* Source) override;

    wchar_t BeginChar() const { return FBeginChar; }
    void SetBeginChar(wchar_t Value) { FBeginChar = Value; }
    wchar_t EndChar() const { return FEndChar; }
    void SetEndChar(wchar_t Value) { FEndChar = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColor MarkerColor() const { return FMarkerColor; }
    void SetMarkerColor(TColor Value) { FMarkerColor = Value; }
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    bool Underlined() const { return FUnderlined; }
    void SetUnderlined(bool Value) { FUnderlined = Value; }

  private:
    wchar_t FBeginChar = 30;  // #0 switches hot spots off for scanning
    wchar_t FEndChar = 31;
    TColor FColor = clBlue;
    TColor FMarkerColor = clWindow;
    bool FActive = false;
    bool FUnderlined = true;
};
