// The file browser window, from which documents are opened.
#pragma once

#include <memory>

#include "controls/shapedform/win/shaped_form.h"
#include "platform/win/forms.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    std::wstring ClassName() const override { return L"TForm2"; }
    std::unique_ptr<TdxfShapedForm> dxfShapedForm1;

    void FormCreate(TObject* Sender);
};

extern TForm2* Form2;
