#include "app/about_window.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
    BeginReading();
    Name = L"Form3";
    SetBorderStyle(bsSingle);
    SetBorderIcons(biMinimize | biMaximize);
    SetCaption(L"Velmora HTML - V1.1");
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    SetPosition(poScreenCenter);
    SetClientSize(458, 391);
    EndReading();
}
