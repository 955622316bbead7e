// The start-up benchmark's floor: the editor's three windows made from the platform alone,
// with none of the editor's code. Three borderless windows of the skins' sizes, each cut to
// a rounded region and painted with its skin, holding the standard controls the editor's
// windows hold: a multi-line edit with both scroll bars, a tree view of the drives open on
// the working folder as the editor's is, a list box of that folder's pages, an editable
// combo box with five items. They come up as the editor's do: the main
// window in front and active with its edit focused, the other two behind it, never
// activated. Ends once all three are painted.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <string>

#include "bench/painted.h"
#include "resources/resource.h"

namespace {

// One window's skin resource, place and size. Picture stays null until wWinMain loads it, and
// SkinProc reaches the entry through the window's user data.
struct TBareWindow {
    int Skin;
    int X, Y, Width, Height;
    HBITMAP Picture = nullptr;
};

// The order matters: wWinMain puts the edit control into entry 0 and the tree, list and combo box
// into entry 1. The entries are global, so the pointers kept in the windows stay valid.
TBareWindow gWindows[] = {
    {IDB_SKIN_MAIN, 320, 270, 625, 477},
    {IDB_SKIN_BROWSER, 40, 40, 616, 392},
    {IDB_SKIN_ABOUT, 420, 320, 442, 373},
};

LRESULT CALLBACK SkinProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg != WM_PAINT) return DefWindowProcW(Window, Msg, W, L);
    const auto* bare =
        reinterpret_cast<const TBareWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window, &paint);
    // Without an entry or a picture nothing is drawn, but BeginPaint and EndPaint still run; they
    // validate the update region, without which WM_PAINT would keep coming.
    if (bare && bare->Picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bare->Picture);
        BitBlt(dc, 0, 0, bare->Width, bare->Height, memory, 0, 0, SRCCOPY);
        // The picture has to be out of the memory DC before that is deleted, as it is selected
        // again at the next paint.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(Window, &paint);
    return 0;
}

HWND Child(const wchar_t* Class, DWORD Style, int X, int Y, int Width, int Height, HWND Parent) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, Class, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, X, Y, Width, Height,
                           Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HTREEITEM AddItem(HWND Tree, HTREEITEM Parent, const wchar_t* Text) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = Parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(Text);
    insert.item.cChildren = 1;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The drives, and the folders along the working folder's path opened, each showing its
// subfolders, the working folder selected and in view.
void AddDrivesOpenOnWorkingFolder(HWND Tree) {
    wchar_t working[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, working);
    const std::wstring path = working;
    wchar_t drives[256] = {};
    GetLogicalDriveStringsW(255, drives);
    HTREEITEM open = nullptr;
    for (wchar_t* drive = drives; *drive; drive += lstrlenW(drive) + 1) {
        HTREEITEM item = AddItem(Tree, TVI_ROOT, drive);
        if (CompareStringOrdinal(drive, 3, path.c_str(), 3, TRUE) == CSTR_EQUAL) open = item;
    }
    std::wstring folder = path.substr(0, 3);
    std::size_t at = 3;
    while (open) {
        // The working folder itself is opened too, its name then empty.
        const std::size_t next = at < path.size() ? std::min(path.find(L'\\', at), path.size()) : at;
        const std::wstring name = path.substr(std::min(at, path.size()), next - at);
        HTREEITEM found = nullptr;
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                if (!lstrcmpW(entry.cFileName, L".") || !lstrcmpW(entry.cFileName, L"..")) continue;
                HTREEITEM item = AddItem(Tree, open, entry.cFileName);
                if (!name.empty() && !lstrcmpiW(entry.cFileName, name.c_str())) found = item;
            } while (FindNextFileW(search, &entry));
            FindClose(search);
        }
        SendMessageW(Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(open));
        if (!found) break;
        open = found;
        folder += name + L"\\";
        at = next + 1;
    }
    if (open) {
        SendMessageW(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(open));
        SendMessageW(Tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(open));
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW wc{};
    wc.lpfnWndProc = SkinProc;
    wc.hInstance = Instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"BareSkin";
    if (!RegisterClassW(&wc)) return 1;

    HWND windows[3];
    for (int i = 0; i < 3; ++i) {
        TBareWindow& bare = gWindows[i];
        bare.Picture = static_cast<HBITMAP>(LoadImageW(Instance, MAKEINTRESOURCEW(bare.Skin),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        windows[i] = CreateWindowExW(0, wc.lpszClassName, L"Bare window", WS_POPUP, bare.X, bare.Y,
                                     bare.Width, bare.Height, nullptr, nullptr, Instance, nullptr);
        if (!windows[i] || !bare.Picture) return 1;
        SetWindowLongPtrW(windows[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bare));
        SetWindowRgn(windows[i], CreateRoundRectRgn(0, 0, bare.Width, bare.Height, 40, 40), FALSE);
    }
    HWND edit =
        Child(L"EDIT", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL, 25,
              166, 577, 301, windows[0]);
    HWND tree = Child(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 33, 100, 281,
                      185, windows[1]);
    AddDrivesOpenOnWorkingFolder(tree);
    HWND list = Child(L"LISTBOX", LBS_NOTIFY | WS_VSCROLL, 320, 100, 282, 185, windows[1]);
    SendMessageW(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(L"*.html"));
    HWND combo = Child(L"COMBOBOX", CBS_DROPDOWN, 320, 290, 282, 150, windows[1]);
    for (const wchar_t* item :
         {L"HTML Files (*.html)", L"HTM Files (*.htm)", L"Java Files (*.java)",
          L"Java Script Files (*.js)", L"All Files (*.*)"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    ShowWindow(windows[0], SW_SHOWNORMAL);
    SetFocus(edit);
    for (HWND window : {windows[1], windows[2]})
        SetWindowPos(window, windows[0], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    bench::RunUntilPainted(3);
    ExitProcess(0);
}
