/*
 * Builds the editor's main window in code and loads the keywords its memo colours by. The
 * constructor makes the skin, panels, memo, toolbar and save dialog and ties their events to
 * TForm1 methods, which, apart from FormCreate, live in main_commands.cpp. The keyword file is
 * read later, when OnCreate runs FormCreate. The globals defined here hold the state of the open
 * document and are shared by the command methods and the browser window.
 */
#include "app/main_window.h"

#include "app/default_keywords.h"
#include "resources/resource.h"

TForm1* Form1 = nullptr;

std::wstring KeywordFileName;
TTextFile KeywordFile;
std::wstring KeywordLine;
std::wstring CurrentFileName;
TDocumentEncoding CurrentEncoding = kNewDocumentEncoding;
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
    ColorMemo1->OnChange = [this](TObject* Sender) { ColorMemo1Change(Sender); };
    ColorMemo1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        ColorMemo1KeyDown(Sender, Key, Shift);
    };

    Panel2 = std::make_unique<TPanel>(this);
    Panel2->Name = L"Panel2";
    Panel2->SetParent(Panel1.get());
    Panel2->SetBounds(8, 8, 577, 41);
    Panel2->SetBevelInner(bvSpace);
    Panel2->SetBevelOuter(bvLowered);
    // The buttons take Panel2 as their parent, so the panel has to exist by now.
    CreateButtons();

    SaveDialog1 = std::make_unique<TSaveDialog>(this);
    SaveDialog1->Name = L"SaveDialog1";
    // The order of the filters is fixed by ExtensionOf in main_commands.cpp, which picks the
    // extension from the 1-based filter index: index 2 must stay the HTM entry, since it adds
    // ".htm". A new or moved filter needs the same change there.
    SaveDialog1->SetFilter(
        L"HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|Java Files (*.java)|*.java|"
        L"Java Script Files (*.js)|*.js|All Files (*.*)|*.*");
    SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    dxfShapedForm1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                         int X, int Y) {
        dxfShapedForm1MouseDown(Sender, Button, Shift, X, Y);
    };
    EndReading();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

// The toolbar, left to right; New, Undo, About and Close have pictures of their own for
// their disabled look, the others get theirs made from their picture.
void TForm1::CreateButtons() {
    struct TButtonLayout {
        std::unique_ptr<TSpeedButton> TForm1::*Button;
        const wchar_t* Name;
        int Left;
        const wchar_t* Hint;
        bool Enabled;
        int Picture;
        int DisabledPicture;  // 0: none
        void (TForm1::*Click)(TObject*);
    };
    // The rows follow the places on the toolbar, not the button numbers: 5 comes before 4. The
    // first six stand 32 pixels apart and are 25 wide, which leaves gaps of 7. Save, Save As, Test
    // and Undo start disabled, and ColorMemo1Change enables them at the first edit.
    static const TButtonLayout kButtons[] = {
        {&TForm1::SpeedButton1, L"SpeedButton1", 8, L"New (F12)", true, IDB_BUTTON_NEW,
         IDB_BUTTON_NEW_DISABLED, &TForm1::SpeedButton1Click},
        {&TForm1::SpeedButton2, L"SpeedButton2", 40, L"Save (F2)", false, IDB_BUTTON_SAVE, 0,
         &TForm1::SpeedButton2Click},
        {&TForm1::SpeedButton3, L"SpeedButton3", 72, L"Save As (F3)", false, IDB_BUTTON_SAVE_AS, 0,
         &TForm1::SpeedButton3Click},
        {&TForm1::SpeedButton5, L"SpeedButton5", 104, L"Open (F4)", true, IDB_BUTTON_OPEN, 0,
         &TForm1::SpeedButton5Click},
        {&TForm1::SpeedButton4, L"SpeedButton4", 136, L"Test (F9)", false, IDB_BUTTON_TEST, 0,
         &TForm1::SpeedButton4Click},
        {&TForm1::SpeedButton7, L"SpeedButton7", 168, L"Undo (CTRL + Z)", false, IDB_BUTTON_UNDO,
         IDB_BUTTON_UNDO_DISABLED, &TForm1::SpeedButton7Click},
        {&TForm1::SpeedButton8, L"SpeedButton8", 520, L"About", true, IDB_BUTTON_ABOUT,
         IDB_BUTTON_ABOUT_DISABLED, &TForm1::SpeedButton8Click},
        {&TForm1::SpeedButton6, L"SpeedButton6", 544, L"Close", true, IDB_BUTTON_CLOSE,
         IDB_BUTTON_CLOSE_DISABLED, &TForm1::SpeedButton6Click},
    };
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const TButtonLayout& layout : kButtons) {
        // A reference to the form's own unique_ptr member, picked by the row's member pointer, so
        // the assignment below makes the form the owner of the new button.
        auto& button = this->*layout.Button;
        button = std::make_unique<TSpeedButton>(this);
        button->Name = layout.Name;
        button->SetParent(Panel2.get());
        button->SetBounds(layout.Left, 8, 25, 25);
        button->SetFlat(true);
        button->SetHint(layout.Hint);
        button->SetShowHint(true);
        button->SetEnabled(layout.Enabled);
        button->Glyph().LoadFromResourceID(instance, layout.Picture);
        if (layout.DisabledPicture != 0) {
            button->DisabledGlyph().LoadFromResourceID(instance, layout.DisabledPicture);
        }
        button->OnClick = [this, click = layout.Click](TObject* Sender) { (this->*click)(Sender); };
    }
}

// Members are destroyed in reverse order of declaration, so the buttons go before Panel2, and
// Panel2 and the memo before Panel1. Reordering them in the class would change this.
TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
    LoadKeywordFile();
    // A window closed without an edit must not ask to save: FormCloseQuery lets it go when the
    // memo is unmodified.
    ColorMemo1->SetModified(false);
}

// Both branches end in Reset, so ReadKeywords finds the file open for reading at its start. A
// missing file is first created by Rewrite and filled with the defaults, then read back like an
// existing one, which leaves a single path for loading.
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

// Puts the lines into one new rule as they stand: "<HTML>;blue" is added whole, colour included,
// and is not split here. An empty file leaves a rule without keywords. AddEditorRule in
// bench/bench_document.h makes the same rule with the same calls, so a change to the settings
// belongs in both places.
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
