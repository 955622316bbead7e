/*
 * Ties one modeless Find dialog to a component that can open it again and again. Execute opens it
 * on a record pointing into the component's own text buffer, so what the user types arrives there
 * without a copy. The dialog reports to its owner by a registered message, from which Notify
 * recovers the component, takes over the options and calls OnFind. FDialog tells open from closed,
 * and both CloseDialog and the dialog's own end clear it.
 */
#include "platform/win/find_dialog.h"

#include <dlgs.h>

#include <algorithm>
#include <utility>

#include "platform/win/application.h"
#include "platform/win/os_error.h"
#include "platform/win/system_function.h"

namespace {
// What the dialog's field holds, at most.
constexpr std::size_t kFindTextLength = 1024;
}  // namespace

TFindDialog::TFindDialog(TComponent* AOwner) : TComponent(AOwner), FText(kFindTextLength, L'\0') {
    FRecord.lStructSize = sizeof FRecord;
    // The dialog writes through this pointer while it is open, so FText must never be resized.
    FRecord.lpstrFindWhat = FText.data();
    FRecord.wFindWhatLen = static_cast<WORD>(FText.size());
    FRecord.lCustData = reinterpret_cast<LPARAM>(this);
}

TFindDialog::~TFindDialog() {
    CloseDialog();
}

std::wstring TFindDialog::FindText() const {
    return FText.data();
}

void TFindDialog::SetFindText(const std::wstring& Value) {
    // At most 1023 of the 1024 characters are taken, leaving room for the terminator; a longer
    // value is cut silently.
    const std::size_t n = std::min(Value.size(), FText.size() - 1);
    std::copy_n(Value.begin(), n, FText.begin());
    FText[n] = L'\0';
    if (FDialog) SetDlgItemTextW(FDialog, edt1, FText.data());
}

TFindOptions TFindDialog::Options() const {
    return FOptions;
}

void TFindDialog::SetOptions(TFindOptions Value) {
    FOptions = Value;
}

namespace {

// Each option and the dialog's flag for it.
constexpr struct {
    TFindOption Option;
    DWORD Flag;
} kOptionFlags[] = {{frDown, FR_DOWN}, {frMatchCase, FR_MATCHCASE}, {frWholeWord, FR_WHOLEWORD}};

DWORD OptionFlags(TFindOptions Options) {
    DWORD flags = 0;
    for (const auto& pair : kOptionFlags)
        if (Options & pair.Option) flags |= pair.Flag;
    return flags;
}

}  // namespace

// The options as the dialog's flags say them; they are the dialog's answer only as it
// reports Find Next: it clears them on every command of its controls.
TFindOptions TFindDialog::FlagOptions(DWORD Flags) {
    TFindOptions options = 0;
    for (const auto& pair : kOptionFlags)
        if (Flags & pair.Flag) options |= pair.Option;
    return options;
}

// Typing goes into the text to find, whichever control of the dialog had the focus.
void TFindDialog::Execute(HWND Owner) {
    if (!FDialog) {
        FRecord.hwndOwner = Owner;
        FRecord.Flags = OptionFlags(FOptions);
        static auto* const findText =
            SystemFunction<decltype(::FindTextW)>(L"comdlg32.dll", "FindTextW");
        // Without this, RaiseLastOSError below could report an unrelated earlier error.
        if (!findText) SetLastError(ERROR_PROC_NOT_FOUND);
        FDialog = findText ? findText(&FRecord) : nullptr;
        if (!FDialog) RaiseLastOSError();
        if (Application) Application->SetModelessDialog(FDialog);
    }
    SetForegroundWindow(FDialog);
    HWND field = GetDlgItem(FDialog, edt1);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
}

void TFindDialog::CloseDialog() {
    if (!FDialog) return;
    // Cleared before the window is destroyed, so code that runs during the destruction already
    // finds the dialog closed.
    HWND dialog = std::exchange(FDialog, nullptr);
    if (Application) Application->SetModelessDialog(nullptr);
    DestroyWindow(dialog);
}

UINT TFindDialog::Message() {
    static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

void TFindDialog::Notify(LPARAM L) {
    const auto* record = reinterpret_cast<const FINDREPLACEW*>(L);
    auto* dialog = reinterpret_cast<TFindDialog*>(record->lCustData);
    if (record->Flags & FR_DIALOGTERM) {
        // The dialog is ending by itself, so its handle is only forgotten, not destroyed; the next
        // Execute opens a new one.
        dialog->FDialog = nullptr;
        if (Application) Application->SetModelessDialog(nullptr);
        return;
    }
    if (!(record->Flags & FR_FINDNEXT)) return;
    dialog->FOptions = FlagOptions(record->Flags);
    if (dialog->OnFind) dialog->OnFind(dialog);
}
