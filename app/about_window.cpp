#include "app/about_window.h"

#include "app/main_window.h"
#include "resources/resource.h"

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

    dxfShapedForm1 = std::make_unique<TdxfShapedForm>(this);
    dxfShapedForm1->Name = L"dxfShapedForm1";
    dxfShapedForm1->SetParent(this);
    // The picture's size sets the form's: 8 + 442 leaves 8 pixels at the right of the 458 wide
    // client area, and 8 + 373 leaves 10 below.
    dxfShapedForm1->SetBounds(8, 8, 442, 373);
    dxfShapedForm1->Picture().LoadFromResourceID(GetModuleHandleW(nullptr), IDB_SKIN_ABOUT);
    dxfShapedForm1->SetCaptionColor(clBlack);
    dxfShapedForm1->SetAlwaysMove(true);
    dxfShapedForm1->SetActive(true);
    dxfShapedForm1->OnDblClick = [this](TObject* Sender) { dxfShapedForm1DblClick(Sender); };
    EndReading();
}

TForm3::~TForm3() = default;

// The about window is shown from the main window, which gets the keys back: left to itself,
// the system activates the window on top of its stacking order, often the browser window
// once a window manager has raised the main window above it.
void TForm3::dxfShapedForm1DblClick(TObject*) {
    Close();
    if (Form1 && IsWindowVisible(Form1->Handle())) SetForegroundWindow(Form1->Handle());
}
