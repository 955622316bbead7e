#include "controls/colmemo/win/edit_text.h"

TEditText::TEditText(HWND Edit, TTextAccess Access) {
    const int length = static_cast<int>(SendMessageW(Edit, WM_GETTEXTLENGTH, 0, 0));
    if (Access == TTextAccess::Buffer)
        FHandle = reinterpret_cast<HLOCAL>(SendMessageW(Edit, EM_GETHANDLE, 0, 0));
    if (FHandle) FLocked = static_cast<const wchar_t*>(LocalLock(FHandle));
    if (FLocked) {
        FText = std::wstring_view(FLocked, length > 0 ? static_cast<std::size_t>(length) : 0);
        return;
    }
    FCopy.resize(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    const int copied = static_cast<int>(
        SendMessageW(Edit, WM_GETTEXT, FCopy.size(), reinterpret_cast<LPARAM>(FCopy.data())));
    FCopy.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    FText = FCopy;
}

TEditText::~TEditText() {
    if (FLocked) LocalUnlock(FHandle);
}
