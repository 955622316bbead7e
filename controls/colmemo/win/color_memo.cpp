#include "controls/colmemo/win/color_memo.h"

#include <algorithm>

#include "controls/colmemo/hot_spot_text.h"
#include "controls/colmemo/win/edit_text.h"
#include "platform/win/screen.h"

namespace {

constexpr int kHandCursor = 1;  // application cursor 1: the hand over hot-spot text

class TEndPaint {
  public:
    TEndPaint(HWND Window, const PAINTSTRUCT& Paint) : FWindow(Window), FPaint(Paint) {}
    ~TEndPaint() { EndPaint(FWindow, &FPaint); }
    TEndPaint(const TEndPaint&) = delete;
    TEndPaint& operator=(const TEndPaint&) = delete;

  private:
    HWND FWindow;
    const PAINTSTRUCT& FPaint;
};

// Clips a DC to a rectangle and lifts the clip again.
class TClipToRect {
  public:
    TClipToRect(HDC DC, const RECT& Rect) : FDC(DC), FRegion(CreateRectRgnIndirect(&Rect)) {
        SelectClipRgn(FDC, FRegion.Get());
    }
    ~TClipToRect() { SelectClipRgn(FDC, nullptr); }
    TClipToRect(const TClipToRect&) = delete;
    TClipToRect& operator=(const TClipToRect&) = delete;

  private:
    HDC FDC;
    TRegionHandle FRegion;
};

}  // namespace

// The memo's canvas draws on a paint DC while this lives.
class TColorMemo::TPaintBinding {
  public:
    TPaintBinding(TColorMemo& Memo, HDC DC) : FMemo(Memo) {
        FMemo.FCanvas.SetHandle(DC);
        FMemo.FPasses.BeginPaint();
    }
    ~TPaintBinding() {
        FMemo.FPasses.EndPaint();
        FMemo.FCanvas.SetHandle(nullptr);
    }
    TPaintBinding(const TPaintBinding&) = delete;
    TPaintBinding& operator=(const TPaintBinding&) = delete;

  private:
    TColorMemo& FMemo;
};

void TColorMemo::TSavedClip::Save(HDC DC) {
    Restore();
    FDC = DC;
    if (!FDC) return;
    FRegion = TRegionHandle(CreateRectRgn(0, 0, 0, 0));
    FHadClip = FRegion.Get() && GetClipRgn(FDC, FRegion.Get()) == 1;
}

void TColorMemo::TSavedClip::Restore() {
    if (FDC) SelectClipRgn(FDC, FHadClip ? FRegion.Get() : nullptr);
    FDC = nullptr;
    FHadClip = false;
}

void TMemoKeyCanvas::TextOut(int X, int Y, std::wstring_view Text) {
    const std::wstring_view part = FMemo.FLayout.VisiblePart(X, Y, Text);
    if (!part.empty()) FCanvas.TextOut(X, Y, part);
}

int TMemoKeyCanvas::CharHeight() {
    return FCanvas.TextMetrics().tmHeight;
}

void TMemoKeyCanvas::TakeMemoFont() {
    FCanvas.Font().Assign(FMemo.Font());
}

TColorMemo::TColorMemo(TComponent* AOwner)
    : TMemo(AOwner), FCanvas([this] { return HandleAllocated() ? Handle() : nullptr; }) {
    if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
}

TColorMemo::~TColorMemo() = default;

LRESULT TColorMemo::Send(UINT Msg, WPARAM W, LPARAM L) const {
    return SendMessageW(Handle(), Msg, W, L);
}

void TColorMemo::Change() {
    TMemo::Change();
    RedrawAfterChange();
}

void TColorMemo::ScrollCaret() {
    Send(EM_SCROLLCARET);
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    FLayout.Begin(Handle(), 0, TextAccess());
    const std::optional<TPoint> from = FLayout.PosFromChar(static_cast<int>(start));
    const std::optional<TPoint> to = FLayout.PosFromChar(static_cast<int>(end));
    const auto line = FLayout.LineHolding(static_cast<int>(end));
    const bool unshaped = line && line->Unshaped;
    const RECT format = FLayout.FormatRect();
    // The control scrolls by average character widths.
    const int step = FLayout.AveCharWidth();
    FLayout.End();
    if (!from || !to || from->X < 0 || to->X < 0) return;
    const int width = format.right - format.left;
    if (from->X >= format.left && to->X <= format.right) return;
    if (step <= 0) return;
    // The selection's start a third of the way into the view.
    const int shift = from->X - (format.left + width / 3);
    // On a line it shapes the control places its caret itself, by its own scroll.
    if (!unshaped) {
        Send(EM_LINESCROLL, static_cast<WPARAM>(shift / step), 0);
        return;
    }
    // Past the control's reach (a long line of wide characters) the view goes on by itself.
    const int target = std::max(0, FViewPast.Offset(Handle()) + shift / step * step);
    FViewPast.ScrollTo(Handle(), target, step,
                       [this](UINT Msg, WPARAM W, LPARAM L) { return Send(Msg, W, L); });
    if (FViewPast.Past()) InvalidateRect(Handle(), nullptr, FALSE);
}

TTextAccess TColorMemo::TextAccess() const {
    return ControlBusy() ? TTextAccess::Copy : TTextAccess::Buffer;
}

void TColorMemo::PaintWindow(HDC DC) {
    DefaultHandler(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    TPaintBinding binding(*this, DC);
    DrawKeys(false);
}

// The control and the keys paint into a buffer; the screen gets one copy of it. A paint
// asked for while a pass draws (by its OnDraw handler) is the control's alone: the keys
// follow when the pass is over, or when the paint the pass draws into is.
void TColorMemo::PaintHandler(WPARAM W) {
    if (FPasses.InPass()) {
        DefaultHandler(WM_PAINT, W, 0);
        FPasses.ControlPainted();
        return;
    }
    if (W) {
        PaintWindow(reinterpret_cast<HDC>(W));
    } else {
        HWND window = Handle();
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        TEndPaint endPaint(window, ps);
        RECT client;
        GetClientRect(window, &client);
        HDC buffer = FPaintBuffer.Prepare(dc, client.right, client.bottom);
        if (!buffer) {
            PaintWindow(dc);
        } else {
            TClipToRect clip(buffer, ps.rcPaint);
            PaintWindow(buffer);
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top,
                   SRCCOPY);
        }
    }
    // Drawn straight on the window, over what the control painted during the paint's pass.
    if (FPasses.TakeOwedPass()) DrawKeys(false);
}

void TColorMemo::DrawKeys(bool OneLine) {
    if (OneLine && CaretLinesWaitForPaint()) return;
    TColorMemoCore::DrawKeys(OneLine);
}

// On a line the control cannot shape, the caret and the view are set right after each
// message that may move the caret.
LRESULT TColorMemo::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (FUnshapedCaret.Working()) return HandleMessage(Msg, W, L);
    const bool pastReach = FViewPast.Past();
    const bool watched =
        HandleAllocated() && !ControlBusy() && FUnshapedCaret.Before(Handle(), Msg, W, L);
    LRESULT result = 0;
    try {
        result = HandleMessage(Msg, W, L);
    } catch (...) {
        if (watched) FUnshapedCaret.Abandon();
        throw;
    }
    if (watched) {
        if (HandleAllocated()) {
            FUnshapedCaret.After(TextAccess());
        } else {
            FUnshapedCaret.Abandon();
        }
    }
    // The control scrolled on its own from a view past its reach: what it moved on the
    // screen was drawn for another scroll.
    if (pastReach && HandleAllocated() && FViewPast.Extra(Handle()) == 0)
        InvalidateRect(Handle(), nullptr, FALSE);
    if (HandleAllocated()) ControlReturned();
    return result;
}

LRESULT TColorMemo::HandleMessage(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_PAINT:
            PaintHandler(W);
            return 0;
        case WM_HSCROLL: {
            const LRESULT result = TMemo::WndProc(Msg, W, L);
            if (OnHScroll) OnHScroll(this);
            DrawKeys(false);
            return result;
        }
        // The control draws a line it cannot shape only while it has the focus, the memo
        // while it has not, and the control does not repaint when the focus comes or goes.
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT result = TMemo::WndProc(Msg, W, L);
            if (FLayout.MetUnshapedLine()) InvalidateRect(Handle(), nullptr, FALSE);
            return result;
        }
        case WM_VSCROLL: {
            const LRESULT result = TMemo::WndProc(Msg, W, L);
            if (OnVScroll) OnVScroll(this);
            DrawKeys(false);
            return result;
        }
        default:
            return TMemo::WndProc(Msg, W, L);
    }
}

// A navigation key on a selection starts from the selection's end, without it.
void TColorMemo::KeyDown(WORD& Key, TShiftState Shift) {
    if (SelLength() > 0 && Shift == 0 && Key >= VK_PRIOR && Key <= VK_DOWN) {
        const int end = SelStart() + SelLength();
        SetSelLength(0);
        SetSelStart(end);
        DrawKeys(false);
    }
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key != 0) FUnshapedCaret.ControlBegins();
}

void TColorMemo::KeyUp(WORD& Key, TShiftState Shift) {
    if (Key == VK_SHIFT && (Shift & (ssShift | ssCtrl | ssAlt)) == 0) DrawKeys(false);
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TColorMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && Shift == ssLeft) DrawKeys(false);
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TColorMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) DrawKeys(false);
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    if (Cursor() == kHandCursor) HotSpotClick(X, Y);
}

void TColorMemo::MouseMove(TShiftState Shift, int X, int Y) {
    if (FHotSpot.Active()) {
        const int wanted = OverHotSpot(X, Y) ? kHandCursor : (Parent() ? Parent()->Cursor() : 0);
        if (Cursor() != wanted) {
            SetCursor(wanted);
            ShowCursor();
        }
    }
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TColorMemo::ShowCursor() {
    if (HCURSOR cursor = Screen().Cursor(Cursor())) {
        ::SetCursor(cursor);
    } else {
        ::SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    }
}

// A typed character makes the control repaint its line from margin to margin. A pass over
// that line (and the lines above it that its keys may start on) would draw only into that
// repaint, clipped away and drawn again by the paint's own pass. Handlers that see every
// pass, and keys that may reach other lines, keep the pass.
bool TColorMemo::CaretLinesWaitForPaint() const {
    if (FPasses.InPaint() || FPasses.InPass() || OnDraw || OnDrawKey || FRedrawAlways ||
        SelLength() > 0)
        return false;
    const int height = FLayout.LineHeight();
    if (height <= 0 || GetFocus() != Handle()) return false;
    for (int i = 0; i < FColorRules.Count(); ++i) {
        const TColorRule* rule = FColorRules.Items(i);
        if (rule->Enabled() && rule->KeyDrawingType() == dtEventDraw) return false;
    }
    const long long above = LinesLookedBack();
    POINT caret{};
    if (!GetCaretPos(&caret)) return false;
    RECT format{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const long long top = std::max<long long>(format.top, caret.y - above * height);
    if (top >= caret.y + height) return false;
    const TRegionHandle lines(
        CreateRectRgn(format.left, static_cast<int>(top), format.right, caret.y + height));
    const TRegionHandle pending(CreateRectRgn(0, 0, 0, 0));
    if (!lines.Get() || !pending.Get()) return false;
    if (GetUpdateRgn(Handle(), pending.Get(), FALSE) <= NULLREGION) return false;
    return CombineRgn(lines.Get(), lines.Get(), pending.Get(), RGN_DIFF) == NULLREGION;
}

bool TColorMemo::CharUnderPoint(int X, int Y, int& Line, int& Column) const {
    const DWORD reply = static_cast<DWORD>(Send(EM_CHARFROMPOS, 0, MAKELPARAM(X, Y)));
    if (reply == 0xFFFFFFFF) return false;
    // Both halves hold the low 16 bits; the line lies at or below the first visible one.
    const int first = EditFirstVisibleLine();
    int line = first + static_cast<std::uint16_t>(HIWORD(reply) - first);
    const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
    if (line >= lines) line = lines - 1;
    const int start = EditLineIndex(line);
    if (start < 0) return false;
    const int length = EditLineLength(start);
    const int column = static_cast<std::uint16_t>(LOWORD(reply) - start);
    Line = line;
    Column = column > length ? length : column;
    return true;
}

bool TColorMemo::OverHotSpot(int X, int Y) const {
    int line = 0;
    int column = 0;
    if (!CharUnderPoint(X, Y, line, column)) return false;
    const std::wstring text = Lines().Get(line);
    return HotSpotClickText(text, column, FHotSpot.BeginChar(), FHotSpot.EndChar()).has_value();
}

void TColorMemo::HotSpotClick(int X, int Y) {
    int line = 0;
    int column = 0;
    if (!CharUnderPoint(X, Y, line, column)) return;
    const std::wstring text = Lines().Get(line);
    const auto source = HotSpotClickText(text, column, FHotSpot.BeginChar(), FHotSpot.EndChar());
    if (source && OnHotSpotClick) OnHotSpotClick(this, *source);
}

void TColorMemo::EditGetTextRange(int Start, int Length, wchar_t* Buffer) const {
    if (Length <= 0 || Start < 0) return;
    if (FLayout.CopyText(Start, Length, Buffer)) return;
    const TEditText edit(Handle(), TextAccess());
    const std::wstring_view text = edit.Text();
    const std::size_t from = std::min(static_cast<std::size_t>(Start), text.size());
    const std::size_t copied = text.copy(Buffer, static_cast<std::size_t>(Length), from);
    std::fill(Buffer + copied, Buffer + Length, L'\0');
}

int TColorMemo::EditLineIndex(int Line) const {
    if (auto known = FLayout.LineIndex(Line)) return *known;
    return static_cast<int>(Send(EM_LINEINDEX, Line));
}

int TColorMemo::EditLineLength(int Index) const {
    if (auto known = FLayout.LineLength(Index)) return *known;
    return static_cast<int>(Send(EM_LINELENGTH, Index));
}

int TColorMemo::EditLineFromChar(int Index) const {
    if (auto known = FLayout.LineFromChar(Index)) return *known;
    return static_cast<int>(Send(EM_LINEFROMCHAR, Index));
}

TPoint TColorMemo::EditPosFromChar(int Index) const {
    if (auto known = FLayout.PosFromChar(Index)) return *known;
    const auto reply = static_cast<DWORD>(Send(EM_POSFROMCHAR, Index));
    if (reply == 0xFFFFFFFF) return TPoint{-1, -1};
    // A line outside the worked-out ones lies above the visible lines: its number places
    // it in full, where the reply's 16 bits may have wrapped.
    if (FLayout.Measures()) return FLayout.PlaceReply(reply, EditLineFromChar(Index));
    return TPoint{static_cast<short>(LOWORD(reply)), static_cast<short>(HIWORD(reply))};
}

bool TColorMemo::EditDrawsInPlace(int Beg, int End) const {
    return !FLayout.Active() || FLayout.DrawsInPlace(Beg, End);
}

int TColorMemo::EditFirstVisibleLine() const {
    return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE));
}

// A text that is empty or ends with a line break has an empty last line, which the
// lines do not count.
int TColorMemo::EditLineCount() const {
    const int lines = static_cast<int>(Send(EM_GETLINECOUNT));
    return LastLineEmpty() ? lines - 1 : lines;
}

int TColorMemo::EditTextEnd() const {
    const int length = FLayout.Active() ? FLayout.TextLength() : GetTextLen();
    return length > 0 && LastLineEmpty() ? length - 2 : length;
}

bool TColorMemo::LastLineEmpty() const {
    if (auto known = FLayout.LastLineEmpty()) return *known;
    const TEditText edit(Handle(), TextAccess());
    const std::wstring_view text = edit.Text();
    return text.empty() || text.ends_with(L"\r\n");
}

int TColorMemo::EditSelStart() const {
    return SelStart();
}

int TColorMemo::EditSelLength() const {
    return SelLength();
}

TRect TColorMemo::EditClientRect() const {
    RECT r{};
    GetClientRect(Handle(), &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}

void TColorMemo::EditHideCaret() {
    HideCaret(Handle());
}

void TColorMemo::EditShowCaret() {
    ShowCaret(Handle());
}

bool TColorMemo::EditCanDraw() const {
    return Enabled() && Visible() && Parent() != nullptr && !FUnshapedCaret.Unseen();
}

bool TColorMemo::EditIsLoading() const {
    return InState(csLoading | csReading);
}

bool TColorMemo::EditWantTabs() const {
    return WantTabs();
}

TColor TColorMemo::EditFontColor() const {
    return Font().Color();
}

TColor TColorMemo::EditColor() const {
    return Color();
}

// Outside a paint the pass draws straight onto the window, but not where the control is
// about to paint anyway: keys drawn there would sit over stale text until it does.
// Keys are clipped to the formatting rectangle, where the control draws its text: a
// key that begins left of the visible part would leave its slice in the margin.
void TColorMemo::EditBeginPass() {
    HDC dc = FCanvas.Handle();
    FPassClip.Save(dc);
    if (!FPasses.InPaint()) ExcludeUpdateRgn(dc, Handle());
    FLayout.Begin(Handle(), LinesLookedBack(), TextAccess());
    const RECT format = FLayout.FormatRect();
    if (!dc) return;
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    // A paint after a typed character redraws one line: keys elsewhere are left out
    // before they cost a TextOut each.
    RECT clip{};
    if (GetClipBox(dc, &clip) != ERROR) FLayout.LimitDrawArea(clip);
    // Over the control's paint, before the keys: the lines it leaves blank without the
    // focus, and all of them past its reach.
    if (FPasses.InPaint()) {
        const int saved = SaveDC(dc);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
        SetTextColor(dc, ColorToRGB(Font().Color()));
        SetBkMode(dc, TRANSPARENT);
        FLayout.DrawOwnLines(dc, ColorToRGB(Color()));
        RestoreDC(dc, saved);
    }
}

void TColorMemo::EditEndPass() {
    FPassClip.Restore();
    FLayout.End();
    if (!FPasses.InPaint()) FCanvas.FreeHandle();
}
