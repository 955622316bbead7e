// The drawing pass: after the edit control has painted its text, the keys of the
// visible lines are gathered, resolved into runs and drawn over it in their colours.
// Only the span of lines being drawn is scanned; what is copied and mapped besides it
// reaches no further than the lines in view.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "controls/colmemo/char_search.h"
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
    const TColor color = EditColor();
    char_search::VisitEach(Span, 0, SpanLength, std::array{L'\t'}, [&](int At) {
        TKeyDescr& tab = List.TakeSlot(Index);
        tab = TKeyDescr{SpanStart + At, SpanStart + At, color, kTab, 0};
        WidenKeyRange(tab);
        ++Index;
        return At + 1;
    });
    return Index;
}

int TColorMemoCore::LinesLookedBack() const {
    if (FColorRules.Count() == 0) return 0;
    const std::int64_t above = std::int64_t{FColorRules.Items(0)->KeyMaxHeight()} - 1;
    return static_cast<int>(std::clamp<std::int64_t>(above, 0, INT_MAX));
}

// The first line to scan: the lines looked back over above the first drawn line, never
// below it and never above line 0, whatever the height says.
int TColorMemoCore::ScanLineFor(int FirstLine) const {
    if (FirstLine <= 0) return 0;
    return FirstLine - std::min(LinesLookedBack(), FirstLine);
}

// From the first line to scan to the end of the last fully visible line drawn; a line cut
// by the bottom is left out.
TColorMemoCore::TSpan TColorMemoCore::ChooseSpan(bool OneLine, int CharHeight) const {
    int firstLine;
    int lineCount;
    if (OneLine) {
        firstLine = std::max(GetCaretLine(), 0);
        lineCount = 1;
    } else {
        firstLine = std::max(GetFirstVisibleLine(), 0);
        lineCount = EditLineCount() - firstLine;
    }
    TSpan span;
    span.CharHeight = CharHeight;
    const int spanStart = EditLineIndex(ScanLineFor(firstLine));
    if (spanStart < 0) return span;

    int endPos = spanStart;
    if (lineCount <= 0) {
        endPos = spanStart + EditLineLength(spanStart);
    } else {
        const std::int64_t bottom = EditClientRect().Bottom;
        int lastStart = -1;
        bool cut = false;
        for (int line = firstLine; line < firstLine + lineCount && !cut; ++line) {
            const int start = EditLineIndex(line);
            if (start < 0) break;
            const int y = EditPosFromChar(start).Y;
            cut = y < 0 || std::int64_t{y} + CharHeight >= bottom;
            if (cut) endPos = start;
            lastStart = start;
        }
        if (!cut && lastStart >= 0) endPos = lastStart + EditLineLength(lastStart);
    }
    span.Start = spanStart;
    span.Length = endPos > spanStart ? endPos - spanStart : 0;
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

// Keys beyond the span come only from an OnDraw handler, the caret's line and the
// selection. They are drawn where the control shows them: from the first visible line
// down to the first line that starts below the client area. The window reaches one
// character into the text around that, so that a run going on past it still crosses a
// line break and is drawn as such.
TColorMemoCore::TDrawWindow TColorMemoCore::ChooseDrawWindow(const TSpan& Span) const {
    TDrawWindow window{Span.Start, Span.End()};
    if (FKeyRangeBeg >= Span.Start && FKeyRangeEnd <= Span.End()) return window;
    const int firstVisible = std::max(GetFirstVisibleLine(), 0);
    const int visibleBeg = EditLineIndex(firstVisible);
    if (visibleBeg < 0) return window;
    const int textLength = TextLength();
    const int bottom = EditClientRect().Bottom;
    int visibleEnd = textLength;
    for (int line = firstVisible + 1;; ++line) {
        const int start = EditLineIndex(line);
        if (start < 0 || start >= textLength) break;
        if (EditPosFromChar(start).Y >= bottom) {
            visibleEnd = start;
            break;
        }
    }
    window.Beg = std::max(std::min(Span.Start, visibleBeg) - 1, 0);
    window.End = std::max(Span.End(), visibleEnd);
    window.TextLength = textLength;
    return window;
}

int TColorMemoCore::TextLength() const {
    // The empty line after a final line break, which the lines do not count, starts there.
    const int emptyLast = EditLineIndex(EditLineCount());
    return emptyLast >= 0 ? emptyLast : EditTextEnd();
}

// Runs drawn outside the span need their text as well: it is copied around the span's,
// whose #0 stays where it is, and a #0 stands for the end of the text.
void TColorMemoCore::CopyRunText(const TSpan& Span, const TDrawWindow& Window) {
    int beg = Span.Start;
    int end = Span.End();
    for (int k = 0; k < FKeyList.Count() && FKeyList[k].KeyBeg != KeyEmpty; ++k) {
        const TKeyDescr& run = FKeyList[k];
        if (run.KeyZOrder >= kSelection) continue;
        beg = std::min(beg, run.KeyBeg);
        end = std::max(end, run.KeyEnd);
    }
    if (beg == Span.Start && end == Span.End()) return;

    const int used = end - beg + 1;
    if (used >= static_cast<int>(FTextBuf.size()) - 2) FTextBuf.resize(used + kTextBufSlack);
    wchar_t* buf = FTextBuf.data();
    const int front = Span.Start - beg;
    if (front > 0) {
        std::memmove(buf + front, buf, sizeof(wchar_t) * FTextBufUsed);
        EditGetTextRange(beg, front, buf);
    }
    const int after = Span.End() + 1;
    const int last = std::min(end, Window.TextLength - 1);
    if (last >= after) EditGetTextRange(after, last - after + 1, buf + (after - beg));
    if (end >= Window.TextLength) buf[Window.TextLength - beg] = L'\0';
    FTextBufBeg = beg;
    FTextBufUsed = used;
}

std::wstring_view TColorMemoCore::RunText(int Beg, int End) const {
    const std::int64_t from = std::int64_t{Beg} - FTextBufBeg;
    if (End < Beg || from < 0 || from >= FTextBufUsed) return {};
    const std::int64_t to =
        std::min<std::int64_t>(std::int64_t{End} - FTextBufBeg + 1, FTextBufUsed);
    // Runs are a few characters long: a plain loop, not a library call per run.
    const wchar_t* const first = FTextBuf.data() + from;
    const wchar_t* const last = std::find(first, FTextBuf.data() + to, L'\0');
    return std::wstring_view(first, static_cast<std::size_t>(last - first));
}

// The control shows no character of a line break: a run on one line that reaches into
// the break after it, or consists of the break's LF, is drawn without them. Where the text
// buffer does not tell (it holds no more than the runs, and the span's #0 stands in for
// the character there), a CR or an LF is a break's when the character after the break is
// not on the run's line. Text is the run's, ending in a CR or an LF.
std::wstring_view TColorMemoCore::WithoutLineBreak(const TKeyDescr& Run, TPoint At,
                                                   std::wstring_view Text) const {
    const std::size_t n = Text.size();
    if (n >= 2 && Text[n - 2] == L'\r' && Text[n - 1] == L'\n') {
        Text.remove_suffix(2);
    } else if (Text[n - 1] == L'\r') {
        const std::wstring_view next = RunText(Run.KeyEnd + 1, Run.KeyEnd + 1);
        if (next == L"\n" || (next.empty() && EditPosFromChar(Run.KeyEnd + 2).Y != At.Y))
            Text.remove_suffix(1);
    } else if (n == 1 && EditPosFromChar(Run.KeyBeg + 1).Y != At.Y) {
        Text = {};
    }
    return Text;
}

// A run across line breaks is drawn line by line as plain text: the rest of its first
// line, every whole line before the run's last line, then that line up to the run's end.
// No piece holds a line break.
void TColorMemoCore::DrawLinePieces(const TKeyDescr& Run, TPoint At, int EndY) {
    int line = EditLineFromChar(Run.KeyBeg);
    int lineStart = EditLineIndex(line);
    DrawPiece(At, Run.KeyBeg, lineStart + EditLineLength(lineStart) - 1);
    for (;;) {
        ++line;
        lineStart = EditLineIndex(line);
        if (lineStart < 0) return;
        const TPoint start = EditPosFromChar(lineStart);
        const int lineLast = lineStart + EditLineLength(lineStart) - 1;
        if (start.Y >= EndY) {
            DrawPiece(start, lineStart, std::min(Run.KeyEnd, lineLast));
            return;
        }
        DrawPiece(start, lineStart, lineLast);
    }
}

// A run that starts at a line break leaves its first line nothing to draw, as does an
// empty line it crosses.
void TColorMemoCore::DrawPiece(TPoint At, int Beg, int End) {
    if (End < Beg) return;
    if (EditDrawsInPlace(Beg, End)) KeyCanvas().TextOut(At.X, At.Y, RunText(Beg, End));
}

void TColorMemoCore::DrawRuns(const TSpan& Span) {
    TKeyCanvas& canvas = KeyCanvas();
    for (int k = 0; k < FKeyList.Count() && FKeyList[k].KeyBeg != KeyEmpty; ++k) {
        const TKeyDescr run = FKeyList[k];
        if (run.KeyBeg < 0) continue;
        const TPoint at = EditPosFromChar(run.KeyBeg);
        canvas.SetFontColor(run.KeyColor);
        if (run.KeyEnd != KeyEmpty && run.KeyZOrder < kSelection) {
            // A run reaching the end of the text has no position there; it may begin on
            // an earlier line, and its pieces go down to the last one.
            int endY = at.Y;
            if (run.KeyEnd != run.KeyBeg) {
                const TPoint end = EditPosFromChar(run.KeyEnd);
                endY = end.X == -1 && end.Y == -1 ? INT_MAX : end.Y;
            }
            std::wstring_view text = RunText(run.KeyBeg, run.KeyEnd);
            if (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
                text = WithoutLineBreak(run, at, text);
            if (endY > at.Y) {
                DrawLinePieces(run, at, endY);
            } else if (!EditDrawsInPlace(run.KeyBeg, run.KeyEnd)) {
                // The control does not show these characters where the key would go.
            } else if (run.KeyEvent != 0 && OnDrawKey) {
                FRunText.assign(text);
                const TRect rect{at.X, at.Y, at.X + canvas.TextWidth(text), at.Y + Span.CharHeight};
                OnDrawKey(canvas.Canvas(), FRunText, rect, EditFontColor());
                if (FPasses.PassStale()) return;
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
                canvas.TextOut(at.X, at.Y, text);
            }
        }
    }
    // Each run sets its own colour first; the memo's comes back once, after the last.
    canvas.SetFontColor(EditColor());
}

// A pass asked for while one runs (by an OnDraw or OnDrawKey handler, or by a change of
// the text they make) waits for it and then runs once: the scheduler decides.
void TColorMemoCore::DrawKeys(bool OneLine) {
    FPasses.Request(OneLine ? TPassExtent::CaretLine : TPassExtent::WholeView,
                    [this](TPassExtent Extent) { DrawPass(Extent == TPassExtent::CaretLine); });
}

void TColorMemoCore::DrawPass(bool OneLine) {
    if (!EditCanDraw()) return;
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
    if (span.Length >= static_cast<int>(FTextBuf.size()) - 2)
        FTextBuf.assign(span.Length + kTextBufSlack, L'\0');
    EditGetTextRange(span.Start, span.Length, FTextBuf.data());
    FTextBuf[span.Length] = L'\0';
    FTextBufBeg = span.Start;
    FTextBufUsed = span.Length + 1;

    GatherKeys(span, selStart, selLength);
    // A handler changed the text: these keys belong to the old one.
    if (FPasses.PassStale()) return;
    const TDrawWindow window = ChooseDrawWindow(span);
    ResolveKeys(FKeyList, window.Beg, window.End, FColorMap);
    CopyRunText(span, window);
    DrawRuns(span);
}
