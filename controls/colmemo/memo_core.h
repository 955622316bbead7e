// The colouring memo's own state and rules, apart from the edit control it sits on:
// its colour rules, hot spots, key list, buffers and when a drawing pass runs.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/edit_services.h"
#include "controls/colmemo/hot_spot.h"
#include "controls/colmemo/key_canvas.h"
#include "controls/colmemo/key_list.h"
#include "controls/colmemo/key_resolver.h"
#include "controls/colmemo/pass_scheduler.h"
#include "platform/classes.h"

class TCanvas;

using THotSpotClickEvent = std::function<void(TObject* Sender, const std::wstring& SRC)>;
// Sender is the rule; keys go into A with offsets from FromPos; ItemsCount says how many.
using TDrawEvent = std::function<void(TObject* Sender, const wchar_t* FromPos,
                                      std::span<TKeyDescr> A, int& ItemsCount)>;
using TKeyDrawEvent =
    std::function<void(TCanvas* Canvas, const std::wstring& PKey, TRect Rect, TColor KColor)>;

class TColorMemoCore : protected TEditServices {
  public:
    TColorMemoCore(const TColorMemoCore&) = delete;
    TColorMemoCore& operator=(const TColorMemoCore&) = delete;

    TNotifyEvent OnVScroll;
    TNotifyEvent OnHScroll;
    THotSpotClickEvent OnHotSpotClick;
    TDrawEvent OnDraw;
    TKeyDrawEvent OnDrawKey;

    TDrawRules& ColorRules() { return FColorRules; }
    // Copies Value's rules; the memo keeps its own collection.
    void SetColorRules(const TDrawRules* Value) { FColorRules.Assign(Value); }
    int ColorLimMax() const { return FColorLimMax; }
    void SetColorLimMax(int Value);
    bool RedrawAlways() const { return FRedrawAlways; }
    void SetRedrawAlways(bool Value) { FRedrawAlways = Value; }
    THotSpot& HotSpot() { return FHotSpot; }
    // Copies Value's settings; anything but a THotSpot raises EConvertError.
    void SetHotSpot(const TPersistent* Value) { FHotSpot.Assign(Value); }

    // The drawing pass: OneLine redraws the caret's line, otherwise every visible line.
    virtual void DrawKeys(bool OneLine);

    int GetCaretLine() const;
    int GetCaretCol() const;
    int GetFirstVisibleLine() const;

    // The block handed to OnDraw, ColorLimMax records long.
    std::span<TKeyDescr> DrawArray() {
        return {FDrawArray.get(), FDrawArray ? std::size_t(FColorLimMax) : 0};
    }

    // Widens the pass's key range for a key written; keys before the text are left out.
    void WidenKeyRange(const TKeyDescr& Key) {
        if (Key.KeyBeg < 0) return;
        if (FKeyRangeBeg < 0 || Key.KeyBeg < FKeyRangeBeg) FKeyRangeBeg = Key.KeyBeg;
        if (FKeyRangeEnd < 0 || Key.KeyEnd > FKeyRangeEnd) FKeyRangeEnd = Key.KeyEnd;
    }

  protected:
    TColorMemoCore();
    virtual ~TColorMemoCore();

    // The text changed: redraws after the control's own change handling has run. The
    // control reports a change before it has finished with it (an undo then still scrolls
    // to the caret): while it is at work, the keys are drawn once it returns.
    void RedrawAfterChange();
    // The control is done with a message: a change that came while it was at work is
    // drawn now.
    void ControlReturned();
    // The canvas the keys are drawn with.
    virtual TKeyCanvas& KeyCanvas() = 0;
    // The lines above the first line drawn that a pass looks back over for keys that start
    // there: the first rule's KeyMaxHeight - 1, none below 0. The pass scans from there (no
    // further up than line 0), and the control is to know those lines above its view.
    int LinesLookedBack() const;

    // When passes run.
    TPassScheduler FPasses;

    TDrawRules FColorRules;
    THotSpot FHotSpot;
    int FColorLimMax = 0;
    std::unique_ptr<TKeyDescr[]> FDrawArray;
    bool FRedrawAlways = false;
    TKeyDescrList FKeyList{100};
    // The scanned span of the text and a #0, with the text of runs drawn around it; it
    // grows with what it holds, never shrinks.
    std::vector<wchar_t> FTextBuf;
    // The colour map of a pass, with what resolving the keys works in besides it.
    TResolveScratch FColorMap;
    int FKeyRangeBeg = -1;
    int FKeyRangeEnd = -1;
    int FLastLineCount = 0;
    int FLastTextEnd = 0;

  private:
    // Reads the pass's buffers, its key range and what the last change left, in tests.
    friend struct TColorMemoCoreProbe;

    struct TSpan {
        int Start = 0;   // index of the span's first character
        int Length = 0;  // characters up to the #0
        int CharHeight = 0;
        int End() const { return Start + Length; }  // index of the #0
    };
    // The characters, inclusive, that runs may be drawn over.
    struct TDrawWindow {
        int Beg = 0;
        int End = 0;
        int TextLength = -1;  // known once keys reach out of the span
    };
    // Gathering steps of a drawing pass: keys for the span (SpanLength characters of the
    // text from index SpanStart, Span[SpanLength] being #0) from slot Index on; each
    // returns the next free slot.
    int ScanHotSpots(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                     TKeyDescrList& List);
    int ScanTabs(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                 TKeyDescrList& List);
    void DrawPass(bool OneLine);
    TSpan ChooseSpan(bool OneLine, int CharHeight) const;
    int ScanLineFor(int FirstLine) const;
    int GatherKeys(const TSpan& Span, int SelStart, int SelLength);
    TDrawWindow ChooseDrawWindow(const TSpan& Span) const;
    int TextLength() const;
    void CopyRunText(const TSpan& Span, const TDrawWindow& Window);
    void DrawRuns(const TSpan& Span);
    void DrawLinePieces(const TKeyDescr& Run, TPoint At, int EndY);
    // One line's piece Beg to End of a run, where the control shows it in place.
    void DrawPiece(TPoint At, int Beg, int End);
    // The characters Beg to End from the text buffer, ending at a #0 (the span's end).
    std::wstring_view RunText(int Beg, int End) const;
    std::wstring_view WithoutLineBreak(const TKeyDescr& Run, TPoint At,
                                       std::wstring_view Text) const;

    int FTextBufBeg = 0;    // the text index of FTextBuf[0]
    int FTextBufUsed = 0;   // characters of FTextBuf holding text, the span's #0 among them
    std::wstring FRunText;  // the text handed to OnDrawKey, kept to spare allocations
};
