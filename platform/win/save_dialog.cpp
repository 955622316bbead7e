#include "platform/win/save_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/sysutils.h"
#include "platform/win/system_function.h"
#include "platform/win/user_dialogs.h"

namespace {

// The dialog wants the pairs separated by NULs and the list ended by two.
std::vector<wchar_t> FilterList(const std::wstring& Filter) {
    std::vector<wchar_t> list(Filter.begin(), Filter.end());
    // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL: the first NUL added ends the last pattern,
    // the second ends the list.
    std::replace(list.begin(), list.end(), L'|', L'\0');
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

DWORD Flags(TOpenOptions Options) {
    DWORD flags = OFN_EXPLORER;
    if (Options & ofOverwritePrompt) flags |= OFN_OVERWRITEPROMPT;
    if (Options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
    if (Options & ofEnableSizing) flags |= OFN_ENABLESIZING;
    if (Options & ofNoChangeDir) flags |= OFN_NOCHANGEDIR;
    return flags;
}

}  // namespace

bool TSaveDialog::Execute(HWND Owner) {
    return UserDialogs().ExecuteSaveDialog(Owner, *this);
}

bool TSaveDialog::ShowSystemDialog(HWND Owner) {
    // Room for the longest path the dialog can return.
    std::vector<wchar_t> name(std::max<std::size_t>(FFileName.size() + 1, 32768), L'\0');
    std::copy(FFileName.begin(), FFileName.end(), name.begin());
    const std::vector<wchar_t> filter = FilterList(FFilter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner;
    dialog.lpstrFilter = FFilter.empty() ? nullptr : filter.data();
    dialog.nFilterIndex = static_cast<DWORD>(FFilterIndex);
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
    dialog.Flags = Flags(FOptions);

    static auto* const showDialog =
        SystemFunction<decltype(GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static auto* const dialogError =
        SystemFunction<decltype(CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
    if (!showDialog || !dialogError) throw Exception(L"The Save As dialog is not available");
    if (!showDialog(&dialog)) {
        if (const DWORD error = dialogError())
            throw Exception(L"The Save As dialog failed (error " + std::to_wstring(error) + L")");
        return false;
    }
    FFileName = name.data();
    FFilterIndex = static_cast<int>(dialog.nFilterIndex);
    return true;
}
