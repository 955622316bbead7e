#include "filectrl/win/file_list_box.h"

#include <windowsx.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

#include "filectrl/win/explorer_order.h"
#include "platform/win/current_directory.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

namespace {

// The system lists files by their short names too, so "*.htm" would find "page.html"
// through "PAGE~1.HTM": the search takes every name and the mask is matched here on the
// long name alone.
bool Listed(const WIN32_FIND_DATAW& Found, const std::wstring& Mask) {
    constexpr DWORD kLeftOut =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (Found.dwFileAttributes & kLeftOut) return false;
    return PathMatchSpecW(Found.cFileName, Mask.empty() ? L"*.*" : Mask.c_str());
}

}  // namespace

TRzFileListBox::TRzFileListBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 145;
    FHeight = 97;
}

TRzFileListBox::~TRzFileListBox() = default;

std::vector<std::wstring> TRzFileListBox::ReadFileNames(const std::wstring& Directory,
                                                        const std::wstring& Mask) {
    std::vector<std::wstring> names;
    std::wstring pattern = Directory;
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    {
        WIN32_FIND_DATAW found;
        const TFindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                                  FindExSearchNameMatch, nullptr,
                                                  FIND_FIRST_EX_LARGE_FETCH));
        if (!search.Valid()) return names;
        do {
            if (Listed(found, Mask)) names.emplace_back(found.cFileName);
        } while (FindNextFileW(search.Get(), &found));
    }
    SortInExplorerOrder(names);
    return names;
}

LRESULT TRzFileListBox::Send(UINT Msg, WPARAM W, LPARAM L) {
    return SendMessageW(HandleNeeded(), Msg, W, L);
}

LRESULT TRzFileListBox::Send(UINT Msg, WPARAM W, LPARAM L) const {
    return SendMessageW(Handle(), Msg, W, L);
}

void TRzFileListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.WindowClass = L"LISTBOX";
    Params.Style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TRzFileListBox::HandleCreated() {
    if (FItemHeight > 0) Send(LB_SETITEMHEIGHT, 0, FItemHeight);
    ListFiles(std::exchange(FKeptSelection, std::wstring()));
}

// The list box takes its item height from a new font.
void TRzFileListBox::FontChanged() {
    TWinControl::FontChanged();
    if (HandleAllocated() && FItemHeight > 0) Send(LB_SETITEMHEIGHT, 0, FItemHeight);
}

const std::wstring& TRzFileListBox::Directory() const {
    if (FDirectory.empty()) FDirectory = CurrentDirectory();
    return FDirectory;
}

// The current directory as the system keeps it is the path in its plain form: full, and
// without a trailing backslash except at a root. A bare drive ("C:") is taken as its root,
// not as the directory the system remembers for that drive.
void TRzFileListBox::SetDirectory(const std::wstring& Value) {
    const bool bareDrive = Value.size() == 2 && Value[1] == L':' && IsCharAlphaW(Value[0]);
    const std::wstring directory = bareDrive ? Value + L'\\' : Value;
    if (!SetCurrentDirectoryW(directory.c_str())) RaiseLastOSError();
    FDirectory = CurrentDirectory();
    if (HandleAllocated()) ListFiles(L"");
}

void TRzFileListBox::SetMask(const std::wstring& Value) {
    FMask = Value;
    if (HandleAllocated()) ListFiles(SelectedName());
}

void TRzFileListBox::UpdateFileList() {
    if (HandleAllocated()) ListFiles(SelectedName());
}

// One batch: the list is drawn once, when it is full.
void TRzFileListBox::ListFiles(const std::wstring& Selected) {
    std::vector<std::wstring> names = ReadFileNames(Directory(), FMask);
    std::size_t characters = 0;
    for (const std::wstring& name : names)
        characters += name.size() + 1;
    Send(WM_SETREDRAW, FALSE);
    Send(LB_RESETCONTENT);
    Send(LB_INITSTORAGE, names.size(), characters * sizeof(wchar_t));
    for (const std::wstring& name : names)
        Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    FNames = std::move(names);
    const auto at =
        Selected.empty() ? FNames.end() : std::find(FNames.begin(), FNames.end(), Selected);
    Send(LB_SETCURSEL, at == FNames.end() ? -1 : at - FNames.begin());
    Send(WM_SETREDRAW, TRUE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

std::wstring TRzFileListBox::SelectedName() const {
    const int index = ItemIndex();
    return index < 0 ? std::wstring() : FNames[index];
}

std::wstring TRzFileListBox::FileName() const {
    const std::wstring name = SelectedName();
    if (name.empty()) return name;
    const std::wstring& directory = Directory();
    return directory.back() == L'\\' ? directory + name : directory + L'\\' + name;
}

int TRzFileListBox::ItemHeight() const {
    if (!HandleAllocated()) return FItemHeight;
    return static_cast<int>(Send(LB_GETITEMHEIGHT));
}

void TRzFileListBox::SetItemHeight(int Value) {
    if (Value <= 0) return;
    FItemHeight = Value;
    if (HandleAllocated()) {
        Send(LB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

std::wstring TRzFileListBox::Item(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw ListIndexError(Index);
    }
    return FNames[Index];
}

int TRzFileListBox::ItemIndex() const {
    if (!HandleAllocated()) return -1;
    const int index = static_cast<int>(Send(LB_GETCURSEL));
    return index >= 0 && index < Count() ? index : -1;
}

void TRzFileListBox::SetItemIndex(int Value) {
    if (!HandleAllocated()) return;
    Send(LB_SETCURSEL, Value >= 0 && Value < Count() ? Value : -1);
}

LRESULT TRzFileListBox::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        // The list box reports a double click anywhere as LBN_DBLCLK, and the layer's own
        // handling would fire OnDblClick a second time: only the notification counts, and
        // only on an item.
        case WM_LBUTTONDBLCLK: {
            const LRESULT hit = DefaultHandler(LB_ITEMFROMPOINT, 0, L);
            FDoubleClickOffItems = HIWORD(hit) != 0;
            const LRESULT result = DefaultHandler(Msg, W, L);
            FDoubleClickOffItems = false;
            MouseDown(mbLeft, MouseShiftState(W) | ssDouble, GET_X_LPARAM(L), GET_Y_LPARAM(L));
            return result;
        }
        case WM_DESTROY:
            FKeptSelection = SelectedName();
            break;
        default:
            break;
    }
    return TWinControl::WndProc(Msg, W, L);
}

bool TRzFileListBox::CommandNotify(WORD Code) {
    if (Code != LBN_DBLCLK) return false;
    if (!FDoubleClickOffItems && ItemIndex() >= 0) DblClick();
    return true;
}
