#include "app/main_window.h"

#include "app/default_keywords.h"
#include "resources/resource.h"

TForm1* Form1 = nullptr;

std::wstring KeywordFileName;
TTextFile KeywordFile;
std::wstring KeywordLine;
std::wstring CurrentFileName;
std::wstring SaveResult;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    BeginReading();
    Name = L"Form1";
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(L"Velmora HTML - V1.1");
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    SetPosition(poScreenCenter);
    SetClientSize(632, 491);

    dxfShapedForm1 = std::make_unique<TdxfShapedForm>(this);
    dxfShapedForm1->Name = L"dxfShapedForm1";
    dxfShapedForm1->SetParent(this);
    dxfShapedForm1->SetBounds(0, 8, 625, 477);
    dxfShapedForm1->Picture().LoadFromResourceID(GetModuleHandleW(nullptr), IDB_SKIN_MAIN);
    dxfShapedForm1->SetCaptionColor(clBlack);
    dxfShapedForm1->SetAlwaysMove(true);
    dxfShapedForm1->SetActive(true);

    Panel1 = std::make_unique<TPanel>(this);
    Panel1->Name = L"Panel1";
    Panel1->SetParent(this);
    Panel1->SetBounds(17, 110, 590, 364);
    Panel1->SetBevelOuter(bvRaised);

    ColorMemo1 = std::make_unique<TColorMemo>(this);
    ColorMemo1->Name = L"ColorMemo1";
    ColorMemo1->SetScrollBars(ssBoth);
    ColorMemo1->SetParent(Panel1.get());
    ColorMemo1->SetBounds(8, 56, 577, 301);
    ColorMemo1->SetWantTabs(true);
    EndReading();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
    LoadKeywordFile();
    ColorMemo1->SetModified(false);
}

void TForm1::LoadKeywordFile() {
    KeywordFileName = KeywordFileTitle;
    KeywordFile.Assign(KeywordFileName);
    if (!FileExists(KeywordFileName)) {
        KeywordFile.Rewrite();
        WriteDefaultKeywords();
        KeywordFile.Reset();
    } else {
        KeywordFile.Reset();
    }
    ReadKeywords();
    KeywordFile.Close();
}

void TForm1::WriteDefaultKeywords() {
    for (const wchar_t* line : DefaultKeywords)
        KeywordFile.WriteLn(line);
}

void TForm1::ReadKeywords() {
    TColorRule* rule = ColorMemo1->ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    while (!KeywordFile.Eof()) {
        KeywordLine = KeywordFile.ReadLn();
        rule->Keywords().Add(KeywordLine);
    }
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    rule->SetKeyCase(false);
}
