// The directory tree on the real tree view: where it starts, the folders it reads and when,
// their order, its selection and the file list it keeps in step.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "filectrl/win/directory_tree.h"
#include "filectrl/win/file_list_box.h"
#include "platform/win/forms.h"
#include "win_test_support.h"

namespace {

// The rectangle of a node's text in the tree's client area; empty when it is not shown.
RECT TextRect(HWND Tree, HTREEITEM Node) {
    // TVM_GETITEMRECT takes its item handle in the first bytes of the rectangle it fills, so Node
    // is copied in before the call. The TRUE asks for the text alone, not the whole row. The
    // message returns FALSE for a node under a collapsed parent, and the empty rectangle then
    // stands for "not shown".
    RECT rect{};
    std::memcpy(&rect, &Node, sizeof Node);
    if (!SendMessageW(Tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return RECT{};
    return rect;
}

// Steps from Item to the node in the given TVGN_ relation. A null result means there is none,
// which ends the loops built on this. TVGN_ROOT needs no item, so callers pass nullptr with it.
HTREEITEM Next(HWND Tree, UINT Relation, HTREEITEM Item) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree, TVM_GETNEXTITEM, Relation, reinterpret_cast<LPARAM>(Item)));
}

// Reads text, button flag and expanded state in one message. Only the fields named in the mask are
// filled in, so a caller that needs another field must add its flag here. The returned item's
// pszText points into the caller's Text and must not outlive it.
TVITEMW ItemOf(HWND Tree, HTREEITEM Node, wchar_t (&Text)[MAX_PATH]) {
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_STATE;
    item.stateMask = TVIS_EXPANDED;
    item.hItem = Node;
    item.pszText = Text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
}

// The buffer starts zeroed, so a node that cannot be read gives an empty string.
std::wstring TextOf(HWND Tree, HTREEITEM Node) {
    wchar_t text[MAX_PATH] = {};
    ItemOf(Tree, Node, text);
    return text;
}

// Whether the node shows a button: it has subfolders, or has not been read yet.
int ChildrenFlag(HWND Tree, HTREEITEM Node) {
    wchar_t text[MAX_PATH] = {};
    return ItemOf(Tree, Node, text).cChildren;
}

bool Expanded(HWND Tree, HTREEITEM Node) {
    wchar_t text[MAX_PATH] = {};
    return ItemOf(Tree, Node, text).state & TVIS_EXPANDED;
}

// The texts of the nodes below Parent (the roots for nullptr), in the tree's order.
std::vector<std::wstring> Children(HWND Tree, HTREEITEM Parent) {
    std::vector<std::wstring> texts;
    // The roots have no parent node to ask for a first child, so they are reached by TVGN_ROOT.
    // From there on siblings are followed the same way at every level.
    for (HTREEITEM child = Parent ? Next(Tree, TVGN_CHILD, Parent) : Next(Tree, TVGN_ROOT, nullptr);
         child; child = Next(Tree, TVGN_NEXT, child)) {
        texts.push_back(TextOf(Tree, child));
    }
    return texts;
}

// Looks only at direct children the tree has already read, and compares case-sensitively. It gives
// nullptr for a folder that is on disk but whose parent has not been expanded yet.
HTREEITEM Child(HWND Tree, HTREEITEM Parent, const std::wstring& Text) {
    for (HTREEITEM child = Next(Tree, TVGN_CHILD, Parent); child;
         child = Next(Tree, TVGN_NEXT, child)) {
        if (TextOf(Tree, child) == Text) return child;
    }
    return nullptr;
}

// A failed ASSERT returns from this helper only. The test that called it is marked as failed but
// runs on.
void MakeFolder(const std::wstring& Path) {
    ASSERT_TRUE(CreateDirectoryW(Path.c_str(), nullptr)) << GetLastError();
}

// CREATE_NEW fails when the file exists, so a leftover from an earlier step shows up here and is
// not silently reused.
void MakeFile(const std::wstring& Path) {
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

// A folder of its own as the current folder, with subfolders to look at, and a form
// that gets a tree made in that folder.
class DirectoryTree : public testing::Test {
  protected:
    // One visible form serves the whole suite, while gtest makes a new fixture object, and with it
    // a new working folder, for each test. Anything a test changes on the form stays for the next
    // one.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(400, 600);
        form->Show();
        PumpMessages();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        // A parent has to come before its subfolder, as CreateDirectoryW makes one level only.
        for (const wchar_t* name : {L"Sub", L"Sub\\early", L"Empty"})
            MakeFolder(folder.In(name));
        MakeFile(folder.In(L"Empty\\page.html"));
    }
    void TearDown() override {
        // Results are not checked, because a test may have removed a folder itself or never have
        // made it.
        for (const wchar_t* name : {L"Sub\\early", L"Sub\\late", L"Sub\\early\\deep"})
            RemoveDirectoryW(folder.In(name).c_str());
        DeleteFileW(folder.In(L"Empty\\page.html").c_str());
    }

    // The form is the tree's parent, but the returned pointer frees the tree when the test ends,
    // before the suite frees the form. Tests call Handle() before they look at nodes.
    std::unique_ptr<TRzDirectoryTree> MakeTree() {
        auto tree = std::make_unique<TRzDirectoryTree>(form.get());
        tree->SetBounds(0, 0, 400, 400);
        tree->SetParent(form.get());
        return tree;
    }

    static inline std::unique_ptr<TForm> form;
    TWorkingFolder folder{L"tree-"};
};

TEST_F(DirectoryTree, StartsWithTheCurrentFolderSelectedAndShownBelowTheDrives) {
    const auto tree = MakeTree();
    HWND window = tree->Handle();
    EXPECT_EQ(tree->Directory(), folder.Path());

    std::vector<std::wstring> drives;
    wchar_t strings[256] = {};
    GetLogicalDriveStringsW(255, strings);
    // The drive strings follow each other, each with its own zero, and an empty one ends the list.
    // For "C:\" the step is 3 + 1 characters, and the first 2 are kept, giving "C:" as the tree's
    // root nodes are named.
    for (const wchar_t* drive = strings; *drive; drive += lstrlenW(drive) + 1)
        drives.emplace_back(drive, 2);
    EXPECT_EQ(Children(window, nullptr), drives);

    const HTREEITEM selected = tree->Selected();
    ASSERT_NE(selected, nullptr);
    // Walks from the selected folder up to its drive, whose parent is null. One collapsed node on
    // the way would hide the selection.
    for (HTREEITEM above = Next(window, TVGN_PARENT, selected); above;
         above = Next(window, TVGN_PARENT, above)) {
        EXPECT_TRUE(Expanded(window, above)) << TextOf(window, above);
    }
    // Shown: its text lies inside the tree's client area.
    const RECT text = TextRect(window, selected);
    ASSERT_FALSE(IsRectEmpty(&text));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_GE(text.top, client.top);
    EXPECT_LE(text.bottom, client.bottom);

    // Its own subfolders are not read before it is expanded.
    EXPECT_EQ(Next(window, TVGN_CHILD, selected), nullptr);
    EXPECT_EQ(ChildrenFlag(window, selected), 1);

    // Indent and HideSelection are each checked before and after the setter, on a window that
    // already exists, so a setter that only stored its value would fail. HideSelection is the
    // reverse of the window style: false sets TVS_SHOWSELALWAYS.
    EXPECT_EQ(SendMessageW(window, TVM_GETINDENT, 0, 0), 19);
    tree->SetIndent(25);
    EXPECT_EQ(SendMessageW(window, TVM_GETINDENT, 0, 0), 25);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & TVS_SHOWSELALWAYS, 0);
    tree->SetHideSelection(false);
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & TVS_SHOWSELALWAYS, 0);
}

// A folder deep enough that its name lies far right of the tree's width: selecting it
// scrolls it into view vertically, while every name still shows from its start.
TEST_F(DirectoryTree, ShowsTheNamesFromTheirStartWithADeepFolderSelected) {
    std::vector<std::wstring> levels{folder.Path()};
    // Makes deep_level_10 to deep_level_21, each inside the one before, so levels ends with 13
    // paths: the working folder and 12 below it.
    for (int i = 0; i < 12; ++i) {
        levels.push_back(levels.back() + L"\\deep_level_" + std::to_wstring(10 + i));
        MakeFolder(levels.back());
    }
    const std::wstring& deep = levels.back();
    // A new tree starts in the process's current folder, so this must come before the tree is
    // made.
    ASSERT_TRUE(SetCurrentDirectoryW(deep.c_str()));
    auto tree = std::make_unique<TRzDirectoryTree>(form.get());
    tree->SetBounds(0, 0, 297, 177);
    tree->SetParent(form.get());
    HWND window = tree->Handle();

    auto expectNamesFromTheirStartAndTheSelectionShown = [&] {
        EXPECT_EQ(tree->Directory(), deep);
        EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
        const RECT drive = TextRect(window, Next(window, TVGN_ROOT, nullptr));
        const RECT selected = TextRect(window, tree->Selected());
        RECT client{};
        GetClientRect(window, &client);
        // Guards the test itself: if the deep name fitted in the width, the tree would have no
        // reason to scroll sideways and the other checks would prove nothing.
        EXPECT_GT(selected.right, client.right) << "the folder is not deep enough to tell";
        EXPECT_GT(drive.left, 0);
        EXPECT_GE(selected.top, client.top);
        EXPECT_LE(selected.bottom, client.bottom);
    };
    {
        SCOPED_TRACE("started in it");
        expectNamesFromTheirStartAndTheSelectionShown();
    }
    // Leaves the deep folder first, so that the next call really has to select it and scroll to it
    // again.
    tree->SetDirectory(folder.Path());
    tree->SetDirectory(deep);
    {
        SCOPED_TRACE("selected again");
        expectNamesFromTheirStartAndTheSelectionShown();
    }

    // Windows does not remove a process's current folder, so the current folder moves out of the
    // deep one first.
    SetCurrentDirectoryW(folder.Path().c_str());
    tree.reset();
    // Goes from the deepest folder up, since RemoveDirectoryW takes empty folders only. The loop
    // stops before the first entry, the working folder itself, so 12 of the 13 paths are removed.
    for (auto level = levels.rbegin(); level + 1 != levels.rend(); ++level)
        RemoveDirectoryW(level->c_str());
}

TEST_F(DirectoryTree, ReadsAFoldersSubfoldersWhenItIsFirstExpanded) {
    const auto tree = MakeTree();
    HWND window = tree->Handle();
    const HTREEITEM current = tree->Selected();
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(current));
    EXPECT_EQ(Children(window, current), (std::vector<std::wstring>{L"Empty", L"Sub"}));

    const HTREEITEM sub = Child(window, current, L"Sub");
    const HTREEITEM empty = Child(window, current, L"Empty");
    EXPECT_EQ(Next(window, TVGN_CHILD, sub), nullptr);
    // Empty has no subfolders, yet it still shows a button: the flag stays 1 until the folder is
    // read.
    EXPECT_EQ(ChildrenFlag(window, empty), 1);
    // Made after the parent was listed but before Sub is expanded. Finding it below shows that Sub
    // is read at its own expansion and not along with its parent.
    MakeFolder(folder.In(L"Sub\\late"));
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(sub));
    EXPECT_EQ(Children(window, sub), (std::vector<std::wstring>{L"early", L"late"}));

    // A folder with files but no subfolders loses its button once expanded.
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(empty));
    EXPECT_EQ(Children(window, empty), std::vector<std::wstring>{});
    EXPECT_EQ(ChildrenFlag(window, empty), 0);

    // One that cannot be read (gone since) shows nothing.
    const HTREEITEM early = Child(window, sub, L"early");
    ASSERT_TRUE(RemoveDirectoryW(folder.In(L"Sub\\early").c_str()));
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(early));
    EXPECT_EQ(Next(window, TVGN_CHILD, early), nullptr);
    EXPECT_EQ(ChildrenFlag(window, early), 0);
}

TEST_F(DirectoryTree, ListsFoldersInExplorersOrderWithoutHiddenOnes) {
    // Made in an order unlike the expected one. Numbers compare by value, so file9 comes before
    // file10, where plain text order would reverse them. Case is ignored, so b comes before File1,
    // although 'F' has the lower character code.
    for (const wchar_t* name : {L"file10", L"file9", L"File1", L"hidden", L"system", L"b"})
        MakeFolder(folder.In(std::wstring(L"Sub\\early\\") + name));
    MakeFile(folder.In(L"Sub\\early\\a.txt"));
    ASSERT_TRUE(
        SetFileAttributesW(folder.In(L"Sub\\early\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The system attribute alone does not hide a folder: this one stays in the expected list, and
    // only the hidden one is left out.
    ASSERT_TRUE(
        SetFileAttributesW(folder.In(L"Sub\\early\\system").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_NE(GetFileAttributesW(folder.In(L"Sub\\early\\hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN,
              0u);

    const auto tree = MakeTree();
    HWND window = tree->Handle();
    tree->SetDirectory(folder.In(L"Sub\\early"));
    const HTREEITEM early = tree->Selected();
    SendMessageW(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(early));
    EXPECT_EQ(Children(window, early),
              (std::vector<std::wstring>{L"b", L"File1", L"file9", L"file10", L"system"}));

    // Asked for by its path, a hidden folder is shown in its place, named as on disk.
    tree->SetDirectory(folder.In(L"Sub\\early\\HIDDEN"));
    EXPECT_EQ(tree->Directory(), folder.In(L"Sub\\early\\hidden"));
    // The children were read before, so the hidden folder has to be put between file10 and system
    // among existing nodes, with none of the others listed twice.
    EXPECT_EQ(
        Children(window, early),
        (std::vector<std::wstring>{L"b", L"File1", L"file9", L"file10", L"hidden", L"system"}));

    // These go here because the fixture's TearDown can remove Sub\early only once it is empty.
    for (const wchar_t* name : {L"file10", L"file9", L"File1", L"hidden", L"system", L"b"})
        RemoveDirectoryW(folder.In(std::wstring(L"Sub\\early\\") + name).c_str());
    DeleteFileW(folder.In(L"Sub\\early\\a.txt").c_str());
}

TEST_F(DirectoryTree, SetDirectorySelectsTheFolderAsTheDiskNamesItAndFiresOnChangeOnce) {
    const auto tree = MakeTree();
    // Creates the window, and with it the starting selection, before OnChange is set, so that
    // selection is not counted as a change.
    tree->Handle();
    std::vector<std::wstring> changes;
    // By the time the event fires, Selected() and Directory() must already give the new folder.
    tree->OnChange = [&](TObject* Sender, HTREEITEM Node) {
        EXPECT_EQ(Sender, tree.get());
        EXPECT_EQ(Node, tree->Selected());
        changes.push_back(tree->Directory());
    };
    struct TCase {
        std::wstring Given;
        std::wstring Selected;
    };
    const std::wstring drive = folder.Path().substr(0, 3);
    // Each row selects a folder other than the row before it, so each must fire exactly one
    // change; keep that when adding rows. The fourth is relative to the current folder: Sub\early,
    // two levels up, then Empty. The others cover a drive's root, wrong case with a trailing
    // backslash, and a forward slash.
    const TCase cases[] = {
        {folder.In(L"Sub\\early"), folder.In(L"Sub\\early")},
        {drive, drive},
        {folder.In(L"SUB\\EARLY\\"), folder.In(L"Sub\\early")},
        {L"Sub\\early\\..\\..\\Empty", folder.In(L"Empty")},
        {folder.Path() + L"/Sub", folder.In(L"Sub")},
    };
    for (const TCase& c : cases) {
        changes.clear();
        tree->SetDirectory(c.Given);
        EXPECT_EQ(tree->Directory(), c.Selected) << c.Given;
        EXPECT_EQ(changes, std::vector<std::wstring>{c.Selected}) << c.Given;
    }
    changes.clear();
    // The last row left Sub selected, so asking for it again must fire nothing.
    tree->SetDirectory(folder.In(L"Sub"));
    EXPECT_TRUE(changes.empty());

    // Neither a missing folder nor a file is selected.
    MakeFile(folder.In(L"page.html"));
    for (const std::wstring& wrong : {folder.In(L"missing"), folder.In(L"page.html")}) {
        EXPECT_THROW(tree->SetDirectory(wrong), EOSError) << wrong;
        EXPECT_EQ(tree->Directory(), folder.In(L"Sub"));
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(DirectoryTree, TheLinkedFileListHasTheSelectedFolderBeforeOnChange) {
    // Declared before the tree, so it is destroyed after it: the tree keeps a pointer to the list.
    TRzFileListBox list(form.get());
    list.SetBounds(0, 410, 400, 150);
    list.SetParent(form.get());
    // Linked before it has a window, the tree gives the list its folder once it has one.
    const auto tree = MakeTree();
    tree->SetFileList(&list);
    EXPECT_EQ(tree->FileList(), &list);
    tree->Handle();
    EXPECT_EQ(list.Directory(), folder.Path());
    // Linked with a selection, at once.
    list.SetDirectory(folder.In(L"Sub\\early"));
    // The same list is linked again after it was sent elsewhere. The tree must bring it back to
    // the selected folder even though the link itself does not change.
    tree->SetFileList(&list);
    EXPECT_EQ(list.Directory(), folder.Path());

    std::vector<std::wstring> listed;
    // Records the list's folder from inside the event, which shows that the list was moved before
    // OnChange ran and not after it.
    tree->OnChange = [&](TObject*, HTREEITEM) { listed.push_back(list.Directory()); };
    tree->SetDirectory(folder.In(L"Sub"));
    EXPECT_EQ(listed, std::vector<std::wstring>{folder.In(L"Sub")});

    // A selection by the keyboard too, which makes the list's folder the current one.
    SendMessageW(tree->Handle(), WM_KEYDOWN, VK_UP, 0);
    // Empty sorts just above Sub, so one press of the up key selects it.
    EXPECT_EQ(tree->Directory(), folder.In(L"Empty"));
    EXPECT_EQ(list.Directory(), folder.In(L"Empty"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), L"page.html");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_STREQ(current, folder.In(L"Empty").c_str());
    // The key press moved the process's current folder into Empty. It is put back because a
    // current folder cannot be removed.
    SetCurrentDirectoryW(folder.Path().c_str());
}

TEST_F(DirectoryTree, AFrameInTheSelectionPensColourSurroundsTheSelectedFolder) {
    const auto tree = MakeTree();
    // Nothing here gives the tree the focus, and without this a tree view shows its selection only
    // while it has it.
    tree->SetHideSelection(false);
    HWND window = tree->Handle();
    tree->SelectionPen().SetColor(clRed);
    UpdateWindow(window);
    const RECT text = TextRect(window, tree->Selected());
    ASSERT_FALSE(IsRectEmpty(&text));
    // A frame one pixel wide: both widths and both heights, less the four corners counted twice. A
    // text 40 wide and 16 high gives 80 + 32 - 4 = 108.
    const int perimeter = 2 * (text.right - text.left) + 2 * (text.bottom - text.top) - 4;
    EXPECT_EQ(TWindowPixels(window, text).Count(RGB(255, 0, 0)), perimeter);

    tree->SelectionPen().SetColor(clLime);
    // UpdateWindow paints only what has been marked invalid, and the test marks nothing itself.
    // The lime frame therefore appears only if the change of pen colour asks for the repaint.
    UpdateWindow(window);
    const TWindowPixels lime(window, text);
    EXPECT_EQ(lime.Count(RGB(0, 255, 0)), perimeter);
    EXPECT_EQ(lime.Count(RGB(255, 0, 0)), 0);
}

}  // namespace
