#include "app/browser_window.h"

#include "app/main_window.h"
#include "resources/resource.h"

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

    dxfShapedForm1 = std::make_unique<TdxfShapedForm>(this);
    dxfShapedForm1->Name = L"dxfShapedForm1";
    dxfShapedForm1->SetParent(this);
    dxfShapedForm1->SetBounds(8, 8, 616, 392);
    dxfShapedForm1->Picture().LoadFromResourceID(GetModuleHandleW(nullptr), IDB_SKIN_BROWSER);
    dxfShapedForm1->SetCaptionColor(clBlack);
    dxfShapedForm1->SetAlwaysMove(true);
    dxfShapedForm1->SetActive(true);
    EndReading();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TForm2::~TForm2() = default;

void TForm2::FormCreate(TObject*) {
    SetCaption(Form1->Caption());
}
