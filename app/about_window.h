// The about window: its skin is all it shows. Shown by the main window's About command,
// hidden again by a double click on the picture.
#pragma once

#include <memory>

#include "controls/shapedform/win/shaped_form.h"
#include "platform/win/forms.h"

class TForm3 : public TForm {
  public:
    explicit TForm3(TComponent* AOwner);
    ~TForm3() override;

    std::wstring ClassName() const override { return L"TForm3"; }

    std::unique_ptr<TdxfShapedForm> dxfShapedForm1;

    void dxfShapedForm1DblClick(TObject* Sender);
};

extern TForm3* Form3;
