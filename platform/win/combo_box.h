// The editable drop-down combo box: a list of items and a text of its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/win/win_control.h"

class TComboBox;

// The combo's items: in the control once it has a window, kept here before and while the
// window is made anew.
class TComboBoxStrings : public TStrings {
  public:
    explicit TComboBoxStrings(TComboBox& Combo) : FCombo(Combo) {}
    std::wstring ClassName() const override { return L"TComboBoxStrings"; }
    int Count() const override;
    std::wstring Get(int Index) const override;
    void Insert(int Index, const std::wstring& S) override;
    void Delete(int Index) override;
    // Leaves the combo's text as it is.
    void Clear() override;

  private:
    friend class TComboBox;
    TComboBox& FCombo;
    std::vector<std::wstring> FKept;
};

class TComboBox : public TWinControl {
  public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    std::wstring ClassName() const override { return L"TComboBox"; }
    TStrings& Items() { return *FItems; }
    const TStrings& Items() const { return *FItems; }
    // The text of the edit part; while OnChange runs for a chosen item, that item's text.
    std::wstring Text() const;
    // Fires no OnChange, as the class library.
    void SetText(const std::wstring& Value);
    int ItemIndex() const;  // -1: none
    // Shows the item's text; -1 selects none and clears the text, as the control does.
    void SetItemIndex(int Value);
    // The height of the items in the list; the control's own for the font until set.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    // How many items the dropped list has room for.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    // Height is the closed combo's; the window also holds the dropped list's height.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The text changed: an item was chosen, or the user typed.
    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    bool CommandNotify(WORD Code) override;
    void FontChanged() override;
    virtual void Change();

  private:
    friend class TComboBoxStrings;
    // To the window: made first when the control has none, except for const readers.
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0);
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) const;
    // The dropped list's height at the control's item height, and at ItemHeight.
    int DroppedHeight() const;
    int DroppedHeightFor(int ItemHeight) const;
    // The item height the window is made for: the one asked for, else the usual one.
    int MadeItemHeight() const;
    // Gives the window room for the dropped list below its closed height.
    void SizeDroppedList();
    // Keeps the items, selection and text of a window about to go.
    void KeepState();

    std::unique_ptr<TComboBoxStrings> FItems;
    int FItemIndex = -1;  // kept while there is no window; the text is FCaption
    int FItemHeight = 0;  // 0: the control's own
    int FDropDownCount = 8;
    // The chosen item's text while OnChange runs for a choice: the edit part shows it only
    // afterwards.
    std::optional<std::wstring> FChosenText;
    // While the program sets the text: the control's notifications are not the user's.
    bool FSettingText = false;
};
