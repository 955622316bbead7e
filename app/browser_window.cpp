#include "app/browser_window.h"

#include "app/main_window.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
    BeginReading();
    Name = L"Form2";
    SetBorderStyle(bsSingle);
    SetBorderIcons(0);
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    SetPosition(poScreenCenter);
    SetClientSize(632, 407);
    EndReading();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TForm2::FormCreate(TObject*) {
    SetCaption(Form1->Caption());
}
