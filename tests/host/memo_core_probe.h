// The memo core's state that tests and benchmarks read and the program does not: the
// pass's buffers, its key range and what the last change left.
#pragma once

#include "controls/colmemo/memo_core.h"

struct TColorMemoCoreProbe {
    static const TKeyDescrList& KeyList(const TColorMemoCore& Memo) { return Memo.FKeyList; }
    static int TextBufSize(const TColorMemoCore& Memo) {
        return static_cast<int>(Memo.FTextBuf.size());
    }
    static int ColorMapSize(const TColorMemoCore& Memo) {
        return static_cast<int>(Memo.FColorMap.Map.size());
    }
    static int KeyRangeBeg(const TColorMemoCore& Memo) { return Memo.FKeyRangeBeg; }
    static int KeyRangeEnd(const TColorMemoCore& Memo) { return Memo.FKeyRangeEnd; }
    static int LastLineCount(const TColorMemoCore& Memo) { return Memo.FLastLineCount; }
    static int LastTextEnd(const TColorMemoCore& Memo) { return Memo.FLastTextEnd; }
};
