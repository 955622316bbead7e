// The colouring memo: an edit control that, after it has painted, scrolled or changed,
// draws the keys of its colour rules over its own text.
#pragma once

#include "controls/colmemo/memo_core.h"
#include "platform/win/graphics.h"
#include "platform/win/memo.h"

class TColorMemo : public TMemo, public TColorMemoCore {
public:
    explicit TColorMemo(TComponent* AOwner);
    ~TColorMemo() override;

    std::wstring ClassName() const override { return L"TColorMemo"; }
    TControlCanvas& Canvas() { return FCanvas; }

protected:
    void Change() override;
    // The control paints its text into DC, then the keys are drawn over it.
    virtual void PaintWindow(HDC DC);
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;

    int EditTextLength() const override;
    void EditGetText(wchar_t* Buffer, int Room) const override;
    int EditLineIndex(int Line) const override;
    int EditLineLength(int Index) const override;
    int EditLineFromChar(int Index) const override;
    std::uint32_t EditPosFromChar(int Index) const override;
    std::uint32_t EditCharFromPos(int X, int Y) const override;
    int EditFirstVisibleLine() const override;
    int EditLineCount() const override;
    std::wstring EditLineText(int Line) const override;
    int EditSelStart() const override;
    int EditSelLength() const override;
    TRect EditClientRect() const override;
    void EditHideCaret() override;
    void EditShowCaret() override;
    bool EditCanDraw() const override;
    bool EditIsLoading() const override;
    bool EditWantTabs() const override;
    TColor EditFontColor() const override;
    TColor EditColor() const override;

private:
    void PaintHandler(WPARAM W);
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) const;

    TControlCanvas FCanvas;
};
