// The main editor window: the colouring memo with the one open document.
#pragma once

#include <memory>
#include <string>

#include "controls/colmemo/win/color_memo.h"
#include "controls/shapedform/win/shaped_form.h"
#include "documents/document_text.h"
#include "platform/win/find_dialog.h"
#include "platform/win/forms.h"
#include "platform/win/label.h"
#include "platform/win/panel.h"
#include "platform/win/save_dialog.h"
#include "platform/win/speed_button.h"
#include "platform/win/text_file.h"

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    std::wstring ClassName() const override { return L"TForm1"; }

    std::unique_ptr<TdxfShapedForm> dxfShapedForm1;
    std::unique_ptr<TPanel> Panel1;
    std::unique_ptr<TColorMemo> ColorMemo1;
    std::unique_ptr<TPanel> Panel2;
    std::unique_ptr<TSpeedButton> SpeedButton1;  // New
    std::unique_ptr<TSpeedButton> SpeedButton2;  // Save
    std::unique_ptr<TSpeedButton> SpeedButton3;  // Save As
    std::unique_ptr<TSpeedButton> SpeedButton5;  // Open
    std::unique_ptr<TSpeedButton> SpeedButton4;  // Test
    std::unique_ptr<TSpeedButton> SpeedButton7;  // Undo
    std::unique_ptr<TSpeedButton> SpeedButton8;  // About
    std::unique_ptr<TSpeedButton> SpeedButton6;  // Close
    std::unique_ptr<TLabel> Label1;              // how far a large document's fill is
    std::unique_ptr<TSaveDialog> SaveDialog1;
    std::unique_ptr<TFindDialog> FindDialog1;

    // The document commands.
    void SaveFile();
    void SaveFileAs();
    void TestFile();
    void NewFile();
    void InsertTemplate();

    // What just happened to the document, for the toolbar.
    enum class TDocumentEvent {
        Changed,  // its text changed, by any means
        Saved,
        Renewed,  // New put the template in
        Opened,   // the browser window loaded a file
    };
    // Enables and disables the toolbar's document buttons as the event leaves them. Save As
    // and Test, once enabled by the first change, stay so.
    void ShowDocumentState(TDocumentEvent Event);

    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton7Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void ColorMemo1Change(TObject* Sender);
    void ColorMemo1FillProgress(TObject* Sender, int Percent);
    void ColorMemo1FillEnded(TObject* Sender);
    void ColorMemo1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void dxfShapedForm1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
    // Closing the window by any means asks about a modified document, as Close does.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // Ctrl+F: the Find dialog, with the selected text to look for when it is on one line.
    void ShowFindDialog();
    // Find Next: selects the next match and scrolls it into view, or says there is none.
    void FindDialog1Find(TObject* Sender);

    void FormCreate(TObject* Sender);
    void CreateButtons();
    // Save: SaveFile for a named document, SaveFileAs for an untitled one.
    void Save();
    void WriteCurrentDocument(const std::wstring& Path);
    // Makes sure the keyword file exists and loads it into the memo's first rule.
    void LoadKeywordFile();
    void WriteDefaultKeywords();
    void ReadKeywords();

  private:
    // The process's folder when the last Save As completed (the dialog leaves it in the
    // saved file's folder); the browser's tree moves it when the user chooses a folder.
    std::wstring FSaveAsFolder;
};

extern TForm1* Form1;

// The keyword file, read once while the main window is created.
extern std::wstring KeywordFileName;
extern TTextFile KeywordFile;
extern std::wstring KeywordLine;

// The document: the file that holds it (empty while untitled), the encoding it is written
// in, and the last save's result.
extern std::wstring CurrentFileName;
extern TDocumentEncoding CurrentEncoding;
extern std::wstring SaveResult;

// The text New puts into the memo: 12 lines, each followed by CR LF.
extern const wchar_t* const TemplateLines[12];
