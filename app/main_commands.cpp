// The main window's document commands: New, Save, Save As, Test, Open, Undo, About, Close,
// by button and by function key, and the button states they leave.
#include <windows.h>

#include <string>
#include <utility>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "controls/colmemo/win/edit_text.h"
#include "platform/sysutils.h"
#include "platform/win/text_file.h"
#include "platform/win/current_directory.h"
#include "platform/win/os_error.h"
#include "documents/win/document_file.h"
#include "platform/win/user_dialogs.h"
#include "platform/win/wait_cursor.h"

const wchar_t* const TemplateLines[12] = {
    L"<HTML>",
    L"<HEAD>",
    L"",
    L"<TITLE> No Title!",
    L"</TITLE>",
    L"",
    L"</HEAD>",
    L"",
    L"<BODY BGPROPERTIES=FIXED LINK=\"0000FF\" VLINK=\"800080\" ALINK=\"FF0000\">",
    L"",
    L"</BODY>",
    L"</HTML>",
};

namespace {

// The extensions Save As adds by the dialog's filter index; All Files adds none.
const wchar_t* ExtensionOf(int FilterIndex) {
    switch (FilterIndex) {
        case 1:
            return L".html";
        case 2:
            return L".htm";
        case 3:
            return L".java";
        case 4:
            return L".js";
        default:
            return L"";
    }
}

}  // namespace

// The whole text goes to the file at once: asking the control line by line costs more the
// further down a line lies. A failing step raises before anything below changes.
void TForm1::SaveFile() {
    WriteCurrentDocument(CurrentFileName);
    ShowDocumentState(TDocumentEvent::Saved);
    ColorMemo1->SetModified(false);
    SaveResult = L"Yes";
}

// The dialog opens in the folder of the name it is given, over its initial folder: once
// the user has chosen another folder in the browser's tree since the last Save As, it gets
// the last name without its folder, so that it opens in the tree's folder.
void TForm1::SaveFileAs() {
    const std::wstring folder = CurrentDirectory();
    SaveDialog1->SetInitialDir(folder);
    if (!FSaveAsFolder.empty() && lstrcmpiW(folder.c_str(), FSaveAsFolder.c_str()) != 0) {
        const std::wstring& last = SaveDialog1->FileName();
        SaveDialog1->SetFileName(ExtractFileName(last));
    }
    SaveResult = L"No";
    if (!SaveDialog1->Execute(Handle())) return;
    std::wstring name = SaveDialog1->FileName();
    if (ExtractFileExt(name).empty()) {
        name += ExtensionOf(SaveDialog1->FilterIndex());
        // The dialog asked about the name as typed, not about the one completed here.
        if (name != SaveDialog1->FileName() && FileExists(name) &&
            UserDialogs().Confirm(Handle(),
                                  name + L" already exists. Do you want to replace it?") !=
                TConfirmAnswer::Yes) {
            return;
        }
    }
    SaveDialog1->SetFileName(name);
    WriteCurrentDocument(name);
    ShowDocumentState(TDocumentEvent::Saved);
    ColorMemo1->SetModified(false);
    CurrentFileName = name;
    SaveResult = L"Yes";
    FSaveAsFolder = CurrentDirectory();
    // A file just made in the folder the browser window shows is listed there at once.
    if (Form2) Form2->RzFileListBox1->UpdateFileList();
}

// A document whose text its encoding would not give back (characters its code page cannot
// hold, bytes that would be read as another encoding) is written as UTF-8 with its mark
// instead, and the user is told so.
void TForm1::WriteCurrentDocument(const std::wstring& Path) {
    const TDocumentEncoding written = [&] {
        // The text is read where the control keeps it: copying 10 MB out would cost more
        // than encoding it.
        const TWaitCursor waiting;
        // Never half a document: the rest of a fill goes in first.
        ColorMemo1->FinishFilling();
        const TEditText text(ColorMemo1->Handle(), ColorMemo1->TextAccess());
        return WriteDocument(Path, text.Text(), CurrentEncoding);
    }();
    if (written == CurrentEncoding) return;
    CurrentEncoding = written;
    UserDialogs().Inform(Handle(), Path +
                                       L" was saved as UTF-8 with a byte order mark: in the "
                                       L"encoding it had, its text would not read back as it is.");
}

// The file is saved by now: a shell that cannot open it is no error, but the user is told
// why nothing opened.
void TForm1::TestFile() {
    const int result =
        UserDialogs().ShellExecuteFile(Handle(), CurrentFileName, ExtractFileDir(CurrentFileName));
    if (result > 32) return;
    const std::wstring why =
        result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE
            ? L"no program is registered to open " + ExtractFileExt(CurrentFileName) + L" files."
            : L"the system could not open it (error " + std::to_wstring(result) + L").";
    UserDialogs().Inform(Handle(), CurrentFileName + L" was saved, but " + why);
}

void TForm1::InsertTemplate() {
    std::wstring text;
    for (const wchar_t* line : TemplateLines) {
        text += line;
        text += L"\r\n";
    }
    ColorMemo1->SetText(text);
}

void TForm1::NewFile() {
    if (ColorMemo1->Modified() &&
        UserDialogs().Confirm(Handle(), L"File was modified - Save?") == TConfirmAnswer::Yes) {
        Save();
        if (SaveResult != L"Yes") return;
    }
    InsertTemplate();
    CurrentFileName.clear();
    CurrentEncoding = kNewDocumentEncoding;
    ShowDocumentState(TDocumentEvent::Renewed);
}

void TForm1::ShowDocumentState(TDocumentEvent Event) {
    switch (Event) {
        case TDocumentEvent::Changed:
            SpeedButton2->SetEnabled(true);
            SpeedButton3->SetEnabled(true);
            SpeedButton4->SetEnabled(true);
            SpeedButton7->SetEnabled(true);
            break;
        case TDocumentEvent::Saved:
            SpeedButton2->SetEnabled(true);
            SpeedButton7->SetEnabled(false);
            break;
        case TDocumentEvent::Renewed:
            SpeedButton2->SetEnabled(false);
            SpeedButton7->SetEnabled(false);
            break;
        case TDocumentEvent::Opened:
            SpeedButton2->SetEnabled(false);
            SpeedButton3->SetEnabled(true);
            SpeedButton7->SetEnabled(false);
            break;
    }
}

void TForm1::Save() {
    if (!CurrentFileName.empty()) {
        SaveFile();
    } else {
        SaveFileAs();
    }
}

void TForm1::SpeedButton1Click(TObject*) {
    NewFile();
}

void TForm1::SpeedButton2Click(TObject*) {
    Save();
}

void TForm1::SpeedButton3Click(TObject*) {
    SaveFileAs();
}

// Test always saves first; an untitled document whose Save As was cancelled is not shown.
void TForm1::SpeedButton4Click(TObject*) {
    Save();
    if (!CurrentFileName.empty()) TestFile();
}

void TForm1::SpeedButton5Click(TObject*) {
    if (Form2) Form2->Show();
}

void TForm1::SpeedButton6Click(TObject*) {
    Close();
}

void TForm1::SpeedButton7Click(TObject*) {
    ColorMemo1->Undo();
}

void TForm1::SpeedButton8Click(TObject*) {
    if (Form3) Form3->Show();
}

void TForm1::ColorMemo1Change(TObject*) {
    ShowDocumentState(TDocumentEvent::Changed);
}

void TForm1::ColorMemo1FillProgress(TObject*, int Percent) {
    Label1->SetCaption(L"Loading " + std::to_wstring(Percent) + L" %");
    Label1->SetVisible(true);
}

// A fill the control took no more of leaves only the file's first part in the memo: saved
// under the file's name, it would cut the file short, so the part becomes untitled.
void TForm1::ColorMemo1FillEnded(TObject*) {
    Label1->SetVisible(false);
    if (!ColorMemo1->FillRefused() || CurrentFileName.empty()) return;
    const std::wstring fileName = std::exchange(CurrentFileName, std::wstring());
    throw InOutErrorOf(ERROR_NOT_ENOUGH_MEMORY, fileName,
                       L"The edit control took no more of it than the part shown, which is now "
                       L"untitled, so that no save cuts the file short.");
}

// The modifier keys are not looked at, and the key goes on to the memo as it came.
void TForm1::ColorMemo1KeyDown(TObject*, WORD& Key, TShiftState) {
    switch (Key) {
        case VK_F12:
            NewFile();
            break;
        case VK_F2:
            if (SpeedButton2->Enabled()) Save();
            break;
        case VK_F3:
            if (SpeedButton3->Enabled()) SaveFileAs();
            break;
        case VK_F4:
            if (Form2) Form2->Show();
            break;
        case VK_F9:
            if (SpeedButton4->Enabled()) SpeedButton4Click(SpeedButton4.get());
            break;
        case 'F':
            if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) ShowFindDialog();
            break;
        default:
            break;
    }
}

void TForm1::dxfShapedForm1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    if (Button != mbRight || !(Shift & ssShift)) return;
    UserDialogs().Inform(Handle(),
                         L"Copyright (c) 2026 the Velmora project\r"
                         L"   Velmora HTML developers\r"
                         L"\r"
                         L"         https://velmora.example.com\r"
                         L"velmora@example.com");
}

// Whatever closes the window (the Close button, Alt+F4, the taskbar, the end of the
// session), a modified document is not dropped without a word: Yes saves it and closes
// only when the save completed.
void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    if (!ColorMemo1->Modified()) return;
    if (UserDialogs().Confirm(Handle(), L"File was modified - Save?") != TConfirmAnswer::Yes)
        return;
    Save();
    CanClose = SaveResult == L"Yes";
}
