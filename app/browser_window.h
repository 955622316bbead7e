// The file browser window, from which documents are opened: a directory tree, the files
// of the chosen directory and the file type they are filtered by.
#pragma once

#include <memory>

#include "controls/shapedform/win/shaped_form.h"
#include "platform/win/combo_box.h"
#include "filectrl/win/directory_tree.h"
#include "filectrl/win/file_list_box.h"
#include "platform/win/forms.h"
#include "platform/win/panel.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    std::wstring ClassName() const override { return L"TForm2"; }
    std::unique_ptr<TdxfShapedForm> dxfShapedForm1;
    std::unique_ptr<TPanel> Panel2;
    std::unique_ptr<TRzDirectoryTree> RzDirectoryTree1;
    std::unique_ptr<TRzFileListBox> RzFileListBox1;
    std::unique_ptr<TComboBox> ComboBox1;

    void FormCreate(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void RzDirectoryTree1Change(TObject* Sender, HTREEITEM Node);
    void RzFileListBox1DblClick(TObject* Sender);
};

extern TForm2* Form2;

// The file types the combo box offers, in order, and the mask each sets on the file list.
struct TFileType {
    const wchar_t* Text;
    const wchar_t* Mask;
};
extern const TFileType FileTypes[5];
