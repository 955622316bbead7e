// The colouring memo: an edit control that, after it has painted, scrolled or changed,
// draws the keys of its colour rules over its own text. Painting goes through an
// off-screen buffer, so the plain text never shows before its colours.
#pragma once

#include <cstdint>
#include <string>

#include "controls/colmemo/memo_core.h"
#include "controls/colmemo/win/edit_layout.h"
#include "controls/colmemo/win/unshaped_caret.h"
#include "platform/win/graphics.h"
#include "platform/win/memo.h"
#include "platform/win/paint_buffer.h"

class TColorMemo;

// The memo's own canvas as the drawing pass sees it.
class TMemoKeyCanvas : public TKeyCanvas {
  public:
    TMemoKeyCanvas(TColorMemo& Memo, TControlCanvas& Canvas) : FMemo(Memo), FCanvas(Canvas) {}
    int CharHeight() override;
    void TakeMemoFont() override;
    void SetFontColor(TColor Color) override { FCanvas.Font().SetColor(Color); }
    void SetBrushColor(TColor Color) override { FCanvas.Brush().SetColor(Color); }
    TFontStyles FontStyle() override { return FCanvas.Font().Style(); }
    void SetFontStyle(TFontStyles Style) override { FCanvas.Font().SetStyle(Style); }
    // Characters far outside the control's formatting rectangle are left out.
    void TextOut(int X, int Y, std::wstring_view Text) override;
    int TextWidth(std::wstring_view Text) override { return FCanvas.TextWidth(Text); }
    TCanvas* Canvas() override { return &FCanvas; }

  private:
    TColorMemo& FMemo;
    TControlCanvas& FCanvas;
};

class TColorMemo : public TMemo, public TColorMemoCore {
  public:
    explicit TColorMemo(TComponent* AOwner);
    ~TColorMemo() override;

    std::wstring ClassName() const override { return L"TColorMemo"; }
    TControlCanvas& Canvas() { return FCanvas; }

    // The character under a client point: its line and its column in that line. The
    // control's reply holds both in 16 bits; they are widened from the visible lines.
    bool CharUnderPoint(int X, int Y, int& Line, int& Column) const;

    void DrawKeys(bool OneLine) override;
    // Scrolls the selection into view, as EM_SCROLLCARET does, also sideways on a line
    // the control cannot shape (where it places every character at the line's start).
    void ScrollCaret();
    // How the control's text may be read now: in its buffer, or as a copy while the
    // control is at work.
    TTextAccess TextAccess() const;

  protected:
    void Change() override;
    // The control paints its text into DC, then the keys are drawn over it.
    virtual void PaintWindow(HDC DC);
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

    TKeyCanvas& KeyCanvas() override { return FKeyCanvas; }
    void EditGetTextRange(int Start, int Length, wchar_t* Buffer) const override;
    int EditLineIndex(int Line) const override;
    int EditLineLength(int Index) const override;
    int EditLineFromChar(int Index) const override;
    TPoint EditPosFromChar(int Index) const override;
    bool EditDrawsInPlace(int Beg, int End) const override;
    int EditFirstVisibleLine() const override;
    int EditLineCount() const override;
    int EditTextEnd() const override;
    int EditSelStart() const override;
    int EditSelLength() const override;
    TRect EditClientRect() const override;
    void EditHideCaret() override;
    void EditShowCaret() override;
    bool EditCanDraw() const override;
    bool EditIsLoading() const override;
    bool EditBusy() const override { return ControlBusy(); }
    bool EditWantTabs() const override;
    TColor EditFontColor() const override;
    TColor EditColor() const override;
    void EditBeginPass() override;
    void EditEndPass() override;

  private:
    friend class TMemoKeyCanvas;
    class TPaintBinding;
    // A DC's clip region, put back as it was.
    class TSavedClip {
      public:
        TSavedClip() = default;
        TSavedClip(const TSavedClip&) = delete;
        TSavedClip& operator=(const TSavedClip&) = delete;
        void Save(HDC DC);
        void Restore();

      private:
        HDC FDC = nullptr;
        TRegionHandle FRegion;
        bool FHadClip = false;
    };
    void PaintHandler(WPARAM W);
    void HotSpotClick(int X, int Y);
    // The hot-spot test at a point: true inside hot-spot text.
    bool OverHotSpot(int X, int Y) const;
    void ShowCursor();
    // The lines a pass over the caret's line would draw on all wait to be painted, by a
    // paint whose pass draws them again.
    bool CaretLinesWaitForPaint() const;
    // The text is empty or ends with a line break.
    bool LastLineEmpty() const;
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) const;
    LRESULT HandleMessage(UINT Msg, WPARAM W, LPARAM L);

    TControlCanvas FCanvas;
    TMemoKeyCanvas FKeyCanvas{*this, FCanvas};
    TViewPastReach FViewPast;
    // Worked out anew by every pass, asked by the pass's const services.
    mutable TEditLayout FLayout{&FViewPast};
    TSavedClip FPassClip;
    TPaintBuffer FPaintBuffer;
    TUnshapedCaret FUnshapedCaret{
        [this](UINT Msg, WPARAM W, LPARAM L) { return DefaultHandler(Msg, W, L); }, FViewPast};
};
