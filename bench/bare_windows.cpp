// The start-up benchmark's floor: the editor's three windows made from the platform alone,
// with none of the editor's code. Three borderless windows of the skins' sizes, each cut to
// a rounded region and painted with its skin, holding the standard controls the editor's
// windows hold: a multi-line edit with both scroll bars, a tree view of the drives, a list
// box, an editable combo box with five items. They come up as the editor's do: the main
// window in front and active with its edit focused, the other two behind it, never
// activated. Ends once all three are painted.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

#include "bench/painted.h"
#include "resources/resource.h"

namespace {

struct TBareWindow {
    int Skin;
    int X, Y, Width, Height;
    HBITMAP Picture = nullptr;
};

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
    if (bare && bare->Picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bare->Picture);
        BitBlt(dc, 0, 0, bare->Width, bare->Height, memory, 0, 0, SRCCOPY);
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

void AddDrives(HWND Tree) {
    wchar_t drives[256] = {};
    GetLogicalDriveStringsW(255, drives);
    for (wchar_t* drive = drives; *drive; drive += lstrlenW(drive) + 1) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = drive;
        insert.item.cChildren = 1;
        SendMessageW(Tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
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
    AddDrives(tree);
    Child(L"LISTBOX", LBS_NOTIFY | WS_VSCROLL, 320, 100, 282, 185, windows[1]);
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
