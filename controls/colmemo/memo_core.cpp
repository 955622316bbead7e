#include "controls/colmemo/memo_core.h"

namespace {
constexpr int kInitialTextBufSize = 2048;
}

TColorMemoCore::TColorMemoCore()
    : FColorRules(this, ItemClassOf<TColorRule>), FTextBuf(kInitialTextBufSize) {}

TColorMemoCore::~TColorMemoCore() = default;

void TColorMemoCore::SetColorLimMax(int Value) {
    if (Value == FColorLimMax) return;
    // Old keys are not carried over; a limit of zero or less leaves no array, and DrawArray() then
    // gives an empty span.
    FDrawArray.reset();
    if (Value > 0) FDrawArray = std::make_unique_for_overwrite<TKeyDescr[]>(Value);
    FColorLimMax = Value;
}

int TColorMemoCore::GetCaretLine() const {
    return EditLineFromChar(EditSelStart());
}

int TColorMemoCore::GetCaretCol() const {
    return EditSelStart() - EditLineIndex(GetCaretLine());
}

int TColorMemoCore::GetFirstVisibleLine() const {
    return EditFirstVisibleLine();
}

void TColorMemoCore::RedrawAfterChange() {
    if (EditBusy()) {
        FPasses.ChangeWhileControlBusy();
        return;
    }
    // A pass running now holds keys of the old text; it stops before drawing more.
    FPasses.TextChanged();
    if (EditIsLoading()) return;
    if (FRedrawAlways) {
        DrawKeys(false);
        return;
    }
    const int lines = EditLineCount();
    const int textEnd = EditTextEnd();
    const bool oneLine = lines == FLastLineCount && textEnd == FLastTextEnd + 1;
    DrawKeys(oneLine);
    FLastLineCount = lines;
    FLastTextEnd = textEnd;
}

void TColorMemoCore::ControlReturned() {
    if (!EditBusy() && FPasses.ControlReturned()) RedrawAfterChange();
}
