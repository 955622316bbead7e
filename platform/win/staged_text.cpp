#include "platform/win/staged_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kLeastPiece = 64 * 1024;
constexpr std::size_t kMostPiece = 4 * 1024 * 1024;

bool IsLowSurrogate(wchar_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

}  // namespace

TStagedText::TStagedText(std::wstring Text) : FText(std::move(Text)) {}

std::size_t TStagedText::PartEnd(std::size_t From, std::size_t Length) const {
    const std::size_t size = FText.size();
    if (Length >= size - From) return size;
    std::size_t end = From + Length;
    const std::size_t look = std::min(Length, size - end);
    const std::size_t lineFeed = std::wstring_view(FText).substr(end, look).find(L'\n');
    if (lineFeed != std::wstring_view::npos) return end + lineFeed + 1;
    while (end < size &&
           ((FText[end] == L'\n' && FText[end - 1] == L'\r') || IsLowSurrogate(FText[end]))) {
        ++end;
    }
    return end;
}

// The control copies what it is given, so a NUL written over the next character for the
// call spares a copy of the piece.
void TStagedText::Send(HWND Edit, UINT Msg, WPARAM W, std::size_t From, std::size_t End) {
    wchar_t* const text = FText.data();
    const wchar_t after = text[End];
    text[End] = L'\0';
    SendMessageW(Edit, Msg, W, reinterpret_cast<LPARAM>(text + From));
    text[End] = after;
    // The control says nothing when it takes less, nor does EM_REPLACESEL's result.
    if (static_cast<std::size_t>(GetWindowTextLengthW(Edit)) != End) FRefused = true;
}

void TStagedText::SetFirstPart(HWND Edit) {
    const std::size_t end = PartEnd(0, kFirstPart);
    Send(Edit, WM_SETTEXT, 0, 0, end);
    if (!FRefused) FAt = end;
}

void TStagedText::AppendPiece(HWND Edit) {
    if (Done() || FRefused) return;
    const auto started = std::chrono::steady_clock::now();
    DWORD selStart = 0, selEnd = 0;
    SendMessageW(Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    const LRESULT firstLine = SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    SCROLLINFO sideways{sizeof sideways, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(Edit, SB_HORZ, &sideways);
    const LRESULT modified = SendMessageW(Edit, EM_GETMODIFY, 0, 0);

    const LRESULT lastLine = SendMessageW(Edit, EM_LINEFROMCHAR, FAt, 0);

    // Appending moves the caret, and the view with it, to the end; both come back.
    SendMessageW(Edit, WM_SETREDRAW, FALSE, 0);
    const std::size_t end = PartEnd(FAt, FPieceLength);
    SendMessageW(Edit, EM_SETSEL, FAt, FAt);
    Send(Edit, EM_REPLACESEL, FALSE, FAt, end);
    if (!FRefused) FAt = end;
    SendMessageW(Edit, EM_SETSEL, selStart, selEnd);
    const LRESULT nowFirst = SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (nowFirst != firstLine) SendMessageW(Edit, EM_LINESCROLL, 0, firstLine - nowFirst);
    SCROLLINFO nowSideways{sizeof nowSideways, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(Edit, SB_HORZ, &nowSideways);
    if (nowSideways.nPos != sideways.nPos && sideways.nPos <= 0x7FFF) {
        SendMessageW(Edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, sideways.nPos), 0);
    }
    SendMessageW(Edit, EM_SETMODIFY, modified, 0);
    SendMessageW(Edit, WM_SETREDRAW, TRUE, 0);
    ShowAfterPiece(Edit, firstLine, lastLine);

    if (Done()) return;
    const double took = std::max(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1e-3);
    const double scale =
        std::clamp(std::chrono::duration<double>(kPieceTime).count() / took, 0.5, 2.0);
    FPieceLength = std::clamp(static_cast<std::size_t>(static_cast<double>(FPieceLength) * scale),
                              kLeastPiece, kMostPiece);
}

// The scroll bars were set while the control did not draw; the text shows anew only when
// the view reached the end the piece went after (a line is taller than kLeastLineHeight).
void TStagedText::ShowAfterPiece(HWND Edit, LRESULT FirstLine, LRESULT LastLine) {
    for (const int bar : {SB_VERT, SB_HORZ}) {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        if (GetScrollInfo(Edit, bar, &info)) SetScrollInfo(Edit, bar, &info, TRUE);
    }
    RECT client{};
    GetClientRect(Edit, &client);
    constexpr int kLeastLineHeight = 6;
    if ((LastLine - FirstLine) * kLeastLineHeight <= client.bottom) {
        InvalidateRect(Edit, nullptr, FALSE);
    }
}

void TStagedText::AppendRest(HWND Edit) {
    FPieceLength = FText.size();
    AppendPiece(Edit);
}

int TStagedText::Percent() const {
    if (FText.empty()) return 100;
    return static_cast<int>(static_cast<double>(FAt) * 100.0 / static_cast<double>(FText.size()));
}
