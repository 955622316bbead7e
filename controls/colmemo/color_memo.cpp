/*
 * Lets the edit control paint, scroll or change first, then draws the rules' keys over the result.
 * WM_PAINT goes through PaintHandler, which finds or makes a DC for PaintWindow; scrolling and
 * Change start the redraw without one. The Edit methods answer questions about text, lines and
 * state from the window or the memo's properties.
 */
#include "controls/colmemo/color_memo.h"

namespace {

// The memo colours only on Windows 4 (95, NT 4) or later.
bool OsIsWin4OrLater() {
    OSVERSIONINFOW info{};
    // GetVersionExW fails unless the size is filled in first, and a failure counts as an older
    // system.
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool ok = GetVersionExW(&info) != FALSE;
#pragma GCC diagnostic pop
    return ok && info.dwMajorVersion >= 4;
}

}  // namespace

TColorMemo::TColorMemo(TComponent* AOwner)
    : TMemo(AOwner), TColorMemoCore(static_cast<TMemo&>(*this)), FCanvas([this] {
          return HandleAllocated() ? Handle() : nullptr;
      }) {
    FWin4OrLater = OsIsWin4OrLater();
    if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
}

TColorMemo::~TColorMemo() = default;

LRESULT TColorMemo::Send(UINT Msg, WPARAM W, LPARAM L) const {
    return SendMessageW(Window(), Msg, W, L);
}

void TColorMemo::Change() {
    TMemo::Change();
    RedrawAfterChange();
}

void TColorMemo::PaintWindow(HDC DC) {
    // Given a DC in WPARAM, the edit control paints its text there. This comes first, or the text
    // would cover the keys.
    DefaultHandler(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    FCanvas.SetHandle(DC);
    try {
        DrawKeys(false);
    } catch (...) {
        // The DC is borrowed for this one paint, so the canvas must let go of it also when
        // DrawKeys throws.
        FCanvas.SetHandle(nullptr);
        throw;
    }
    FCanvas.SetHandle(nullptr);
}

// Every paint goes through PaintWindow, also when a DC comes with the message.
void TColorMemo::PaintHandler(WPARAM W) {
    if (W) {
        PaintWindow(reinterpret_cast<HDC>(W));
        return;
    }
    // BeginPaint needs its EndPaint even after an exception; a DC that came in WPARAM belongs to
    // the sender and gets neither.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    try {
        PaintWindow(dc);
    } catch (...) {
        EndPaint(Handle(), &ps);
        throw;
    }
    EndPaint(Handle(), &ps);
}

LRESULT TColorMemo::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_PAINT:
            PaintHandler(W);
            return 0;
        case WM_HSCROLL: {
            // The memo scrolls first, so that OnHScroll and DrawKeys see the new position.
            const LRESULT result = TMemo::WndProc(Msg, W, L);
            if (OnHScroll) OnHScroll(this);
            DrawKeys(false);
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

int TColorMemo::EditTextLength() const { return GetTextLen(); }

void TColorMemo::EditGetText(wchar_t* Buffer, int Room) const {
    Send(WM_GETTEXT, Room, reinterpret_cast<LPARAM>(Buffer));
}

int TColorMemo::EditLineIndex(int Line) const {
    return static_cast<int>(Send(EM_LINEINDEX, Line));
}

int TColorMemo::EditLineLength(int Index) const {
    // EM_LINELENGTH takes the index of a character in the line, not the line's number.
    return static_cast<int>(Send(EM_LINELENGTH, Index));
}

int TColorMemo::EditLineFromChar(int Index) const {
    return static_cast<int>(Send(EM_LINEFROMCHAR, Index));
}

std::uint32_t TColorMemo::EditPosFromChar(int Index) const {
    // The low word is x and the high word y, both signed: a character scrolled out above the
    // window has a negative y.
    return static_cast<std::uint32_t>(Send(EM_POSFROMCHAR, Index));
}

std::uint32_t TColorMemo::EditCharFromPos(int X, int Y) const {
    return static_cast<std::uint32_t>(Send(EM_CHARFROMPOS, 0, MAKELPARAM(X, Y)));
}

int TColorMemo::EditFirstVisibleLine() const {
    return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE));
}

int TColorMemo::EditLineCount() const { return Lines().Count(); }

std::wstring TColorMemo::EditLineText(int Line) const { return Lines().Get(Line); }

int TColorMemo::EditSelStart() const { return SelStart(); }

int TColorMemo::EditSelLength() const { return SelLength(); }

TRect TColorMemo::EditClientRect() const {
    RECT r{};
    GetClientRect(Window(), &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}

// The system counts hides, so each call needs its own EditShowCaret before the caret is seen
// again.
void TColorMemo::EditHideCaret() { HideCaret(Handle()); }

void TColorMemo::EditShowCaret() { ShowCaret(Handle()); }

bool TColorMemo::EditCanDraw() const { return Enabled() && Visible() && Parent() != nullptr; }

bool TColorMemo::EditIsLoading() const { return InState(csLoading | csReading | csDesigning); }

bool TColorMemo::EditWantTabs() const { return WantTabs(); }

TColor TColorMemo::EditFontColor() const { return Font().Color(); }

TColor TColorMemo::EditColor() const { return Color(); }
