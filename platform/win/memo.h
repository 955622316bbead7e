// The multi-line edit control with its lines, selection, modified flag and undo.
#pragma once

#include <memory>
#include <string>

#include "platform/classes.h"
#include "platform/win/win_control.h"

class TStagedText;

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

    // Puts a text in as SetText does, a large one in stages: its first lines at once (Change
    // runs for them), the rest appended from the message loop while the window answers,
    // with the view, the selection and Modified kept and nothing to undo. Until the whole
    // text is in, the user cannot change it (keys, paste, cut and undo are refused with a
    // beep); SetText, and any new text, drop the rest of a fill.
    void SetTextInStages(std::wstring Value);
    bool Filling() const { return FFill != nullptr; }
    // Puts in the rest of a fill now.
    void FinishFilling();
    // After each piece of a fill, with the share of the text in, 0 to 100.
    std::function<void(TObject* Sender, int Percent)> OnFillProgress;
    // The fill is over: the whole text is in, or a new text took its place, or the control
    // took no more of it (FillRefused).
    TNotifyEvent OnFillEnded;
    // Whether the last fill ended because the control took no more of the text: the memo
    // then holds only its first part.
    bool FillRefused() const { return FFillRefused; }

    // The edit control is at work on a message of its own (this is inside a notification
    // it sent): its buffer must not be asked for now.
    bool ControlBusy() const { return InDefaultHandler(); }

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
    // While a fill runs: true for a message that would change the text, now refused.
    bool RefusedWhileFilling(UINT Msg, WPARAM W);
    void FillNextPiece();
    void StopFilling();
    // Ctrl+A: true for a message that is then done with.
    bool SelectAllKey(UINT Msg, WPARAM W);
    // The memo's handling of a message, then the control's.
    LRESULT HandleMessage(UINT Msg, WPARAM W, LPARAM L);
    int CaretRowTop() const;  // -1: the caret is not the memo's
    void InvalidateRow(int Top);

    std::unique_ptr<TMemoStrings> FLines;
    bool FWantTabs = false;
    bool FWordWrap = true;
    bool FHideSelection = true;
    TScrollStyle FScrollBars = ssNone;
    std::unique_ptr<TStagedText> FFill;
    bool FAppending = false;  // a piece of the fill is going in
    bool FFillRefused = false;
    bool FChangingAtCaret = false;  // a message that changes the text at the caret is handled
    HFONT FRowHeightFont = nullptr;
    int FRowHeight = 0;
};
