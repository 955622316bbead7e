#include "controls/colmemo/win/edit_layout.h"

#include <algorithm>

namespace {

// Lines longer than this, or with characters the control may draw with another font,
// are left to the control's own measuring.
constexpr int kMeasuredPrefixLimit = 2000;

bool MeasuresLikeTheControl(wchar_t c) {
    return c == L'\t' || (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
}

}  // namespace

TLockedEditText::TLockedEditText(HWND Edit)
    : FHandle(reinterpret_cast<HLOCAL>(SendMessageW(Edit, EM_GETHANDLE, 0, 0))),
      FText(FHandle ? static_cast<const wchar_t*>(LocalLock(FHandle)) : nullptr),
      FLength(FText ? static_cast<int>(SendMessageW(Edit, WM_GETTEXTLENGTH, 0, 0)) : 0) {}

TLockedEditText::~TLockedEditText() {
    if (FText) LocalUnlock(FHandle);
}

TEditLayout::~TEditLayout() {
    End();
    if (FDC) DeleteDC(FDC);
}

// The control spaces tabs eight average character widths apart, the average taken
// over the letters as the system's dialog units do.
void TEditLayout::MeasureFont(HWND Edit) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Edit, WM_GETFONT, 0, 0));
    if (!FDC) FDC = CreateCompatibleDC(nullptr);
    SelectObject(FDC, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(FDC, &tm);
    FLineHeight = tm.tmHeight;
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE size{};
    GetTextExtentPoint32W(FDC, kLetters, 52, &size);
    FTabWidth = 8 * ((size.cx / 26 + 1) / 2);
}

void TEditLayout::Begin(HWND Edit, int LinesAbove) {
    End();
    FEdit = Edit;
    FHandle = reinterpret_cast<HLOCAL>(SendMessageW(Edit, EM_GETHANDLE, 0, 0));
    if (!FHandle) return;
    FText = static_cast<const wchar_t*>(LocalLock(FHandle));
    if (!FText) return;
    FLength = static_cast<int>(SendMessageW(Edit, WM_GETTEXTLENGTH, 0, 0));
    MeasureFont(Edit);

    const int first = static_cast<int>(SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    const int firstStart = static_cast<int>(SendMessageW(Edit, EM_LINEINDEX, first, 0));
    RECT client{};
    GetClientRect(Edit, &client);
    const int linesBelow = (FLineHeight > 0 ? client.bottom / FLineHeight : 0) + 2;

    // Walk back LinesAbove line starts, then forward over the visible lines. A lone LF
    // would break a line in the control where this count does not: then the control
    // answers everything itself.
    int start = firstStart;
    int above = 0;
    while (above < LinesAbove && start >= 2 && FText[start - 1] == L'\n' &&
           FText[start - 2] == L'\r') {
        int p = start - 2;
        while (p > 0 && !(FText[p - 1] == L'\n' && p >= 2 && FText[p - 2] == L'\r'))
            --p;
        start = p;
        ++above;
    }
    FFirstKnownLine = first - above;
    FStarts.clear();
    FStarts.push_back(start);
    const int lastKnown = first + linesBelow;
    int p = start;
    for (; p < FLength; ++p) {
        if (FText[p] == L'\n' && (p == 0 || FText[p - 1] != L'\r')) {
            End();
            return;
        }
        if (FText[p] == L'\r' && p + 1 < FLength && FText[p + 1] == L'\n') {
            if (FFirstKnownLine + static_cast<int>(FStarts.size()) > lastKnown) break;
            FStarts.push_back(p + 2);
            ++p;
        }
    }
    FKnownToEnd = p >= FLength;

    // Every line starts where the first one does, scrolled sideways alike; asking for
    // the first character is cheap, unlike any character further down. The first
    // visible line stands at the top of the formatting rectangle.
    FHasAnchor = firstStart >= 0 && firstStart < FLength;
    if (FHasAnchor) {
        FAnchorLine = first;
        const DWORD origin = static_cast<DWORD>(SendMessageW(Edit, EM_POSFROMCHAR, 0, 0));
        RECT format{};
        SendMessageW(Edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        FAnchorX = static_cast<short>(LOWORD(origin));
        FAnchorY = format.top;
    }
}

// The control's font leaves the measuring DC, so that it can be deleted when it changes.
void TEditLayout::End() {
    if (FDC) SelectObject(FDC, GetStockObject(SYSTEM_FONT));
    if (FText) LocalUnlock(FHandle);
    FText = nullptr;
    FHandle = nullptr;
    FLength = 0;
    FStarts.clear();
    FHasAnchor = false;
}

int TEditLayout::LineEnd(int KnownLine) const {
    if (KnownLine + 1 < static_cast<int>(FStarts.size())) return FStarts[KnownLine + 1] - 2;
    // The last known line: its end is found in the text.
    int p = FStarts[KnownLine];
    while (p < FLength && !(FText[p] == L'\r' && p + 1 < FLength && FText[p + 1] == L'\n'))
        ++p;
    return p;
}

int TEditLayout::KnownLineOf(int Index) const {
    if (!Active() || FStarts.empty() || Index < FStarts.front()) return -1;
    const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), Index);
    const int known = static_cast<int>(it - FStarts.begin()) - 1;
    // The last known line holds its line break, or reaches the end of the text.
    if (known == static_cast<int>(FStarts.size()) - 1) {
        const int limit = FKnownToEnd ? FLength : LineEnd(known) + 1;
        if (Index > limit) return -1;
    }
    return known;
}

std::optional<int> TEditLayout::LineIndex(int Line) const {
    if (!Active()) return std::nullopt;
    const int known = Line - FFirstKnownLine;
    if (known >= 0 && known < static_cast<int>(FStarts.size())) return FStarts[known];
    if (known >= 0 && FKnownToEnd) return -1;
    return std::nullopt;
}

std::optional<int> TEditLayout::LineLength(int Index) const {
    if (!Active()) return std::nullopt;
    if (Index >= FLength && FKnownToEnd) Index = FLength;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    return LineEnd(known) - FStarts[known];
}

std::optional<int> TEditLayout::LineFromChar(int Index) const {
    if (!Active()) return std::nullopt;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    return FFirstKnownLine + known;
}

std::optional<TPoint> TEditLayout::PosFromChar(int Index) const {
    if (!Active()) return std::nullopt;
    if (Index >= FLength) return TPoint{-1, -1};
    if (!FHasAnchor || Index < 0) return std::nullopt;
    const int known = KnownLineOf(Index);
    if (known < 0) return std::nullopt;
    const int line = FFirstKnownLine + known;
    const int start = FStarts[known];
    const int y = FAnchorY + (line - FAnchorLine) * FLineHeight;
    // The LF of a line break stands at the line's left edge.
    if (Index > start && FText[Index] == L'\n' && FText[Index - 1] == L'\r')
        return TPoint{FAnchorX, y};
    const int count = Index - start;
    if (count > kMeasuredPrefixLimit) return std::nullopt;
    for (int i = start; i < Index; ++i) {
        if (!MeasuresLikeTheControl(FText[i])) return std::nullopt;
    }
    const DWORD extent = GetTabbedTextExtentW(FDC, FText + start, count, 1, &FTabWidth);
    return TPoint{FAnchorX + LOWORD(extent), y};
}
