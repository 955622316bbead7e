// The main editor window: the colouring memo with the one open document.
#pragma once

#include <memory>
#include <string>

#include "controls/colmemo/win/color_memo.h"
#include "controls/shapedform/win/shaped_form.h"
#include "platform/win/forms.h"
#include "platform/win/panel.h"
#include "platform/win/text_file.h"

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    std::wstring ClassName() const override { return L"TForm1"; }

    std::unique_ptr<TdxfShapedForm> dxfShapedForm1;
    std::unique_ptr<TPanel> Panel1;
    std::unique_ptr<TColorMemo> ColorMemo1;

    void FormCreate(TObject* Sender);
    // Makes sure the keyword file exists and loads it into the memo's first rule.
    void LoadKeywordFile();
    void WriteDefaultKeywords();
    void ReadKeywords();
};

extern TForm1* Form1;

// The keyword file, read once while the main window is created.
extern std::wstring KeywordFileName;
extern TTextFile KeywordFile;
extern std::wstring KeywordLine;

// The document: the file that holds it (empty while untitled) and the last save's result.
extern std::wstring CurrentFileName;
extern std::wstring SaveResult;
