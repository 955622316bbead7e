#include "app/browser_window.h"

#include <utility>

#include "app/main_window.h"
#include "platform/sysutils.h"
#include "documents/win/document_file.h"
#include "documents/win/safe_save.h"
#include "platform/win/user_dialogs.h"
#include "platform/win/wait_cursor.h"
#include "resources/resource.h"

TForm2* Form2 = nullptr;

// The first has no blank before its parenthesis, unlike the others and unlike the save
// dialog's first filter.
const TFileType FileTypes[5] = {
    {L"HTML Files(*.html)", L"*.html"},  {L"HTM Files (*.htm)", L"*.htm"},
    {L"Java Files (*.java)", L"*.java"}, {L"Java Script Files (*.js)", L"*.js"},
    {L"All Files (*.*)", L"*.*"},
};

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

    Panel2 = std::make_unique<TPanel>(this);
    Panel2->Name = L"Panel2";
    Panel2->SetParent(this);
    Panel2->SetBounds(25, 92, 585, 226);
    Panel2->SetBevelInner(bvRaised);
    Panel2->SetBevelOuter(bvLowered);

    // Made before the tree, which is linked to it.
    RzFileListBox1 = std::make_unique<TRzFileListBox>(this);
    RzFileListBox1->Name = L"RzFileListBox1";
    RzFileListBox1->SetItemHeight(18);
    RzFileListBox1->SetMask(L"*.html");
    RzFileListBox1->OnDblClick = [this](TObject* Sender) { RzFileListBox1DblClick(Sender); };
    // Enter opens the file as a double click does, so that the keyboard alone can open one.
    RzFileListBox1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState) {
        if (Key == VK_RETURN) RzFileListBox1DblClick(Sender);
    };

    // Put on the panel in tab order: tree, list, combo box.
    RzDirectoryTree1 = std::make_unique<TRzDirectoryTree>(this);
    RzDirectoryTree1->Name = L"RzDirectoryTree1";
    RzDirectoryTree1->SetParent(Panel2.get());
    RzDirectoryTree1->SetBounds(8, 8, 297, 177);
    RzDirectoryTree1->SetFileList(RzFileListBox1.get());
    RzDirectoryTree1->SetHideSelection(false);
    RzDirectoryTree1->SetIndent(19);
    RzDirectoryTree1->SelectionPen().SetColor(clBtnShadow);
    RzDirectoryTree1->OnChange = [this](TObject* Sender, HTREEITEM Node) {
        RzDirectoryTree1Change(Sender, Node);
    };

    RzFileListBox1->SetParent(Panel2.get());
    RzFileListBox1->SetBounds(312, 8, 265, 209);

    ComboBox1 = std::make_unique<TComboBox>(this);
    ComboBox1->Name = L"ComboBox1";
    ComboBox1->SetParent(Panel2.get());
    ComboBox1->SetBounds(8, 194, 297, 21);
    ComboBox1->SetItemHeight(13);
    ComboBox1->SetText(FileTypes[0].Text);
    ComboBox1->OnChange = [this](TObject* Sender) { ComboBox1Change(Sender); };
    EndReading();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

// The list goes before the tree that is linked to it.
TForm2::~TForm2() {
    if (RzDirectoryTree1) RzDirectoryTree1->SetFileList(nullptr);
}

void TForm2::FormCreate(TObject*) {
    for (const TFileType& type : FileTypes)
        ComboBox1->Items().Add(type.Text);
    SetCaption(Form1->Caption());
}

void TForm2::ComboBox1Change(TObject*) {
    const std::wstring text = ComboBox1->Text();
    for (const TFileType& type : FileTypes) {
        if (text == type.Text) RzFileListBox1->SetMask(type.Mask);
    }
}

// The linked list has been given the directory already; reading it a second time would
// only cost time in a large folder.
void TForm2::RzDirectoryTree1Change(TObject*, HTREEITEM) {
    const std::wstring directory = RzDirectoryTree1->Directory();
    if (directory != RzFileListBox1->Directory()) RzFileListBox1->SetDirectory(directory);
}

// The file is read whole before anything changes: a file that cannot be read leaves the
// document, its name and the buttons as they were.
void TForm2::RzFileListBox1DblClick(TObject*) {
    const std::wstring fileName = RzFileListBox1->FileName();
    if (fileName.empty()) return;
    if (Form1->ColorMemo1->Modified() &&
        UserDialogs().Confirm(Handle(), L"Save Current File?") != TConfirmAnswer::No) {
        // A failed save raises, and ends the opening here.
        if (!CurrentFileName.empty()) {
            Form1->SaveFile();
        } else {
            Form1->SaveFileAs();
            if (SaveResult != L"Yes") return;
        }
    }
    TWaitCursor waiting;
    TDocumentText document;
    try {
        document = ReadDocument(fileName);
    } catch (const EInOutError& error) {
        throw EFOpenError(fileName, error.Cause().empty() ? error.Message() : error.Cause());
    } catch (const Exception& error) {
        // A document error's sentence: the NUL character and its line.
        throw EFOpenError(fileName, error.Message() + L".");
    }
    CurrentFileName = fileName;
    CurrentEncoding = document.Encoding;
    // A large text goes in by stages: the edit control takes seconds for all of it.
    Form1->ColorMemo1->SetTextInStages(std::move(document.Text));
    Form1->ShowDocumentState(TForm1::TDocumentEvent::Opened);
    Form1->Show();
    // Saved over, the file would lose the old content for good: the user is told first.
    const std::wstring copy = CopyLeftByACutShortSave(fileName);
    if (!copy.empty()) {
        UserDialogs().Inform(Form1->Handle(),
                             L"A save of " + fileName +
                                 L" was cut short: the file may hold only part of what was "
                                 L"being saved. What it held before that save may be in " +
                                 copy + L", which the next save of the file removes.");
    }
}
