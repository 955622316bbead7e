/*
 * Wraps the system's drop-down combo. Items, selection and text live in the window while there is
 * one, and in FKept, FItemIndex and FCaption otherwise: HandleCreated hands them to a new window
 * and KeepState takes them back when it is destroyed. User actions arrive in CommandNotify and end
 * in Change, with FSettingText holding back notifications the program itself causes. The window's
 * height includes the dropped list, so a change of item height or item count has to size it again.
 */
#include "platform/win/combo_box.h"

#include <algorithm>
#include <utility>

namespace {

// Restores a value when the scope ends, also by an exception.
template <class T>
class TRestore {
  public:
    // The old value is saved and the temporary one set in one step; nested uses unwind in reverse
    // order.
    TRestore(T& Value, T Temporary) : FValue(Value), FSaved(std::exchange(Value, Temporary)) {}
    ~TRestore() { FValue = std::move(FSaved); }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

  private:
    T& FValue;
    T FSaved;
};

std::wstring WindowText(HWND Window) {
    // One more character than the text, for the terminating null; the resize then cuts to what was
    // really copied. "abc" gets a buffer of 4 and ends at 3.
    std::wstring text(GetWindowTextLengthW(Window) + 1, L'\0');
    text.resize(GetWindowTextW(Window, text.data(), static_cast<int>(text.size())));
    return text;
}

}  // namespace

int TComboBoxStrings::Count() const {
    if (!FCombo.HandleAllocated()) return static_cast<int>(FKept.size());
    return static_cast<int>(FCombo.Send(CB_GETCOUNT));
}

std::wstring TComboBoxStrings::Get(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    if (!FCombo.HandleAllocated()) return FKept[Index];
    const int length = static_cast<int>(FCombo.Send(CB_GETLBTEXTLEN, Index));
    // A failed CB_GETLBTEXTLEN gives -1, which still leaves room for the null; a failed read below
    // then yields an empty string.
    std::wstring item(std::max(length, 0) + 1, L'\0');
    const int copied =
        static_cast<int>(FCombo.Send(CB_GETLBTEXT, Index, reinterpret_cast<LPARAM>(item.data())));
    item.resize(std::max(copied, 0));
    return item;
}

void TComboBoxStrings::Insert(int Index, const std::wstring& S) {
    const int count = Count();
    if (Index < 0 || Index > count) IndexError(Index);
    if (FCombo.HandleAllocated()) {
        // Index may equal the count, which appends; CB_INSERTSTRING takes -1 for the end of the
        // list.
        FCombo.Send(CB_INSERTSTRING, Index == count ? -1 : Index,
                    reinterpret_cast<LPARAM>(S.c_str()));
        return;
    }
    FKept.insert(FKept.begin() + Index, S);
    // The selection stays on its item: with item 2 selected, an insert at 1 makes it 3. A
    // selection of -1 is never moved, since Index is at least 0.
    if (Index <= FCombo.FItemIndex) ++FCombo.FItemIndex;
}

void TComboBoxStrings::Delete(int Index) {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    if (FCombo.HandleAllocated()) {
        FCombo.Send(CB_DELETESTRING, Index);
        return;
    }
    FKept.erase(FKept.begin() + Index);
    // Deleting the selected item leaves none selected, but FCaption stays. Deleting an earlier one
    // shifts the selection: 3 becomes 2.
    if (Index == FCombo.FItemIndex) {
        FCombo.FItemIndex = -1;
    } else if (Index < FCombo.FItemIndex) {
        --FCombo.FItemIndex;
    }
}

// The control clears its edit part with its list.
void TComboBoxStrings::Clear() {
    if (!FCombo.HandleAllocated()) {
        FKept.clear();
        FCombo.FItemIndex = -1;
        return;
    }
    // Read before the reset empties the edit part. While OnChange runs for a choice this is the
    // chosen item's text, so that is what gets put back.
    const std::wstring text = FCombo.Text();
    TRestore<bool> quiet(FCombo.FSettingText, true);
    FCombo.Send(CB_RESETCONTENT);
    FCombo.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(*this)) {
    FWidth = 145;
    FHeight = 21;
}

TComboBox::~TComboBox() = default;

LRESULT TComboBox::Send(UINT Msg, WPARAM W, LPARAM L) {
    return SendMessageW(HandleNeeded(), Msg, W, L);
}

// The const readers check HandleAllocated before they call this, so a mere query makes no window.
LRESULT TComboBox::Send(UINT Msg, WPARAM W, LPARAM L) const {
    return SendMessageW(Handle(), Msg, W, L);
}

// The height a drop-down combo is made with is its closed height and its list's together.
void TComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.WindowClass = L"COMBOBOX";
    Params.Style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    // With the defaults and a border of 1 this is 21 + (16 * 8 + 2) = 151.
    Params.Height = FHeight + DroppedHeight();
}

void TComboBox::HandleCreated() {
    // The same list height CreateParams counted on, kept to compare with the real one at the end.
    const int madeWith = DroppedHeightFor(MadeItemHeight());
    if (FItemHeight > 0) Send(CB_SETITEMHEIGHT, 0, FItemHeight);
    // The window owns the items from here on, so FKept stays empty until KeepState fills it again.
    std::vector<std::wstring> items = std::move(FItems->FKept);
    FItems->FKept.clear();
    for (const std::wstring& item : items)
        Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // Needs the items in place. It also puts the item's text in the edit part, so a differing
    // caption, such as one the user typed, is restored after it.
    if (FItemIndex >= 0) Send(CB_SETCURSEL, FItemIndex);
    if (Text() != FCaption) {
        TRestore<bool> quiet(FSettingText, true);
        Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FCaption.c_str()));
    }
    // The window was made with room for the list at the item height asked for; only
    // another (the font's, when none was asked for) needs more or less. Each sizing lays
    // out the edit part and the list again.
    if (DroppedHeight() != madeWith) SizeDroppedList();
}

// Must run while the window still answers, because text, selection and items are all read from it.
void TComboBox::KeepState() {
    FCaption = Text();
    FItemIndex = ItemIndex();
    std::vector<std::wstring> items;
    for (int i = 0; i < FItems->Count(); ++i)
        items.push_back(FItems->Get(i));
    FItems->FKept = std::move(items);
}

// A new font gives the list items the font's height again.
void TComboBox::FontChanged() {
    TWinControl::FontChanged();
    if (!HandleAllocated()) return;
    if (FItemHeight > 0) Send(CB_SETITEMHEIGHT, 0, FItemHeight);
    SizeDroppedList();
}

int TComboBox::DroppedHeight() const {
    return DroppedHeightFor(HandleAllocated() ? static_cast<int>(Send(CB_GETITEMHEIGHT, 0))
                                              : MadeItemHeight());
}

int TComboBox::DroppedHeightFor(int ItemHeight) const {
    return ItemHeight * FDropDownCount + 2 * GetSystemMetrics(SM_CYBORDER);
}

int TComboBox::MadeItemHeight() const {
    // Only an estimate when no height was asked for; HandleCreated corrects the window if the
    // control settles on another.
    return FItemHeight > 0 ? FItemHeight : 16;
}

void TComboBox::SizeDroppedList() {
    if (!HandleAllocated()) return;
    // FHeight stays the closed height; the list's share is added only in what the window is told.
    SetWindowPos(Handle(), nullptr, 0, 0, FWidth, FHeight + DroppedHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HandleAllocated())
        MoveWindow(Handle(), ALeft, ATop, AWidth, AHeight + DroppedHeight(), TRUE);
}

void TComboBox::SetDropDownCount(int Value) {
    // At least one row, so the list cannot shrink to nothing.
    FDropDownCount = std::max(Value, 1);
    SizeDroppedList();
}

std::wstring TComboBox::Text() const {
    // Comes before the window's own text, which is still the old one at this point.
    if (FChosenText) return *FChosenText;
    if (!HandleAllocated()) return FCaption;
    return WindowText(Handle());
}

void TComboBox::SetText(const std::wstring& Value) {
    FCaption = Value;
    if (!HandleAllocated()) return;
    // Any CBN_EDITCHANGE this brings is not passed on to OnChange.
    TRestore<bool> quiet(FSettingText, true);
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

int TComboBox::ItemIndex() const {
    if (!HandleAllocated()) return FItemIndex;
    return static_cast<int>(Send(CB_GETCURSEL));
}

void TComboBox::SetItemIndex(int Value) {
    if (HandleAllocated()) {
        // The control updates its edit part itself, and CB_SETCURSEL sends no CBN_SELCHANGE, so
        // OnChange does not run.
        Send(CB_SETCURSEL, Value);
        return;
    }
    // Does what the control would do: an index outside the list selects nothing and clears the
    // text.
    if (Value < 0 || Value >= FItems->Count()) {
        FItemIndex = -1;
        FCaption.clear();
        return;
    }
    FItemIndex = Value;
    FCaption = FItems->FKept[Value];
}

int TComboBox::ItemHeight() const {
    if (!HandleAllocated()) return FItemHeight;
    return static_cast<int>(Send(CB_GETITEMHEIGHT, 0));
}

void TComboBox::SetItemHeight(int Value) {
    // Zero or less is ignored, so a height once set can be changed but not handed back to the
    // control.
    if (Value <= 0) return;
    // Remembered even with a window, because a new font or a new window needs it applied again.
    FItemHeight = Value;
    if (!HandleAllocated()) return;
    Send(CB_SETITEMHEIGHT, 0, Value);
    SizeDroppedList();
}

LRESULT TComboBox::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        // The edit part and the dropped list ask the combo for their colours; the combo
        // would pass them on to its parent, which knows neither window.
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC: {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            // L names the window that asks. Only the combo's own edit part and list are answered
            // here; others go on to the base class.
            const HWND from = reinterpret_cast<HWND>(L);
            if (GetComboBoxInfo(Handle(), &info) &&
                (from == info.hwndItem || from == info.hwndList)) {
                return reinterpret_cast<LRESULT>(CtlColor(reinterpret_cast<HDC>(W)));
            }
            break;
        }
        case WM_DESTROY:
            // Before the base class handles the message, while the list can still be read.
            KeepState();
            break;
        default:
            break;
    }
    return TWinControl::WndProc(Msg, W, L);
}

// When an item is chosen the edit part still shows the old text, so Text answers the
// item's while OnChange runs.
bool TComboBox::CommandNotify(WORD Code) {
    switch (Code) {
        case CBN_SELCHANGE: {
            const int index = ItemIndex();
            if (index < 0) return true;
            // Copied before Change runs, so the handler may alter the list; the old state returns
            // even if the handler throws.
            TRestore<std::optional<std::wstring>> chosen(FChosenText, FItems->Get(index));
            Change();
            return true;
        }
        case CBN_EDITCHANGE:
            if (!FSettingText) Change();
            return true;
        default:
            return false;
    }
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}
