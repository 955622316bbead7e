/*
 * Builds the main window and, when it is created, loads the memo's colour keywords from a text
 * file, writing that file with defaults first if it is missing. The constructor makes the controls
 * and ties their events to the handlers; FormCreate then runs the loading. Entries with too long a
 * key are noted while the file is read and told afterwards in one message. The globals also hold
 * the open document's name, its encoding and the last save result, which the commands and the
 * browser window read and change.
 */
#include "app/main_window.h"

#include <vector>

#include "app/default_keywords.h"
#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "resources/resource.h"

TForm1* Form1 = nullptr;

std::wstring KeywordFileName;
TTextFile KeywordFile;
std::wstring KeywordLine;
// Empty for an untitled document: Save then goes to Save As, and Test stops if it is still empty
// afterwards.
std::wstring CurrentFileName;
TDocumentEncoding CurrentEncoding = kNewDocumentEncoding;
// L"Yes" once a save has completed. SaveFileAs sets L"No" before its dialog, so callers that find
// anything but L"Yes" afterwards keep the document and stop.
std::wstring SaveResult;

namespace {

// The lines of the keyword file whose entries were left out for a key too long, and
// whether one of them holds an LF, the mark of a file with LF line ends.
std::vector<int> RefusedKeyLines;
bool RefusedKeysHoldLineFeeds = false;

std::wstring KeywordFilePath() {
    // The first call gives the size with the closing null, the second the length without it, so
    // resize drops the null: for C:\a\Tagloom.dat, 17 and then 16. If the first call fails, the
    // bare name has to do.
    const DWORD size = GetFullPathNameW(KeywordFileName.c_str(), 0, nullptr, nullptr);
    if (size == 0) return KeywordFileName;
    std::wstring path(size, L'\0');
    path.resize(GetFullPathNameW(KeywordFileName.c_str(), size, path.data(), nullptr));
    return path;
}

// The run-time's message first, then which file it is about and, for the system's own
// codes, the system's words for the cause.
std::wstring KeywordFileError(const EInOutError& Error, const wchar_t* Failed) {
    std::wstring text = Error.Message() + L"\r\n\r\nThe keyword file " + KeywordFilePath() +
                        L" could not be " + Failed + L".";
    // Only codes above 0 and below InOutDiskFull are looked up as system errors; for others the
    // text ends with the file's path and the failed step.
    if (Error.ErrorCode() > 0 && Error.ErrorCode() < InOutDiskFull) {
        const std::wstring cause = InOutErrorCause(static_cast<DWORD>(Error.ErrorCode()));
        if (!cause.empty()) text += L"\r\n" + cause;
    }
    return text;
}

// "line 3", "lines 3 and 7", "lines 3, 7, 9, 12, 15 and 40 more".
std::wstring LinesText(const std::vector<int>& Lines) {
    constexpr std::size_t kNamed = 5;
    if (Lines.size() == 1) return L"line " + std::to_wstring(Lines[0]);
    // Up to 6 lines are all named; from 7 on, 5 are named and the rest counted, so 7 lines end in
    // "and 2 more" and no list ends in "and 1 more". The list must not be empty, as size() - 1
    // would wrap around; ReportRefusedKeys returns before that.
    const std::size_t named = Lines.size() > kNamed + 1 ? kNamed : Lines.size() - 1;
    std::wstring text = L"lines";
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? L" " : L", ") + std::to_wstring(Lines[i]);
    if (named + 1 == Lines.size()) return text + L" and " + std::to_wstring(Lines.back());
    return text + L" and " + std::to_wstring(Lines.size() - named) + L" more";
}

void ReportRefusedKeys() {
    if (RefusedKeyLines.empty()) return;
    const bool one = RefusedKeyLines.size() == 1;
    std::wstring text = L"Key too long\r\n\r\nThe keyword file " + KeywordFilePath() +
                        (one ? L" has a key" : L" has keys") + L" longer than " +
                        std::to_wstring(MaxKeyLength) + L" characters on " +
                        LinesText(RefusedKeyLines) +
                        (one ? L"; that entry was left out." : L"; those entries were left out.");
    if (RefusedKeysHoldLineFeeds) {
        text +=
            L"\r\nIts lines end at a CR only: in a file with LF line ends, all of it is one "
            L"entry.";
    }
    // Raised rather than shown here, so a step placed after ReportRefusedKeys in FormCreate would
    // not run when a key was refused.
    throw Exception(text);
}

}  // namespace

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
    // A match the Find dialog selects shows while the dialog has the focus.
    ColorMemo1->SetHideSelection(false);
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
    // Panel2 must exist by now: each button takes it as its parent.
    CreateButtons();

    Label1 = std::make_unique<TLabel>(this);
    Label1->Name = L"Label1";
    Label1->SetParent(Panel2.get());
    Label1->SetBounds(208, 12, 240, 17);
    Label1->SetVisible(false);
    ColorMemo1->OnFillProgress = [this](TObject* Sender, int Percent) {
        ColorMemo1FillProgress(Sender, Percent);
    };
    ColorMemo1->OnFillEnded = [this](TObject* Sender) { ColorMemo1FillEnded(Sender); };

    SaveDialog1 = std::make_unique<TSaveDialog>(this);
    SaveDialog1->Name = L"SaveDialog1";
    // The order counts: ExtensionOf turns the filter index, from 1, into the extension added to a
    // name typed without one, so index 3 gives .java. A filter moved here must be moved there too.
    SaveDialog1->SetFilter(
        L"HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|Java Files (*.java)|*.java|"
        L"Java Script Files (*.js)|*.js|All Files (*.*)|*.*");
    SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    FindDialog1 = std::make_unique<TFindDialog>(this);
    FindDialog1->Name = L"FindDialog1";
    FindDialog1->OnFind = [this](TObject* Sender) { FindDialog1Find(Sender); };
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
    // Save, Save As, Test and Undo start disabled; ShowDocumentState enables them as the
    // document's state changes. The rows follow the screen, not the numbers: button 5 stands
    // before 4, and 8 before 6.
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
        // The method pointer is copied into the handler, which runs after the loop and its layout
        // variable are gone.
        button->OnClick = [this, click = layout.Click](TObject* Sender) { (this->*click)(Sender); };
    }
}

TForm1::~TForm1() = default;

// Entries refused for their keys are told once the window is set up, in one box.
void TForm1::FormCreate(TObject*) {
    // A file error raises in LoadKeywordFile and skips the two steps after it. The memo is marked
    // unmodified before ReportRefusedKeys, which may raise, so that start-up leaves nothing to ask
    // about saving.
    LoadKeywordFile();
    ColorMemo1->SetModified(false);
    ReportRefusedKeys();
}

void TForm1::LoadKeywordFile() {
    KeywordFileName = KeywordFileTitle;
    KeywordFile.Assign(KeywordFileName);
    RefusedKeyLines.clear();
    RefusedKeysHoldLineFeeds = false;
    // Names the step under way for the error message: the catch below sees only the error, not
    // whether writing the defaults or reading raised it.
    const wchar_t* failed = L"created";
    try {
        if (!FileExists(KeywordFileName)) {
            KeywordFile.Rewrite();
            WriteDefaultKeywords();
        }
        failed = L"read";
        KeywordFile.Reset();
        ReadKeywords();
        KeywordFile.Close();
    } catch (const EInOutError& Error) {
        throw Exception(KeywordFileError(Error, failed));
    }
}

void TForm1::WriteDefaultKeywords() {
    for (const wchar_t* line : DefaultKeywords)
        KeywordFile.WriteLn(line);
}

void TForm1::ReadKeywords() {
    // All accepted entries go into one rule, made before the loop, so a file without a usable line
    // still leaves a rule, just with no keywords from it.
    TColorRule* rule = ColorMemo1->ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    // The count starts at 1 and takes in refused entries too, so the numbers reported match the
    // lines as the file is read.
    for (int line = 1; !KeywordFile.Eof(); ++line) {
        KeywordLine = KeywordFile.ReadLn();
        if (KeyTooLong(KeywordLine)) {
            RefusedKeyLines.push_back(line);
            RefusedKeysHoldLineFeeds =
                RefusedKeysHoldLineFeeds || KeywordLine.find(L'\n') != std::wstring::npos;
            // Swapping with an empty string gives the memory back, while clear() would normally
            // keep it in this global.
            std::wstring().swap(KeywordLine);  // it may be megabytes
            continue;
        }
        rule->Keywords().Add(KeywordLine);
    }
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    rule->SetKeyCase(false);
}
