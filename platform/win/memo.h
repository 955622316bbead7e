// The multi-line edit control with its lines, selection, modified flag and undo.
#pragma once

#include <memory>
#include <string>

#include "platform/classes.h"
#include "platform/win/win_control.h"

class TMemo;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The memo's lines, read from and written to the control. A final line break adds no
// empty last line.
class TMemoStrings : public TStrings {
  public:
    explicit TMemoStrings(TMemo& Memo) : FMemo(Memo) {}
    std::wstring ClassName() const override { return L"TMemoStrings"; }
    int Count() const override;
    std::wstring Get(int Index) const override;
    void Put(int Index, const std::wstring& S) override;
    void Insert(int Index, const std::wstring& S) override;
    void Delete(int Index) override;
    void Clear() override;
    std::wstring Text() const override;
    void SetText(const std::wstring& Value) override;

  private:
    TMemo& FMemo;
};

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    std::wstring ClassName() const override { return L"TMemo"; }
    TStrings& Lines() { return *FLines; }
    const TStrings& Lines() const { return *FLines; }
    std::wstring Text() const;
    // Line breaks become CR LF; Change runs afterwards.
    void SetText(const std::wstring& Value);
    int GetTextLen() const;
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    // Replaces the selection (undoably) with Text.
    void SetSelText(const std::wstring& Value);
    bool Modified() const;
    void SetModified(bool Value);
    bool CanUndo() const;
    void Undo();
    void Clear();
    void SelectAll();
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool WordWrap() const { return FWordWrap; }
    // Whether the selection is hidden while the control has no focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);

    TNotifyEvent OnChange;

    // The edit control is at work on a message of its own (this is inside a notification
    // it sent): its buffer must not be asked for now.
    bool ControlBusy() const { return InDefaultHandler(); }

    // The control's window, also for const readers.
    HWND Window() const { return Handle(); }

  protected:
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    void RecreateWnd() override;
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    bool CommandNotify(WORD Code) override;
    // The text changed; fires OnChange.
    virtual void Change();

  private:
    bool PasteText();
    // Ctrl+A: true for a message that is then done with.
    bool SelectAllKey(UINT Msg, WPARAM W);

    std::unique_ptr<TMemoStrings> FLines;
    bool FWantTabs = false;
    bool FWordWrap = true;
    bool FHideSelection = true;
    TScrollStyle FScrollBars = ssNone;
};
