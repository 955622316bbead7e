// The file browser window, from which documents are opened.
#pragma once

#include "platform/win/forms.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent* AOwner);

    std::wstring ClassName() const override { return L"TForm2"; }
    void FormCreate(TObject* Sender);
};

extern TForm2* Form2;
