// The main window's Find: the system's Find dialog over the memo's text.
#include <windows.h>

#include <string>

#include "app/main_window.h"
#include "controls/colmemo/win/edit_text.h"
#include "documents/text_search.h"
#include "platform/win/user_dialogs.h"
#include "platform/win/wait_cursor.h"

namespace {

bool IsWordChar(wchar_t C) {
    return C == L'_' || IsCharAlphaNumericW(C);
}

// Lowers the text in place and character for character, so its length stays the same and a
// position found in the folded copy also holds in the control's own text.
void FoldCase(std::wstring& Text) {
    if (!Text.empty()) CharLowerBuffW(Text.data(), static_cast<DWORD>(Text.size()));
}

}  // namespace

void TForm1::ShowFindDialog() {
    const int start = ColorMemo1->SelStart();
    const int length = ColorMemo1->SelLength();
    // Only a selection of 1 to 256 characters without a line break becomes the text to find;
    // otherwise the dialog is given no new text.
    if (length > 0 && length <= 256) {
        const TEditText edit(ColorMemo1->Handle(), ColorMemo1->TextAccess());
        const std::wstring_view selected = edit.Text().substr(start, length);
        if (selected.find_first_of(L"\r\n") == std::wstring_view::npos)
            FindDialog1->SetFindText(std::wstring(selected));
    }
    FindDialog1->Execute(Handle());
}

// Down goes on from the selection's end, up from its start, as a found match is selected.
// A document still filling is searched whole: the rest goes in first.
void TForm1::FindDialog1Find(TObject*) {
    if (ColorMemo1->Filling()) {
        const TWaitCursor waiting;
        ColorMemo1->FinishFilling();
    }
    std::wstring what = FindDialog1->FindText();
    const TFindOptions options = FindDialog1->Options();
    const bool down = options & frDown;
    std::size_t found = std::wstring::npos;
    {
        const TEditText edit(ColorMemo1->Handle(), ColorMemo1->TextAccess());
        // With 3 characters selected at 10, a search down starts at 13 and one up at 10; with
        // nothing selected both start at the same place.
        const int selStart = ColorMemo1->SelStart();
        const std::size_t from =
            static_cast<std::size_t>(down ? selStart + ColorMemo1->SelLength() : selStart);
        const TTextSearch search{what, down, (options & frWholeWord) != 0, IsWordChar};
        if (options & frMatchCase) {
            found = FindInText(edit.Text(), from, search).value_or(found);
        } else {
            // The view shows the control's own text, so folding works on a copy. The search text
            // is folded too, or a capital in it would never match.
            std::wstring text(edit.Text());
            FoldCase(text);
            FoldCase(what);
            const TTextSearch folded{what, down, search.WholeWord, IsWordChar};
            found = FindInText(text, from, folded).value_or(found);
        }
    }
    if (found == std::wstring::npos) {
        UserDialogs().Inform(FindDialog1->DialogHandle(),
                             L"Cannot find \"" + FindDialog1->FindText() + L"\".");
        return;
    }
    const int at = static_cast<int>(found);
    // A match of 4 characters at 20 selects 20 to 24, so the next search down starts at 24 and
    // does not find it again.
    SendMessageW(ColorMemo1->Handle(), EM_SETSEL, at, at + static_cast<int>(what.size()));
    ColorMemo1->ScrollCaret();
}
