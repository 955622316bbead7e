/*
 * Shows drives and folders in a Win32 tree view and keeps a linked file list on the selected
 * folder. The control's items are the only store of the tree: a path is rebuilt from node texts by
 * walking up the parents, and each node's lParam says whether its subfolders were read. They are
 * read when the user expands a node or when SetDirectory walks down through it, both by way of
 * ReadChildren. A change of selection comes back from the control as a notification, and Change
 * passes it first to the file list, then to OnChange.
 */
#include "filectrl/win/directory_tree.h"

#include <cstring>
#include <vector>

#include "platform/sysutils.h"
#include "filectrl/win/file_list_box.h"
#include "platform/win/current_directory.h"
#include "platform/win/os_error.h"
#include "filectrl/win/subfolders.h"

namespace {

// A node's lParam: whether its subfolders have been read.
constexpr LPARAM kUnread = 0;
constexpr LPARAM kRead = 1;

// The longest folder name and the drive texts fit.
constexpr int kTextSize = MAX_PATH + 1;

// Ordinal and blind to case, whatever the locale, so "Docs" typed as "docs" finds the node already
// there.
bool SameName(const std::wstring& A, const std::wstring& B) {
    return CompareStringOrdinal(A.c_str(), static_cast<int>(A.size()), B.c_str(),
                                static_cast<int>(B.size()), TRUE) == CSTR_EQUAL;
}

// The absolute path of a folder without a trailing backslash but for a drive's root;
// raises EOSError when there is no such folder.
std::wstring FolderPath(const std::wstring& Value) {
    // The first call returns the size with the closing NUL, the second the length without it, so
    // the second resize drops the NUL.
    const DWORD size = GetFullPathNameW(Value.c_str(), 0, nullptr, nullptr);
    if (size == 0) RaiseLastOSError();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(Value.c_str(), size, full.data(), nullptr));
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) RaiseLastOSError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The attribute query succeeded here, so the error must be set by hand for
        // RaiseLastOSError to have a cause to report.
        SetLastError(ERROR_DIRECTORY);
        RaiseLastOSError();
    }
    // Only drives are roots of the tree: a share's path (\\server\share) has no place.
    if (full.size() < 3 || full[1] != L':' || full[2] != L'\\') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        RaiseLastOSError();
    }
    // The bound of 3 keeps "C:\" whole, while "C:\Docs\" becomes "C:\Docs".
    while (full.size() > 3 && full.ends_with(L'\\'))
        full.pop_back();
    return full;
}

HTREEITEM NextItem(HWND Tree, UINT Relation, HTREEITEM Item) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree, TVM_GETNEXTITEM, Relation, reinterpret_cast<LPARAM>(Item)));
}

std::wstring ItemText(HWND Tree, HTREEITEM Item) {
    wchar_t text[kTextSize] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = Item;
    item.pszText = text;
    item.cchTextMax = kTextSize;
    SendMessageW(Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A folder's node, its subfolders unread: it has a button until they are.
HTREEITEM InsertFolder(HWND Tree, HTREEITEM Parent, HTREEITEM After, const std::wstring& Name) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = Parent;
    insert.hInsertAfter = After;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    // The cast only satisfies the structure's type: on insertion the control reads the text and
    // keeps its own copy.
    insert.item.pszText = const_cast<wchar_t*>(Name.c_str());
    insert.item.cChildren = 1;
    insert.item.lParam = kUnread;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace

void TSelectionPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    if (OnChange) OnChange();
}

TRzDirectoryTree::TRzDirectoryTree(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 145;
    FHeight = 97;
    // The pen is a member, so the captured pointer lives as long as the callback's owner.
    FSelectionPen.OnChange = [this] { Invalidate(); };
}

TRzDirectoryTree::~TRzDirectoryTree() = default;

void TRzDirectoryTree::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.WindowClass = WC_TREEVIEWW;
    Params.Style |=
        WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_DISABLEDRAGDROP;
    if (!FHideSelection) Params.Style |= TVS_SHOWSELALWAYS;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The tree starts at the process's current folder; one that is gone leaves it without a
// selection.
void TRzDirectoryTree::HandleCreated() {
    // A window can be created again after WM_DESTROY set the flag; left set, it would silence the
    // new window's notifications. The new control is also empty, so the indent and the drives are
    // given to it afresh.
    FWindowClosing = false;
    SendMessageW(Handle(), TVM_SETINDENT, FIndent, 0);
    AddDrives();
    const std::wstring current = CurrentDirectory();
    try {
        SetDirectory(current);
    } catch (const EOSError&) {
    }
}

LRESULT TRzDirectoryTree::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    // Set before the base class handles the message, so that notifications sent during the
    // teardown already find it.
    if (Msg == WM_DESTROY) FWindowClosing = true;
    return TWinControl::WndProc(Msg, W, L);
}

void TRzDirectoryTree::AddDrives() {
    const DWORD size = GetLogicalDriveStringsW(0, nullptr);
    // The extra zeroed element guarantees the closing NUL; if the size query fails with 0, the
    // buffer is a single NUL and the loop below does not run.
    std::vector<wchar_t> drives(size + 1, L'\0');
    GetLogicalDriveStringsW(size, drives.data());
    // "C:\", "Z:\", each ended by a NUL, the list by another.
    for (const wchar_t* drive = drives.data(); *drive; drive += lstrlenW(drive) + 1) {
        // Two characters, "C:", are the same text SetDirectory looks for, so both reach one node
        // per drive.
        FindOrAddChild(TVI_ROOT, std::wstring(drive, 2));
    }
}

HTREEITEM TRzDirectoryTree::Selected() const {
    return NextItem(Handle(), TVGN_CARET, nullptr);
}

std::wstring TRzDirectoryTree::Directory() const {
    const HTREEITEM node = Selected();
    return node ? NodePath(node) : std::wstring();
}

std::wstring TRzDirectoryTree::NodePath(HTREEITEM Node) const {
    HWND window = Handle();
    std::wstring path;
    // Builds the path from the leaf upwards: "Sub", then "Docs\Sub", then "C:\Docs\Sub". Only a
    // drive's own node can end with two characters, since anything below it adds a backslash and a
    // name.
    for (HTREEITEM at = Node; at; at = NextItem(window, TVGN_PARENT, at)) {
        path = path.empty() ? ItemText(window, at) : ItemText(window, at) + L"\\" + path;
    }
    // A drive's node reads "C:", its root "C:\".
    if (path.size() == 2) path += L'\\';
    return path;
}

void TRzDirectoryTree::SetDirectory(const std::wstring& Value) {
    // Raises before the tree is touched, which is what keeps the selection on a bad path.
    const std::wstring full = FolderPath(Value);
    HWND window = Handle();
    HTREEITEM node = FindOrAddChild(TVI_ROOT, full.substr(0, 2));
    // Index 3 is the first character after "C:\". For "C:\Docs\Sub" the passes take the prefixes
    // ending at 7 and 11, then at becomes 12 and the loop ends; for a bare root it never runs.
    std::size_t at = 3;
    while (at < full.size()) {
        std::size_t end = full.find(L'\\', at);
        if (end == std::wstring::npos) end = full.size();
        // Must come before FindOrAddChild: ReadChildren appends every name without looking for
        // existing nodes, so a child added first would appear twice.
        ReadChildren(node);
        // A folder added to the tree is named as the disk names it, not as Value writes it.
        std::wstring name = NameOnDisk(full.substr(0, end));
        if (name.empty()) name = full.substr(at, end - at);
        node = FindOrAddChild(node, name);
        at = end + 1;
    }
    // Starts at the parent, so the target itself is not expanded. The loop above has already read
    // these nodes, so expanding them reads nothing more.
    for (HTREEITEM parent = NextItem(window, TVGN_PARENT, node); parent;
         parent = NextItem(window, TVGN_PARENT, parent)) {
        SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    }
    // When this changes the selection, the control sends TVN_SELCHANGEDW, and the file list and
    // OnChange follow from there.
    SendMessageW(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    SendMessageW(window, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
    // Bringing a deep folder into view also scrolls the tree sideways to it, which cuts
    // every name off at the left; the names show from their start.
    SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
}

void TRzDirectoryTree::ReadChildren(HTREEITEM Node) {
    HWND window = Handle();
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = Node;
    SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (item.lParam == kRead) return;
    item.lParam = kRead;
    const std::vector<std::wstring> names = ReadSubfolders(NodePath(Node));
    // The read mark and the button are written together, so a folder found empty is not read again
    // on a later expansion.
    item.mask = TVIF_PARAM | TVIF_CHILDREN;
    item.cChildren = names.empty() ? 0 : 1;
    SendMessageW(window, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (const std::wstring& name : names)
        InsertFolder(window, Node, TVI_LAST, name);
}

HTREEITEM TRzDirectoryTree::FindOrAddChild(HTREEITEM Parent, const std::wstring& Name) {
    HWND window = Handle();
    // Ends as the last sibling that sorts before Name: with "alpha" and "gamma" present, "beta"
    // goes after "alpha". When none sorts before it, the node goes first.
    HTREEITEM after = TVI_FIRST;
    HTREEITEM child = Parent == TVI_ROOT ? NextItem(window, TVGN_ROOT, nullptr)
                                         : NextItem(window, TVGN_CHILD, Parent);
    for (; child; child = NextItem(window, TVGN_NEXT, child)) {
        const std::wstring text = ItemText(window, child);
        if (SameName(text, Name)) return child;
        if (CompareFolderNames(text, Name) < 0) after = child;
    }
    // ReadChildren may have taken the parent's button away, so it is given back with the new
    // child. TVI_ROOT is no real item and has no button to set.
    if (Parent != TVI_ROOT) {
        TVITEMW item{};
        item.mask = TVIF_CHILDREN;
        item.hItem = Parent;
        item.cChildren = 1;
        SendMessageW(window, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return InsertFolder(window, Parent, after, Name);
}

void TRzDirectoryTree::SetFileList(TRzFileListBox* Value) {
    FFileList = Value;
    // The window is checked first because Selected asks it. A list linked before the window exists
    // gets its folder when HandleCreated selects one.
    if (FFileList && HandleAllocated() && Selected()) FFileList->SetDirectory(Directory());
}

void TRzDirectoryTree::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    // Without a window the field is enough, as CreateParams reads it when one is created.
    if (!HandleAllocated()) return;
    HWND window = Handle();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE,
                   Value ? style & ~TVS_SHOWSELALWAYS : style | TVS_SHOWSELALWAYS);
    InvalidateRect(window, nullptr, TRUE);
}

void TRzDirectoryTree::SetIndent(int Value) {
    FIndent = Value;
    if (HandleAllocated()) SendMessageW(Handle(), TVM_SETINDENT, Value, 0);
}

bool TRzDirectoryTree::NotifyMessage(NMHDR& Header, LRESULT& Result) {
    if (FWindowClosing) return false;
    switch (Header.code) {
        case TVN_ITEMEXPANDINGW: {
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(Header);
            // Handled before the node opens, so its children are in place by then; a collapse
            // reads nothing. The FALSE result lets the expansion go on.
            if (change.action & TVE_EXPAND) ReadChildren(change.itemNew.hItem);
            Result = FALSE;
            return true;
        }
        case TVN_SELCHANGEDW:
            Change(reinterpret_cast<const NMTREEVIEWW&>(Header).itemNew.hItem);
            return true;
        case NM_CUSTOMDRAW:
            Result = CustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(Header));
            return true;
        default:
            return false;
    }
}

void TRzDirectoryTree::Change(HTREEITEM Node) {
    // The list's SetDirectory also makes the folder the process's current directory, and raises
    // when it can't; OnChange is then not reached. A cleared selection gives a null Node, which
    // leaves the list alone but still fires OnChange.
    if (FFileList && Node) FFileList->SetDirectory(NodePath(Node));
    if (OnChange) OnChange(this, Node);
}

// The selected node gets a frame in the pen's colour around its text, wherever the tree
// shows its selection.
LRESULT TRzDirectoryTree::CustomDraw(NMTVCUSTOMDRAW& Draw) const {
    // Each stage must ask for the next: the tree's prepaint requests a call per item, and only the
    // selected item requests one after its painting, so the frame lies over the finished text.
    switch (Draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return reinterpret_cast<HTREEITEM>(Draw.nmcd.dwItemSpec) == Selected()
                       ? CDRF_NOTIFYPOSTPAINT
                       : CDRF_DODEFAULT;
        case CDDS_ITEMPOSTPAINT: {
            HWND window = Handle();
            // Matches the control, which hides its selection under the same condition.
            if (FHideSelection && GetFocus() != window) return CDRF_DODEFAULT;
            // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
            RECT frame{};
            const auto node = reinterpret_cast<HTREEITEM>(Draw.nmcd.dwItemSpec);
            std::memcpy(&frame, &node, sizeof node);
            // TRUE asks for the rectangle of the text alone, not the whole row; the call fails for
            // an item that isn't visible, and no frame is drawn.
            if (!SendMessageW(window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&frame))) {
                return CDRF_DODEFAULT;
            }
            // The colour is taken at every drawing, so the repaint that a pen change triggers is
            // enough to show it.
            FFrameBrush.SetColor(FSelectionPen.Color());
            FrameRect(Draw.nmcd.hdc, &frame, FFrameBrush.Handle());
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}
