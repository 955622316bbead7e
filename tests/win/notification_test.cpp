// The notifications a control's window sends its parent come back to the control that
// sent them, on real system controls of the layer: owner-drawn list boxes, a tree view,
// scroll bars.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/forms.h"
#include "win_test_support.h"

namespace {

// Three small controls wrap a system window class each, and record in public members what reaches
// their protected hooks. A test puts them on a shared form, provokes a notification with window
// messages, and then compares the records, the control's state or its pixels. The hooks also
// answer: an item height, a refused selection. Two list boxes and two scroll bars stand side by
// side so that a notification handed to the wrong sibling shows up.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Measures its items at its own height and fills them with its own colour.
class TOwnerDrawnList : public TWinControl {
  public:
    // SetParent comes last: the height and brush are then ready for any window made from there on,
    // and virtual calls reach this class's overrides, which they would not from the base
    // constructor.
    TOwnerDrawnList(TWinControl* AParent, UINT ItemHeight, TColor Fill)
        : TWinControl(AParent), FItemHeight(ItemHeight) {
        FFill.SetColor(Fill);
        SetParent(AParent);
    }
    int Measured = 0;
    // Item indexes in the order they were drawn, repeats included.
    std::vector<UINT> Drawn;

  protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        Params.WindowClass = L"LISTBOX";
        // With a fixed item height the list asks for it once, while its window is being created.
        // LBS_HASSTRINGS makes LB_ADDSTRING take text rather than item data, and
        // LBS_NOINTEGRALHEIGHT keeps the height of 100 from being cut to whole items, such as 85
        // for items of 17.
        Params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    }
    bool MeasureItem(MEASUREITEMSTRUCT& Item) override {
        ++Measured;
        Item.itemHeight = FItemHeight;
        return true;
    }
    bool DrawItem(DRAWITEMSTRUCT& Item) override {
        Drawn.push_back(Item.itemID);
        // The item's state is ignored, so a selected or focused item would be filled the same and
        // the pixel counts stay exact.
        FillRect(Item.hDC, &Item.rcItem, FFill.Handle());
        return true;
    }

  private:
    UINT FItemHeight;
    TBrush FFill;
};

// Refuses a new selection while Refuse is set, by its answer to TVN_SELCHANGING.
class TTree : public TWinControl {
  public:
    explicit TTree(TWinControl* AParent) : TWinControl(AParent) { SetParent(AParent); }
    HTREEITEM Add(const wchar_t* Text) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        // The structure's pointer is not const because the same type also serves for reading text
        // back; an insertion only reads it.
        insert.item.pszText = const_cast<wchar_t*>(Text);
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    // Null when nothing is selected.
    HTREEITEM Selected() {
        return reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    }
    bool Refuse = false;
    std::vector<UINT> Codes;
    std::vector<HWND> Senders;

  protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        Params.WindowClass = WC_TREEVIEWW;
        Params.Style |= TVS_SHOWSELALWAYS;
    }
    bool NotifyMessage(NMHDR& Header, LRESULT& Result) override {
        // Other codes are left unanswered and unrecorded, so the expected lists hold selection
        // codes alone.
        if (Header.code != TVN_SELCHANGINGW && Header.code != TVN_SELCHANGEDW) return false;
        Codes.push_back(Header.code);
        Senders.push_back(Header.hwndFrom);
        // A nonzero result forbids the change; TVN_SELCHANGEDW comes too late to be refused, so
        // its result is left alone.
        if (Header.code == TVN_SELCHANGINGW) Result = Refuse;
        return true;
    }
};

struct TScroll {
    UINT Msg;
    WORD Code;
    int Pos;
    // Memberwise equality lets whole records, and vectors of them, be compared.
    friend bool operator==(const TScroll&, const TScroll&) = default;
};

class TScrollBar : public TWinControl {
  public:
    TScrollBar(TWinControl* AParent, bool Vertical) : TWinControl(AParent), FVertical(Vertical) {
        SetParent(AParent);
    }
    std::vector<TScroll> Scrolls;

  protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        Params.WindowClass = L"SCROLLBAR";
        // FVertical is set in the initializer list, before SetParent, so the style can depend on
        // it here.
        Params.Style |= FVertical ? SBS_VERT : SBS_HORZ;
    }
    // SB_CTL says that the handle is the scroll bar itself, not a window with a standard bar. The
    // position is never moved afterwards and stays 0.
    void HandleCreated() override { SetScrollRange(Handle(), SB_CTL, 0, 100, FALSE); }
    bool ScrollNotify(UINT Msg, WORD Code, int Pos) override {
        Scrolls.push_back({Msg, Code, Pos});
        return true;
    }

  private:
    bool FVertical;
};

// The form lives for the whole suite, while the controls are locals of each test and so are
// destroyed before it.
class Notifications : public testing::Test {
  protected:
    static void SetUpTestSuite() { form = ShownForm(); }
    static void TearDownTestSuite() { form.reset(); }

    static inline std::unique_ptr<TForm> form;
};

TEST_F(Notifications, OwnerDrawnItemsAreMeasuredAndDrawnByTheirOwnControl) {
    TOwnerDrawnList red(form.get(), 17, clRed);
    red.SetBounds(0, 0, 100, 100);
    TOwnerDrawnList blue(form.get(), 29, clBlue);
    blue.SetBounds(150, 0, 100, 100);
    // The heights differ, so an answer from the other list would be seen.
    EXPECT_EQ(SendMessageW(red.Handle(), LB_GETITEMHEIGHT, 0, 0), 17);
    EXPECT_EQ(SendMessageW(blue.Handle(), LB_GETITEMHEIGHT, 0, 0), 29);
    EXPECT_EQ(red.Measured, 1);
    EXPECT_EQ(blue.Measured, 1);
    for (TOwnerDrawnList* list : {&red, &blue}) {
        for (const wchar_t* item : {L"one", L"two"})
            SendMessageW(list->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // Adding strings only invalidates the list, and no message loop runs in between, so one paint
    // here draws both items, once each.
    red.Update();
    blue.Update();
    EXPECT_EQ(red.Drawn, (std::vector<UINT>{0, 1}));
    EXPECT_EQ(blue.Drawn, (std::vector<UINT>{0, 1}));
    const TWindowPixels redPixels(red.Handle());
    const TWindowPixels bluePixels(blue.Handle());
    // Width times two items times height: 100 * 2 * 17 = 3400 red pixels, and 5800 blue ones in
    // the other list. A border or a wrongly sized item would change the count.
    EXPECT_EQ(redPixels.Count(kRed), 100 * 2 * 17);
    EXPECT_EQ(redPixels.Count(kBlue), 0);
    EXPECT_EQ(bluePixels.Count(kBlue), 100 * 2 * 29);
}

TEST_F(Notifications, ATreeViewsNotificationsReachItAndItsAnswerGoesBack) {
    TTree tree(form.get());
    tree.SetBounds(0, 120, 200, 150);
    const HTREEITEM first = tree.Add(L"first");
    const HTREEITEM second = tree.Add(L"second");
    SendMessageW(tree.Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    ASSERT_EQ(tree.Selected(), first);
    // Selecting the first item was itself recorded; clearing leaves only what the next two
    // attempts cause.
    tree.Codes.clear();
    tree.Senders.clear();

    tree.Refuse = true;
    SendMessageW(tree.Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(tree.Selected(), first);
    // A refused change ends with the question: no TVN_SELCHANGEDW follows.
    EXPECT_EQ(tree.Codes, std::vector<UINT>{TVN_SELCHANGINGW});

    tree.Refuse = false;
    SendMessageW(tree.Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(tree.Selected(), second);
    // The list was not cleared in between: the first code is the refused attempt's, the other two
    // the accepted one's.
    EXPECT_EQ(tree.Codes, (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(tree.Senders, std::vector<HWND>(3, tree.Handle()));
}

TEST_F(Notifications, ScrollBarsGetTheirScrollMessages) {
    TScrollBar horizontal(form.get(), false);
    horizontal.SetBounds(220, 120, 150, 20);
    TScrollBar vertical(form.get(), true);
    vertical.SetBounds(380, 120, 20, 150);
    // The right arrow gives SB_LINERIGHT, which has the same value as the SB_LINEDOWN expected
    // below.
    SendMessageW(horizontal.Handle(), WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(vertical.Handle(), WM_KEYDOWN, VK_DOWN, 1);
    // Stops the test before an empty list is indexed. Only the first record is compared, so
    // further codes a key press may bring do not matter.
    ASSERT_FALSE(horizontal.Scrolls.empty());
    ASSERT_FALSE(vertical.Scrolls.empty());
    EXPECT_EQ(horizontal.Scrolls[0], (TScroll{WM_HSCROLL, SB_LINEDOWN, 0}));
    EXPECT_EQ(vertical.Scrolls[0], (TScroll{WM_VSCROLL, SB_LINEDOWN, 0}));

    // The position is the message's 16-bit one, with its sign.
    horizontal.Scrolls.clear();
    vertical.Scrolls.clear();
    // Sent to the form directly, as a scroll bar would send it to its parent. The high word 0xFFFE
    // is 65534 unsigned but -2 as a signed 16-bit number.
    SendMessageW(form->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0xFFFE),
                 reinterpret_cast<LPARAM>(horizontal.Handle()));
    EXPECT_EQ(horizontal.Scrolls, (std::vector<TScroll>{{WM_HSCROLL, SB_THUMBPOSITION, -2}}));
    // Without a control in lParam the message is the form's own scroll bar's.
    SendMessageW(form->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_TRUE(vertical.Scrolls.empty());
    // Still the one record from the thumb message.
    EXPECT_EQ(horizontal.Scrolls.size(), 1u);
}

}  // namespace
