// The key scanner against the plain scans of tests/host/literal_scanner.h: entries and a
// text from the input, a rule's settings from its first bytes; the keys found, in their
// order, must be the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "color_rules_probe.h"
#include "fuzz_support.h"
#include "literal_scanner.h"

namespace {

// Characters that the scanner treats apart come often: letters of both cases (and the
// marks beside them), the syntax of entries and line breaks; now and then any code.
wchar_t CharOf(FuzzedDataProvider& Input) {
    const std::uint8_t byte = Input.ConsumeIntegral<std::uint8_t>();
    if (byte < 0xF0) return static_cast<wchar_t>(byte);
    return static_cast<wchar_t>(Input.ConsumeIntegral<std::uint16_t>());
}

std::wstring TextOf(FuzzedDataProvider& Input, std::size_t MaxLength) {
    std::wstring text;
    const std::size_t length = Input.ConsumeIntegralInRange<std::size_t>(0, MaxLength);
    while (text.size() < length && Input.remaining_bytes() > 0)
        text += CharOf(Input);
    return text;
}

bool SameKey(const TKeyDescr& A, const TKeyDescr& B) {
    return A.KeyBeg == B.KeyBeg && A.KeyEnd == B.KeyEnd && A.KeyColor == B.KeyColor &&
           A.KeyZOrder == B.KeyZOrder && A.KeyEvent == B.KeyEvent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider input(Data, Size);
    TFakeEdit memo;
    TColorRule& rule = *memo.ColorRules().Add();
    const TKeyDrawingType type =
        input.PickValueInArray({dtKeyShow, dtKeyShow, dtBeginEnd, dtBeginLineEnd});
    rule.SetKeyDrawingType(type);
    rule.SetKeyCase(input.ConsumeBool());
    rule.SetPartWord(input.ConsumeBool());
    rule.SetZOrder(input.ConsumeIntegral<std::uint8_t>());
    rule.SetDefKeyColor(input.ConsumeIntegralInRange<TColor>(0, 0xFFFFFF));
    const int spanStart = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange(0, 1 << 24);

    TStringList entries;
    const int lines = input.ConsumeIntegralInRange(0, 64);
    for (int i = 0; i < lines; ++i)
        entries.Add(TextOf(input, 24));
    if (type == dtKeyShow) rule.SetKeywords(entries);
    if (type == dtBeginEnd) rule.SetKeyBegEndLst(entries);
    if (type == dtBeginLineEnd) rule.SetKeyLineEndLst(entries);
    // The plain pair scan searches every entry afresh at every step: short texts for it.
    const std::wstring text = TextOf(input, type == dtKeyShow ? 1 << 16 : 2048);
    const int length = static_cast<int>(text.size());

    TKeyDescrList found(16);
    TKeyDescrList expected(16);
    const int first = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < first; ++i) {
        found.TakeSlot(i) = TKeyDescr{i, i, 0, 0, 0};
        expected.TakeSlot(i) = TKeyDescr{i, i, 0, 0, 0};
    }
    const int end = rule.ScanKeys(first, text.c_str(), spanStart, length, found);
    int expectedEnd;
    if (type == dtKeyShow) {
        literal::TKeywordScanner sweeps;
        expectedEnd = sweeps.ScanKeys(rule, first, text.c_str(), spanStart, length, expected);
    } else {
        expectedEnd = literal::ScanPairs(rule, first, text.c_str(), spanStart, length, expected,
                                         type == dtBeginLineEnd);
    }
    Require(end == expectedEnd, "the scanner found another number of keys");
    for (int i = first; i < end; ++i)
        Require(SameKey(found[i], expected[i]), "the scanner found another key");
    if (end < expected.Count()) {
        Require(end < found.Count() &&
                    (found[end].KeyBeg == KeyEmpty) == (expected[end].KeyBeg == KeyEmpty),
                "the scanner ends its keys otherwise");
    }
    return 0;
}
