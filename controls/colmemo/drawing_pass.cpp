// The drawing pass: after the edit control has painted its text, the keys of the
// visible lines are gathered, resolved into runs and drawn over it in their colours.
// Only the span of lines being drawn is copied, scanned and mapped.
#include <cstdint>

#include "controls/colmemo/key_resolver.h"
#include "controls/colmemo/memo_core.h"

namespace {

constexpr std::uint8_t kHotSpotText = 252;
constexpr std::uint8_t kHotSpotMarker = 253;
constexpr std::uint8_t kSelection = 254;
constexpr std::uint8_t kTab = 255;
constexpr int kTextBufSlack = 1024;

// Hides the caret and ends the control's pass however the pass ends.
class TPassScope {
  public:
    explicit TPassScope(TEditServices& Edit) : FEdit(Edit) {}
    ~TPassScope() {
        FEdit.EditShowCaret();
        FEdit.EditEndPass();
    }
    TPassScope(const TPassScope&) = delete;
    TPassScope& operator=(const TPassScope&) = delete;

  private:
    TEditServices& FEdit;
};

}  // namespace

int TColorMemoCore::ScanHotSpots(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                                 TKeyDescrList& List) {
    const wchar_t begin = FHotSpot.BeginChar();
    const wchar_t end = FHotSpot.EndChar();
    if (!FHotSpot.Active() || begin == 0) return Index;
    int p = 0;
    while (p < SpanLength) {
        while (p < SpanLength && Span[p] != begin)
            ++p;
        if (p >= SpanLength) break;
        TKeyDescr& open = List.TakeSlot(Index);
        open = TKeyDescr{SpanStart + p, SpanStart + p, FHotSpot.MarkerColor(), kHotSpotMarker, 0};
        WidenKeyRange(open);
        int q = p + 1;
        while (q < SpanLength && Span[q] != end)
            ++q;
        if (q >= SpanLength) {
            open.KeyBeg = KeyEmpty;
            return Index;
        }
        const TKeyDescr opening = open;
        int textSlot = Index + 1;
        TKeyDescr& text = List.TakeSlot(textSlot);
        text = opening;
        text.KeyZOrder = kHotSpotText;
        text.KeyBeg = SpanStart + p + 1;
        text.KeyEnd = SpanStart + q - 1;
        text.KeyColor = FHotSpot.Color();
        WidenKeyRange(text);
        const TKeyDescr between = text;
        int closeSlot = textSlot + 1;
        TKeyDescr& close = List.TakeSlot(closeSlot);
        close = between;
        close.KeyZOrder = kHotSpotMarker;
        close.KeyBeg = close.KeyEnd = SpanStart + q;
        close.KeyColor = FHotSpot.MarkerColor();
        WidenKeyRange(close);
        Index = closeSlot + 1;
        p = q + 1;
    }
    return Index;
}

int TColorMemoCore::ScanTabs(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                             TKeyDescrList& List) {
    for (int p = 0; p < SpanLength; ++p) {
        if (Span[p] != L'\t') continue;
        TKeyDescr& tab = List.TakeSlot(Index);
        tab = TKeyDescr{SpanStart + p, SpanStart + p, EditColor(), kTab, 0};
        WidenKeyRange(tab);
        ++Index;
    }
    return Index;
}

// From the first line to scan (KeyMaxHeight - 1 lines above the first drawn line) to
// the end of the last fully visible line drawn; a line cut by the bottom is left out.
TColorMemoCore::TSpan TColorMemoCore::ChooseSpan(bool OneLine, int CharHeight) const {
    int firstLine;
    int lineCount;
    if (OneLine) {
        firstLine = GetCaretLine();
        lineCount = 1;
    } else {
        firstLine = GetFirstVisibleLine();
        lineCount = EditLineCount() - firstLine;
    }
    int scanLine = firstLine;
    if (FColorRules.Count() > 0) {
        scanLine = firstLine > 0 ? firstLine - (FColorRules.Items(0)->KeyMaxHeight() - 1) : 0;
    }
    if (scanLine < 0) scanLine = 0;
    const int spanStart = EditLineIndex(scanLine);

    int endPos;
    if (lineCount <= 0) {
        endPos = spanStart + EditLineLength(spanStart);
    } else {
        const int bottom = EditClientRect().Bottom;
        int lastStart = 0;
        endPos = -1;
        for (int line = firstLine; line < firstLine + lineCount; ++line) {
            const int start = EditLineIndex(line);
            const int y = EditPosFromChar(start).Y;
            if (start < 0 || y < 0 || y + CharHeight >= bottom) {
                endPos = start;
                break;
            }
            lastStart = start;
        }
        if (endPos < 0) endPos = lastStart + EditLineLength(lastStart);
    }
    TSpan span;
    span.Start = spanStart < 0 ? 0 : spanStart;
    span.Length = endPos > span.Start ? endPos - span.Start : 0;
    span.CharHeight = CharHeight;
    return span;
}

int TColorMemoCore::GatherKeys(const TSpan& Span, int SelStart, int SelLength) {
    const wchar_t* text = FTextBuf.data();
    FKeyList.EmptyAll();
    FKeyRangeBeg = -1;
    FKeyRangeEnd = -1;
    int index = ScanHotSpots(0, text, Span.Start, Span.Length, FKeyList);
    if (EditWantTabs()) index = ScanTabs(index, text, Span.Start, Span.Length, FKeyList);
    if (FRedrawAlways) {
        TKeyDescr& caretLine = FKeyList.TakeSlot(index);
        caretLine = TKeyDescr{SelStart - GetCaretCol(), SelStart, EditFontColor(), 0, 0};
        WidenKeyRange(caretLine);
        ++index;
    }
    for (int i = 0; i < FColorRules.Count(); ++i) {
        TColorRule* rule = FColorRules.Items(i);
        if (rule->Enabled()) index = rule->ScanKeys(index, text, Span.Start, Span.Length, FKeyList);
    }
    if (SelLength > 0) {
        TKeyDescr& selection = FKeyList.TakeSlot(index);
        selection = TKeyDescr{SelStart, SelStart + SelLength - 1, clRed, kSelection, 0};
        WidenKeyRange(selection);
        ++index;
    }
    return index;
}

std::wstring_view TColorMemoCore::SpanText(const TSpan& Span, int Beg, int End) const {
    const int from = Beg - Span.Start;
    if (from < 0 || from > Span.Length || End < Beg) return {};
    int to = End - Span.Start + 1;
    if (to > Span.Length) to = Span.Length;
    std::wstring_view text(FTextBuf.data() + from, to - from);
    if (const std::size_t nul = text.find(L'\0'); nul != std::wstring_view::npos) {
        text = text.substr(0, nul);
    }
    return text;
}

// A run across line breaks is drawn line by line as plain text: the rest of its first
// line, every whole line before the run's last line, then that line up to the run's end.
void TColorMemoCore::DrawLinePieces(const TSpan& Span, const TKeyDescr& Run, TPoint At, int EndY) {
    int line = EditLineFromChar(Run.KeyBeg);
    int lineStart = EditLineIndex(line);
    DrawPiece(Span, At, Run.KeyBeg, lineStart + EditLineLength(lineStart) - 1);
    for (;;) {
        ++line;
        lineStart = EditLineIndex(line);
        if (lineStart < 0) return;
        const TPoint start = EditPosFromChar(lineStart);
        if (start.Y >= EndY) {
            DrawPiece(Span, start, lineStart, Run.KeyEnd);
            return;
        }
        DrawPiece(Span, start, lineStart, lineStart + EditLineLength(lineStart) - 1);
    }
}

void TColorMemoCore::DrawPiece(const TSpan& Span, TPoint At, int Beg, int End) {
    if (EditDrawsInPlace(Beg, End)) KeyCanvas().TextOut(At.X, At.Y, SpanText(Span, Beg, End));
}

void TColorMemoCore::DrawRuns(const TSpan& Span) {
    TKeyCanvas& canvas = KeyCanvas();
    for (int k = 0; k < FKeyList.Count() && FKeyList[k].KeyBeg != KeyEmpty; ++k) {
        const TKeyDescr run = FKeyList[k];
        if (run.KeyBeg < 0) continue;
        const TPoint at = EditPosFromChar(run.KeyBeg);
        canvas.SetFontColor(run.KeyColor);
        if (run.KeyEnd != KeyEmpty && run.KeyZOrder < kSelection) {
            const int endY = EditPosFromChar(run.KeyEnd).Y;
            std::wstring_view text = SpanText(Span, run.KeyBeg, run.KeyEnd);
            if (endY > at.Y) {
                DrawLinePieces(Span, run, at, endY);
            } else if (!EditDrawsInPlace(run.KeyBeg, run.KeyEnd)) {
                // The control does not show these characters where the key would go.
            } else if (run.KeyEvent != 0 && OnDrawKey) {
                FRunText.assign(text);
                const TRect rect{at.X, at.Y, at.X + canvas.TextWidth(text), at.Y + Span.CharHeight};
                OnDrawKey(canvas.Canvas(), FRunText, rect, EditFontColor());
            } else if (run.KeyZOrder == kHotSpotMarker) {
                canvas.SetBrushColor(run.KeyColor);
                canvas.TextOut(at.X, at.Y, text);
                canvas.SetBrushColor(EditColor());
            } else if (run.KeyZOrder == kHotSpotText) {
                const TFontStyles saved = canvas.FontStyle();
                if (FHotSpot.Underlined()) canvas.SetFontStyle(saved + TFontStyle::fsUnderline);
                canvas.TextOut(at.X, at.Y, text);
                canvas.SetFontStyle(saved);
            } else {
                if (text.size() > 1 && text.ends_with(L"\r\n")) text.remove_suffix(2);
                canvas.TextOut(at.X, at.Y, text);
            }
        }
        canvas.SetFontColor(EditColor());
    }
}

void TColorMemoCore::DrawKeys(bool OneLine) {
    if (!FWin4OrLater || !EditCanDraw()) return;
    if (FColorRules.Count() == 0 && !FHotSpot.Active()) return;

    TKeyCanvas& canvas = KeyCanvas();
    const int charHeight = canvas.CharHeight();  // still the previous pass's font
    const int selStart = EditSelStart();
    const int selLength = EditSelLength();
    EditBeginPass();
    EditHideCaret();
    TPassScope scope(*this);
    canvas.TakeMemoFont();
    canvas.SetFontColor(EditColor());
    canvas.SetBrushColor(EditColor());
    FColorRules.PrepareAll();

    const TSpan span = ChooseSpan(OneLine, charHeight);
    if (span.Length >= FTextBufSize - 2) {
        FTextBufSize = span.Length + kTextBufSlack;
        FTextBuf.assign(FTextBufSize, L'\0');
    }
    EditGetTextRange(span.Start, span.Length, FTextBuf.data());
    FTextBuf[span.Length] = L'\0';

    GatherKeys(span, selStart, selLength);
    ResolveKeys(FKeyList, span.Start, span.Start + span.Length, FColorMap);
    FColorMapSize = static_cast<int>(FColorMap.size());
    DrawRuns(span);
}
