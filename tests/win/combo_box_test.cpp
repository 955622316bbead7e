// The editable drop-down combo box on the real control: its items before and after its
// window is made, its text, OnChange when the user chooses an item or types, the dropped
// list's room and the colours of its parts.
#include "platform/win/combo_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/forms.h"
#include "win_test_support.h"

namespace {

using TTexts = std::vector<std::wstring>;

// The order matters: tests name an item by its index here and expect the same index in the
// control.
const TTexts kFileTypes{L"HTML Files(*.html)", L"HTM Files (*.htm)", L"Java Files (*.java)",
                        L"Java Script Files (*.js)", L"All Files (*.*)"};

// One shown form serves the whole suite. A test makes its own combo on it, drives the real control
// with messages, and then compares what the class says, what the control's windows show and what
// OnChange left in changes.
class ComboBox : public testing::Test {
  protected:
    static void SetUpTestSuite() { form = ShownForm(); }
    static void TearDownTestSuite() { form.reset(); }

    // The browser window's combo: five file types, the first one's text, none selected.
    std::unique_ptr<TComboBox> MakeCombo() {
        auto combo = std::make_unique<TComboBox>(form.get());
        combo->SetBounds(8, 194, 297, 21);
        // Item height and text are set while there is no window yet; SetParent makes it, and the
        // items then go to the live control. OnChange is attached last, so nothing that happens
        // during the setup is recorded.
        combo->SetItemHeight(13);
        combo->SetText(kFileTypes[0]);
        combo->SetParent(form.get());
        for (const std::wstring& type : kFileTypes)
            combo->Items().Add(type);
        // Captures the plain pointer because the unique_ptr is handed to the caller; the combo
        // itself stays at the same address. The combo must not outlive the fixture, whose changes
        // the handler writes to.
        combo->OnChange = [this, raw = combo.get()](TObject* Sender) {
            EXPECT_EQ(Sender, raw);
            changes.push_back(raw->Text());
        };
        return combo;
    }
    static COMBOBOXINFO Parts(TComboBox& Combo) {
        COMBOBOXINFO info{};
        // GetComboBoxInfo needs the size filled in beforehand. Of its reply the tests use
        // hwndItem, the edit part, and hwndList, the dropped list.
        info.cbSize = sizeof info;
        GetComboBoxInfo(Combo.Handle(), &info);
        return info;
    }
    // Reads the edit part's own window, so that a test can check what the user sees apart from
    // what the combo's Text says.
    static std::wstring EditText(TComboBox& Combo) {
        wchar_t text[256] = {};
        GetWindowTextW(Parts(Combo).hwndItem, text, 256);
        return text;
    }
    static TTexts Items(const TStrings& Strings) {
        TTexts items;
        for (int i = 0; i < Strings.Count(); ++i)
            items.push_back(Strings[i]);
        return items;
    }

    TTexts changes;  // the combo's text at each OnChange
    static inline std::unique_ptr<TForm> form;
};

TEST_F(ComboBox, ItemsAndTextSetBeforeTheWindowReachTheControl) {
    TComboBox combo(form.get());
    combo.Items().Add(L"two");
    // Follows the list through its edits: "two", then "one, two", then "one, two, three", and
    // after deleting index 2 again "one, two".
    combo.Items().Insert(0, L"one");
    combo.Items().Add(L"three");
    combo.Items().Delete(2);
    combo.SetItemIndex(1);
    // Comes after the item index on purpose: the later call decides, so the window must show
    // "typed" and not the text of item 1.
    combo.SetText(L"typed");
    EXPECT_EQ(Items(combo.Items()), (TTexts{L"one", L"two"}));
    EXPECT_FALSE(combo.HandleAllocated());

    combo.SetParent(form.get());
    ASSERT_TRUE(combo.HandleAllocated());
    EXPECT_EQ(SendMessageW(combo.Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Items(combo.Items()), (TTexts{L"one", L"two"}));
    EXPECT_EQ(combo.Text(), L"typed");
    EXPECT_EQ(EditText(combo), L"typed");
}

TEST_F(ComboBox, ItemsGoToTheControlAndClearingThemKeepsTheText) {
    auto combo = MakeCombo();
    EXPECT_EQ(Items(combo->Items()), kFileTypes);
    EXPECT_EQ(combo->Text(), kFileTypes[0]);
    EXPECT_EQ(combo->ItemIndex(), -1);

    // The list grows to six with "between" at index 1; removing index 0 then makes it the first of
    // five.
    combo->Items().Insert(1, L"between");
    combo->Items().Delete(0);
    EXPECT_EQ(combo->Items()[0], L"between");
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 5);
    // With five items the valid indexes are 0 to 4, so 5 is just past the end, and inserting at 7
    // would leave a gap.
    EXPECT_THROW(combo->Items().Get(5), EListError);
    EXPECT_THROW(combo->Items().Insert(7, L"far"), EListError);

    combo->Items().Clear();
    EXPECT_EQ(combo->Items().Count(), 0);
    EXPECT_EQ(combo->Text(), kFileTypes[0]);
    EXPECT_TRUE(changes.empty());
}

// A window made anew, as for a style that takes effect only at creation.
class TRemadeCombo : public TComboBox {
  public:
    using TComboBox::TComboBox;
    void Remake() { RecreateWnd(); }
};

TEST_F(ComboBox, AWindowMadeAnewKeepsTheItemsSelectionAndText) {
    TRemadeCombo combo(form.get());
    combo.SetItemHeight(13);
    combo.SetParent(form.get());
    for (const std::wstring& type : kFileTypes)
        combo.Items().Add(type);
    // In this first round the text comes from the selected item, in the second it is free text
    // without a selection; both must survive the new window.
    combo.SetItemIndex(2);
    const HWND before = combo.Handle();
    combo.Remake();
    // A changed handle proves that there really is a new window; with the old one the checks below
    // would show nothing.
    ASSERT_NE(combo.Handle(), before);
    EXPECT_EQ(Items(combo.Items()), kFileTypes);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(EditText(combo), kFileTypes[2]);
    EXPECT_EQ(combo.ItemHeight(), 13);

    // Deselecting comes first because it empties the text, which would wipe out "typed" if done
    // afterwards.
    combo.SetItemIndex(-1);
    combo.SetText(L"typed");
    combo.Remake();
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(EditText(combo), L"typed");
    EXPECT_EQ(combo.Items().Count(), 5);
}

TEST_F(ComboBox, TextAndItemIndexFromTheProgramFireNoChange) {
    auto combo = MakeCombo();
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), kFileTypes[2]);
    combo->SetText(L"Other");
    EXPECT_EQ(EditText(*combo), L"Other");
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), L"");
    // A notification could also arrive by way of a posted message, so the queue is emptied before
    // changes is checked.
    PumpMessages();
    EXPECT_TRUE(changes.empty());
}

// The edit part shows the chosen item only after the control has told of the choice.
TEST_F(ComboBox, ChoosingAnItemByKeyFiresOnChangeWithTheItemsText) {
    auto combo = MakeCombo();
    const HWND edit = Parts(*combo).hwndItem;
    // Nothing is selected yet, so the first Down chooses item 0 and counts as a change although
    // the text already reads the same. The second goes on to item 1.
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(changes, TTexts{kFileTypes[0]});
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(changes, (TTexts{kFileTypes[0], kFileTypes[1]}));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), kFileTypes[1]);
}

TEST_F(ComboBox, ChoosingAnItemInTheDroppedListFiresOnChangeWithTheItemsText) {
    auto combo = MakeCombo();
    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    const HWND list = Parts(*combo).hwndList;
    ASSERT_TRUE(IsWindowVisible(list));
    RECT item{};
    // Asks the list for the place of the fourth item and clicks at half its height, so the test
    // does not depend on fonts or borders.
    SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 10, (item.top + item.bottom) / 2);
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(list));
    ASSERT_FALSE(changes.empty());
    // The number of notifications for one click is left open, but there must be at least one and
    // they must all carry the chosen item's text, not the text from before.
    EXPECT_EQ(changes, TTexts(changes.size(), kFileTypes[3]));
    EXPECT_EQ(combo->Text(), kFileTypes[3]);
}

TEST_F(ComboBox, TypingFiresOnChangeWithTheTypedText) {
    auto combo = MakeCombo();
    const HWND edit = Parts(*combo).hwndItem;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // Emptying the edit part directly may itself count as a change, so the record starts afresh
    // before the typing.
    changes.clear();
    for (const wchar_t c : std::wstring(L"ab"))
        PostMessageW(edit, WM_CHAR, c, 1);
    PumpMessages();
    // One change for each character, with the text as it stood right after it.
    EXPECT_EQ(changes, (TTexts{L"a", L"ab"}));
    EXPECT_EQ(combo->ItemIndex(), -1);
}

// Room for all five file types at the browser's item height: the list drops without a
// scroll bar, and the closed combo is as high as the control makes it.
TEST_F(ComboBox, TheDroppedListShowsAllFiveItems) {
    auto combo = MakeCombo();
    EXPECT_EQ(combo->ItemHeight(), 13);
    RECT closed{};
    GetWindowRect(combo->Handle(), &closed);
    // The height is compared with the real window and not with the 21 given to SetBounds, since
    // the control sets its closed height itself.
    EXPECT_EQ(combo->Height(), closed.bottom - closed.top);
    EXPECT_EQ(combo->Width(), 297);

    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    const HWND list = Parts(*combo).hwndList;
    RECT client{}, last{};
    GetClientRect(list, &client);
    SendMessageW(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&last));
    // The list must start at item 0 and the last item must end inside its client area; together
    // they mean that all five fit without scrolling.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_EQ(last.bottom - last.top, 13);
    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);

    // Moved and sized by the program, it keeps that room. (Wine keeps it anyway when the
    // window gets only the closed height; the control may also take that as the whole.)
    combo->SetBounds(20, 150, 250, 21);
    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    GetClientRect(list, &client);
    // The last item's rectangle is still the one from the first drop; it is held against the newly
    // read client area.
    EXPECT_LE(last.bottom, client.bottom);
    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBox, ItsEditPartAndListTakeItsColours) {
    constexpr COLORREF kTeal = RGB(0, 128, 128);
    auto combo = MakeCombo();
    combo->SetColor(clTeal);
    const COMBOBOXINFO parts = Parts(*combo);
    InvalidateRect(parts.hwndItem, nullptr, TRUE);
    UpdateWindow(parts.hwndItem);
    const TWindowPixels edit(parts.hwndItem);
    // Text and highlighting take some of the area, so a share is required instead of the whole:
    // more than half of the edit part and a quarter of the list.
    EXPECT_GT(edit.Count(kTeal), static_cast<int>(edit.Size()) / 2);

    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(parts.hwndList);
    const TWindowPixels list(parts.hwndList);
    EXPECT_GT(list.Count(kTeal), static_cast<int>(list.Size()) / 4);
    SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
