// The file list on a real list box: which files of a folder it lists and in what order,
// the selected file's path, the folder it shows as the process's current one, reading the
// folder again, and the double click.
#include "filectrl/win/file_list_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/win_handles.h"
#include "win_test_support.h"

namespace {

using TNames = std::vector<std::wstring>;

void Touch(const std::wstring& Path, DWORD Attributes = FILE_ATTRIBUTE_NORMAL) {
    TKernelHandle file(
        CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, Attributes, nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot make " << testing::PrintToString(Path);
}

std::wstring CurrentDirectory() {
    wchar_t directory[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, directory);
    return directory;
}

class FileListBox : public testing::Test {
  protected:
    static void SetUpTestSuite() { form = ShownForm(); }
    static void TearDownTestSuite() { form.reset(); }

    // A list on the form, showing the test's folder.
    std::unique_ptr<TRzFileListBox> MakeList() {
        auto list = std::make_unique<TRzFileListBox>(form.get());
        list->SetBounds(10, 10, 265, 209);
        list->SetItemHeight(18);
        list->SetParent(form.get());
        return list;
    }
    static TNames Listed(const TRzFileListBox& List) {
        TNames names;
        for (int i = 0; i < List.Count(); ++i)
            names.push_back(List.Item(i));
        return names;
    }
    // What the control itself shows.
    static TNames Shown(TRzFileListBox& List) {
        TNames names;
        const int count = static_cast<int>(SendMessageW(List.Handle(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[MAX_PATH] = {};
            SendMessageW(List.Handle(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    static POINT ItemCentre(TRzFileListBox& List, int Index) {
        RECT item{};
        SendMessageW(List.Handle(), LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&item));
        return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    // The mouse messages of a double click, as the list box gets them.
    static void DoubleClick(TRzFileListBox& List, POINT At) {
        const LPARAM at = MAKELPARAM(At.x, At.y);
        HWND window = List.Handle();
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
        SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    TWorkingFolder folder{L"velmora-file-list-"};
    static inline std::unique_ptr<TForm> form;
};

// The system's search also matches the short names ("LONGNA~1.HTM" of "longname.html"), so
// "*.htm" is where a list that trusts it goes wrong.
TEST_F(FileListBox, ListsTheFilesMatchingTheMaskOnTheirLongNamesInAnyCase) {
    for (const wchar_t* name : {L"a.html", L"b.htm", L"c.HTML", L"d.HTM", L"longname.html",
                                L"x.htmx", L"noext", L"page.html.bak", L"notes.java"}) {
        Touch(folder.In(name));
    }
    Touch(folder.In(L"hidden.htm"), FILE_ATTRIBUTE_HIDDEN);
    Touch(folder.In(L"system.html"), FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(CreateDirectoryW(folder.In(L"folder.htm").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.In(L"folder.html").c_str(), nullptr));
    auto list = MakeList();

    const struct {
        const wchar_t* Mask;
        TNames Expected;
    } cases[] = {
        {L"*.html", {L"a.html", L"c.HTML", L"longname.html"}},
        {L"*.HTML", {L"a.html", L"c.HTML", L"longname.html"}},
        {L"*.htm", {L"b.htm", L"d.HTM"}},
        {L"*.java", {L"notes.java"}},
        {L"*.js", {}},
        {L"*.*",
         {L"a.html", L"b.htm", L"c.HTML", L"d.HTM", L"longname.html", L"noext", L"notes.java",
          L"page.html.bak", L"x.htmx"}},
        {L"*.htm;*.java", {L"b.htm", L"d.HTM", L"notes.java"}},
        {L"",
         {L"a.html", L"b.htm", L"c.HTML", L"d.HTM", L"longname.html", L"noext", L"notes.java",
          L"page.html.bak", L"x.htmx"}},
    };
    for (const auto& c : cases) {
        list->SetMask(c.Mask);
        EXPECT_EQ(list->Mask(), c.Mask);
        EXPECT_EQ(Listed(*list), c.Expected) << testing::PrintToString(std::wstring(c.Mask));
        EXPECT_EQ(Shown(*list), c.Expected) << testing::PrintToString(std::wstring(c.Mask));
    }
}

// Numbers by their value, letters in any case. (Where a digit meets a punctuation mark
// Wine's order and Windows' are not known to agree, so no name here has one.)
TEST_F(FileListBox, SortsAsExplorerDoes) {
    for (const wchar_t* name : {L"file10.htm", L"file2.htm", L"File1.htm", L"B.htm", L"a.htm",
                                L"10.htm", L"9.htm", L"c10x.htm", L"c9x.htm"}) {
        Touch(folder.In(name));
    }
    auto list = MakeList();
    EXPECT_EQ(Shown(*list), (TNames{L"9.htm", L"10.htm", L"a.htm", L"B.htm", L"c9x.htm",
                                    L"c10x.htm", L"File1.htm", L"file2.htm", L"file10.htm"}));
}

TEST_F(FileListBox, StartsInTheCurrentDirectoryAndFillsWhenItsWindowIsMade) {
    Touch(folder.In(L"one.html"));
    Touch(folder.In(L"two.htm"));
    TRzFileListBox list(form.get());
    list.SetMask(L"*.htm");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_FALSE(list.HandleAllocated());

    list.SetParent(form.get());
    ASSERT_TRUE(list.HandleAllocated());
    EXPECT_EQ(list.Directory(), folder.Path());
    EXPECT_EQ(Shown(list), TNames{L"two.htm"});
    EXPECT_EQ(list.ItemIndex(), -1);

    // A directory set before the window is current at once and listed when it is made.
    ASSERT_TRUE(CreateDirectoryW(folder.In(L"sub").c_str(), nullptr));
    Touch(folder.In(L"sub\\three.htm"));
    TRzFileListBox other(form.get());
    other.SetMask(L"*.htm");
    other.SetDirectory(folder.In(L"sub"));
    EXPECT_EQ(CurrentDirectory(), folder.In(L"sub"));
    EXPECT_EQ(other.Count(), 0);
    other.SetParent(form.get());
    EXPECT_EQ(Shown(other), TNames{L"three.htm"});
    DeleteFileW(folder.In(L"sub\\three.htm").c_str());
}

TEST_F(FileListBox, FileNameIsTheSelectedFilesPath) {
    Touch(folder.In(L"a.html"));
    Touch(folder.In(L"b.html"));
    auto list = MakeList();
    EXPECT_EQ(list->FileName(), L"");
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->FileName(), folder.In(L"b.html"));
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->FileName(), L"");
}

// A root keeps its backslash, and the selected file's path has only one.
TEST_F(FileListBox, FileNameInADriveRoot) {
    const std::wstring name = L"velmora-root-" + std::to_wstring(GetCurrentProcessId()) + L".js";
    const std::wstring path = L"C:\\" + name;
    Touch(path);
    const struct TRemove {
        std::wstring Path;
        ~TRemove() { DeleteFileW(Path.c_str()); }
    } remove{path};
    auto list = MakeList();
    list->SetMask(name);
    list->SetDirectory(L"C:\\");
    EXPECT_EQ(list->Directory(), L"C:\\");
    EXPECT_EQ(CurrentDirectory(), L"C:\\");
    ASSERT_EQ(Shown(*list), TNames{name});
    list->SetItemIndex(0);
    EXPECT_EQ(list->FileName(), path);

    // A bare drive is its root too, wherever the current directory is on that drive.
    list->SetDirectory(folder.Path());
    list->SetDirectory(L"C:");
    EXPECT_EQ(list->Directory(), L"C:\\");
    EXPECT_EQ(CurrentDirectory(), L"C:\\");
    EXPECT_EQ(Shown(*list), TNames{name});
}

TEST_F(FileListBox, SetDirectoryListsThatDirectoryAndMakesItCurrent) {
    ASSERT_TRUE(CreateDirectoryW(folder.In(L"sub").c_str(), nullptr));
    Touch(folder.In(L"top.html"));
    Touch(folder.In(L"sub\\inner.html"));
    auto list = MakeList();
    list->SetMask(L"*.html");
    list->SetItemIndex(0);

    list->SetDirectory(folder.In(L"sub\\"));
    EXPECT_EQ(list->Directory(), folder.In(L"sub"));
    EXPECT_EQ(CurrentDirectory(), folder.In(L"sub"));
    EXPECT_EQ(Shown(*list), TNames{L"inner.html"});
    EXPECT_EQ(list->ItemIndex(), -1);

    // Relative to the current directory, as the system takes it.
    list->SetDirectory(L"..");
    EXPECT_EQ(list->Directory(), folder.Path());
    EXPECT_EQ(Shown(*list), TNames{L"top.html"});
    DeleteFileW(folder.In(L"sub\\inner.html").c_str());
}

TEST_F(FileListBox, ADirectoryThatCannotBeEnteredRaisesAndChangesNothing) {
    Touch(folder.In(L"kept.html"));
    auto list = MakeList();
    list->SetMask(L"*.html");
    list->SetItemIndex(0);
    for (const std::wstring& bad :
         {folder.In(L"missing"), folder.In(L"kept.html"), std::wstring(L"")}) {
        EXPECT_THROW(list->SetDirectory(bad), EOSError) << testing::PrintToString(bad);
        EXPECT_EQ(list->Directory(), folder.Path());
        EXPECT_EQ(CurrentDirectory(), folder.Path());
        EXPECT_EQ(Shown(*list), TNames{L"kept.html"});
        EXPECT_EQ(list->FileName(), folder.In(L"kept.html"));
    }
}

// After a save into the folder shown: the new file appears and the selection stays on
// its file.
TEST_F(FileListBox, UpdateFileListReadsTheDirectoryAgainKeepingTheSelection) {
    Touch(folder.In(L"b.html"));
    Touch(folder.In(L"c.html"));
    auto list = MakeList();
    list->SetMask(L"*.html");
    list->SetItemIndex(1);

    Touch(folder.In(L"a.html"));
    DeleteFileW(folder.In(L"b.html").c_str());
    EXPECT_EQ(Shown(*list), (TNames{L"b.html", L"c.html"}));
    list->UpdateFileList();
    EXPECT_EQ(Shown(*list), (TNames{L"a.html", L"c.html"}));
    EXPECT_EQ(list->FileName(), folder.In(L"c.html"));

    // The mask changes the same way; a selection no longer listed goes.
    list->SetMask(L"*.*");
    EXPECT_EQ(list->FileName(), folder.In(L"c.html"));
    list->SetItemIndex(0);
    list->SetMask(L"c.*");
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(FileListBox, ADoubleClickOnAnItemFiresOnDblClickOnce) {
    Touch(folder.In(L"a.html"));
    Touch(folder.In(L"b.html"));
    auto list = MakeList();
    std::vector<std::wstring> opened;
    list->OnDblClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, list.get());
        opened.push_back(list->FileName());
    };
    DoubleClick(*list, ItemCentre(*list, 1));
    EXPECT_EQ(opened, TNames{folder.In(L"b.html")});

    // Below the last item there is nothing to open, with a selection or without.
    const POINT below{20, 3 * 18 + 9};
    DoubleClick(*list, below);
    list->SetItemIndex(-1);
    DoubleClick(*list, below);
    EXPECT_EQ(opened.size(), 1u);
}

class TRemadeList : public TRzFileListBox {
  public:
    using TRzFileListBox::TRzFileListBox;
    void Remake() { RecreateWnd(); }
};

TEST_F(FileListBox, AWindowMadeAnewListsAgainKeepingTheSelection) {
    Touch(folder.In(L"a.html"));
    Touch(folder.In(L"b.html"));
    TRemadeList list(form.get());
    list.SetItemHeight(18);
    list.SetParent(form.get());
    list.SetItemIndex(1);
    Touch(folder.In(L"0.html"));
    const HWND before = list.Handle();
    list.Remake();
    ASSERT_NE(list.Handle(), before);
    EXPECT_EQ(Shown(list), (TNames{L"0.html", L"a.html", L"b.html"}));
    EXPECT_EQ(list.FileName(), folder.In(L"b.html"));
    EXPECT_EQ(list.ItemHeight(), 18);
}

TEST_F(FileListBox, KeepsItsItemHeightThroughAFontChange) {
    auto list = MakeList();
    EXPECT_EQ(list->ItemHeight(), 18);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 18);
    list->Font().SetHeight(-20);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 18);
}

}  // namespace
