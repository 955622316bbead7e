// The about window.
#pragma once

#include "platform/win/forms.h"

class TForm3 : public TForm {
  public:
    explicit TForm3(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TForm3"; }
};

extern TForm3* Form3;
