#include "platform/win/memo.h"

#include <vector>

#include "platform/line_breaks.h"
#include "platform/win/staged_text.h"
#include "platform/win/win_handles.h"

namespace {

constexpr UINT_PTR kFillTimer = 0x564D;  // the fill's next piece

// Marks the control's changes while it lasts as the program's own.
class TAppending {
  public:
    explicit TAppending(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TAppending() { FFlag = false; }
    TAppending(const TAppending&) = delete;
    TAppending& operator=(const TAppending&) = delete;

  private:
    bool& FFlag;
};

// To the memo's window: made first when it has none, except for const readers.
LRESULT Send(TMemo& Memo, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
    return SendMessageW(Memo.HandleNeeded(), Msg, W, L);
}

LRESULT Send(const TMemo& Memo, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
    return SendMessageW(Memo.Handle(), Msg, W, L);
}

}  // namespace

int TMemoStrings::Count() const {
    int count = static_cast<int>(Send(FMemo, EM_GETLINECOUNT));
    const int lastStart = static_cast<int>(Send(FMemo, EM_LINEINDEX, count - 1));
    if (count > 0 && Send(FMemo, EM_LINELENGTH, lastStart) == 0) --count;
    return count;
}

std::wstring TMemoStrings::Get(int Index) const {
    const int start = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index));
    if (Index < 0 || start < 0) IndexError(Index);
    const int length = static_cast<int>(Send(FMemo, EM_LINELENGTH, start));
    if (length == 0) return {};
    // EM_GETLINE's buffer size is a 16-bit word; longer lines come from the whole text.
    if (length > 0xFFFF) return FMemo.Text().substr(start, length);
    std::wstring line(std::max(length, 1), L'\0');
    line[0] = static_cast<wchar_t>(length);
    const int copied =
        static_cast<int>(Send(FMemo, EM_GETLINE, Index, reinterpret_cast<LPARAM>(line.data())));
    line.resize(copied);
    return line;
}

void TMemoStrings::Put(int Index, const std::wstring& S) {
    const int start = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index));
    if (Index < 0 || start < 0) IndexError(Index);
    const int length = static_cast<int>(Send(FMemo, EM_LINELENGTH, start));
    Send(FMemo, EM_SETSEL, start, start + length);
    Send(FMemo, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(WithCrLfBreaks(S).c_str()));
}

// As the class library does: a line goes in front of line Index with its own break, or
// after the last line with a break in front of it when that line is not ended.
void TMemoStrings::Insert(int Index, const std::wstring& S) {
    if (Index < 0) return;
    int at = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index));
    std::wstring line;
    if (at >= 0) {
        line = S + L"\r\n";
    } else {
        at = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index - 1));
        if (at < 0) return;
        const int length = static_cast<int>(Send(FMemo, EM_LINELENGTH, at));
        if (length == 0) return;
        at += length;
        line = L"\r\n" + S;
    }
    Send(FMemo, EM_SETSEL, at, at);
    Send(FMemo, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(WithCrLfBreaks(line).c_str()));
}

void TMemoStrings::Delete(int Index) {
    const int start = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index));
    if (Index < 0 || start < 0) IndexError(Index);
    int end = static_cast<int>(Send(FMemo, EM_LINEINDEX, Index + 1));
    if (end < 0) end = start + static_cast<int>(Send(FMemo, EM_LINELENGTH, start));
    Send(FMemo, EM_SETSEL, start, end);
    Send(FMemo, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L""));
}

void TMemoStrings::Clear() {
    FMemo.Clear();
}

std::wstring TMemoStrings::Text() const {
    return FMemo.Text();
}

void TMemoStrings::SetText(const std::wstring& Value) {
    FMemo.SetText(Value);
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), FLines(std::make_unique<TMemoStrings>(*this)) {
    FWidth = 185;
    FHeight = 89;
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.WindowClass = L"EDIT";
    Params.Style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    Params.Style &= ~WS_CLIPCHILDREN;
    if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The control's typing limit (30,000 characters under Wine) would refuse every edit
// of a longer text; lift it at once.
void TMemo::HandleCreated() {
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

// The control decides at creation whether it wraps (only without a horizontal scroll
// bar), so new scroll bars need a new window.
void TMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    RecreateWnd();
}

void TMemo::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TMemo::RecreateWnd() {
    if (!HandleAllocated()) return;
    FinishFilling();
    const std::wstring text = Text();
    const bool modified = Modified();
    TWinControl::RecreateWnd();
    Send(*this, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SetModified(modified);
}

std::wstring TMemo::Text() const {
    const int length = GetTextLen();
    std::wstring text(length + 1, L'\0');
    const int copied = static_cast<int>(
        Send(*this, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

// A multi-line control does not report a text set by the program, so Change runs here.
// A document's text comes with CR LF breaks already and goes in without a copy.
void TMemo::SetText(const std::wstring& Value) {
    StopFilling();
    if (HasCrLfBreaksOnly(Value)) {
        Send(*this, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    } else {
        Send(*this, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WithCrLfBreaks(Value).c_str()));
    }
    Change();
}

int TMemo::GetTextLen() const {
    return static_cast<int>(Send(*this, WM_GETTEXTLENGTH));
}

int TMemo::SelStart() const {
    DWORD start = 0, end = 0;
    Send(*this, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TMemo::SetSelStart(int Value) {
    Send(*this, EM_SETSEL, Value, Value);
}

int TMemo::SelLength() const {
    DWORD start = 0, end = 0;
    Send(*this, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TMemo::SetSelLength(int Value) {
    const int start = SelStart();
    Send(*this, EM_SETSEL, start, start + Value);
}

void TMemo::SetSelText(const std::wstring& Value) {
    Send(*this, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WithCrLfBreaks(Value).c_str()));
}

bool TMemo::Modified() const {
    return Send(*this, EM_GETMODIFY) != 0;
}

void TMemo::SetModified(bool Value) {
    Send(*this, EM_SETMODIFY, Value ? TRUE : FALSE);
}

bool TMemo::CanUndo() const {
    return Send(*this, EM_CANUNDO) != 0;
}

void TMemo::Undo() {
    if (!Filling()) Send(*this, EM_UNDO);
}

void TMemo::Clear() {
    SetText(L"");
}

// The pieces of a fill change nothing the user has seen or made.
bool TMemo::CommandNotify(WORD Code) {
    if (Code != EN_CHANGE) return false;
    if (!FAppending) Change();
    return true;
}

void TMemo::SetTextInStages(std::wstring Value) {
    if (Value.size() < TStagedText::kStagedLength) {
        SetText(Value);
        return;
    }
    StopFilling();
    FFillRefused = false;
    if (!HasCrLfBreaksOnly(Value)) Value = WithCrLfBreaks(Value);
    HWND edit = HandleNeeded();
    FFill = std::make_unique<TStagedText>(std::move(Value));
    FFill->SetFirstPart(edit);
    const int percent = FFill->Percent();
    SetTimer(edit, kFillTimer, USER_TIMER_MINIMUM, nullptr);
    Change();
    if (Filling() && OnFillProgress) OnFillProgress(this, percent);
}

void TMemo::FillNextPiece() {
    if (!FFill) return;
    {
        const TAppending appending(FAppending);
        FFill->AppendPiece(Handle());
    }
    if (FFill->Refused()) {
        FFillRefused = true;
        StopFilling();
        return;
    }
    if (!FFill->Done()) {
        if (OnFillProgress) OnFillProgress(this, FFill->Percent());
        return;
    }
    if (OnFillProgress) OnFillProgress(this, 100);
    StopFilling();
}

void TMemo::FinishFilling() {
    if (!FFill) return;
    {
        const TAppending appending(FAppending);
        FFill->AppendRest(Handle());
    }
    FillNextPiece();
}

void TMemo::StopFilling() {
    if (!FFill) return;
    if (HandleAllocated()) KillTimer(Handle(), kFillTimer);
    FFill.reset();
    if (OnFillEnded) OnFillEnded(this);
}

// Copying (Ctrl+C, Ctrl+Insert) and moving about stay.
bool TMemo::RefusedWhileFilling(UINT Msg, WPARAM W) {
    if (!FFill) return false;
    switch (Msg) {
        case WM_CHAR:
            return W != 0x03;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
            return true;
        case WM_KEYDOWN:
            return W == VK_DELETE || (W == VK_INSERT && GetKeyState(VK_SHIFT) < 0);
        default:
            return false;
    }
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

// Pasted text gets CR LF line breaks like all other text in the control.
bool TMemo::PasteText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(Handle())) return false;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    SetSelText(text);
    return true;
}

void TMemo::SelectAll() {
    Send(*this, EM_SETSEL, 0, -1);
}

// Ctrl+A, which Wine's control does not know, selects the whole text as in every editor;
// the control character it types is dropped. The keyboard's state is asked only for those
// two messages: each asking is a trip to the Wine server, and every message passes here.
bool TMemo::SelectAllKey(UINT Msg, WPARAM W) {
    const bool character = Msg == WM_CHAR && W == 0x01;
    if (!character && (Msg != WM_KEYDOWN || W != 'A')) return false;
    const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (character) return ctrlOnly;
    if (!ctrlOnly || GetKeyState(VK_SHIFT) < 0) return false;
    SelectAll();
    return false;
}

// Wine's control leaves the caret's row as it was on the screen after some changes made
// there while the view is scrolled sideways: a character typed at the end of a line when
// the text holds a line wider than 16 bits of pixels, a cut or a paste at a line's end.
// The text is right; only the drawing lags until the next paint. Drawing the caret's row
// again, before and after the change, costs nothing where the control invalidated it itself.
LRESULT TMemo::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    bool changesAtCaret = false;
    switch (Msg) {
        case WM_CHAR:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
        case EM_REPLACESEL:
            changesAtCaret = true;
            break;
        case WM_KEYDOWN:
            changesAtCaret = W == VK_DELETE;
            break;
        default:
            break;
    }
    if (!changesAtCaret || FChangingAtCaret) return HandleMessage(Msg, W, L);
    const int before = CaretRowTop();
    FChangingAtCaret = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FChangingAtCaret};
    const LRESULT result = HandleMessage(Msg, W, L);
    InvalidateRow(before);
    InvalidateRow(CaretRowTop());
    return result;
}

int TMemo::CaretRowTop() const {
    POINT caret{};
    if (!HandleAllocated() || GetFocus() != Handle() || !GetCaretPos(&caret)) return -1;
    return caret.y;
}

void TMemo::InvalidateRow(int Top) {
    if (Top < 0 || !HandleAllocated()) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    if (font != FRowHeightFont || FRowHeight <= 0) {
        const TWindowDC dc(Handle());
        const TSelectObject selected(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.Get(), &metrics);
        FRowHeightFont = font;
        FRowHeight = metrics.tmHeight;
    }
    RECT client{};
    GetClientRect(Handle(), &client);
    RECT row{client.left, Top, client.right, Top + FRowHeight};
    InvalidateRect(Handle(), &row, TRUE);
}

LRESULT TMemo::HandleMessage(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_TIMER && W == kFillTimer) {
        FillNextPiece();
        return 0;
    }
    if (SelectAllKey(Msg, W)) return 0;
    if (RefusedWhileFilling(Msg, W)) {
        MessageBeep(MB_OK);
        return 0;
    }
    if (Msg == WM_PASTE && !(GetWindowLongW(Handle(), GWL_STYLE) & ES_READONLY) && PasteText()) {
        return 0;
    }
    // With nothing to undo, Wine's control would still put the caret where its last undo
    // was and report a change of the text.
    if ((Msg == WM_UNDO || Msg == EM_UNDO) && !CanUndo()) return FALSE;
    // Without WantTabs Tab moves on to the next control instead of typing a tab, and
    // Ctrl+Tab always does, as in a multi-line edit of a dialog.
    const bool tabKey = (Msg == WM_KEYDOWN && W == VK_TAB) || (Msg == WM_CHAR && W == L'\t');
    if (tabKey && (!FWantTabs || GetKeyState(VK_CONTROL) < 0)) {
        if (Msg == WM_KEYDOWN) {
            TWinControl* form = this;
            while (form->Parent())
                form = form->Parent();
            form->SelectNext(this, GetKeyState(VK_SHIFT) >= 0);
        }
        return 0;
    }
    return TWinControl::WndProc(Msg, W, L);
}
