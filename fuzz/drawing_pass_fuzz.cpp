// Whole drawing passes on the in-memory control (tests/host/fake_edit.h), everything from
// the input: the text, rules of every kind with their lists, the view, the selection, the
// lines the control does not draw in place, and handlers that give keys anywhere and ask
// for passes or change the text while a pass runs. After every pass the control must have
// been asked nothing outside its contract and shown only the document's own characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.h"

namespace {

// Bytes 10 and 13 are line breaks, 11 a lone LF and 12 a lone CR; bytes from 0xF0 on take
// the next two bytes as any code.
std::wstring TextOf(FuzzedDataProvider& Input, std::size_t MaxBytes) {
    std::wstring text;
    const std::size_t bytes = Input.ConsumeIntegralInRange<std::size_t>(0, MaxBytes);
    // An exhausted provider gives only zeros, so without the second condition the text would be
    // padded with NULs.
    for (std::size_t i = 0; i < bytes && Input.remaining_bytes() > 0; ++i) {
        const std::uint8_t byte = Input.ConsumeIntegral<std::uint8_t>();
        if (byte == 10 || byte == 13) {
            text += L"\r\n";
        } else if (byte == 11) {
            text += L'\n';
        } else if (byte == 12) {
            text += L'\r';
        } else if (byte >= 0xF0) {
            text += static_cast<wchar_t>(Input.ConsumeIntegral<std::uint16_t>());
        } else {
            text += static_cast<wchar_t>(byte);
        }
    }
    return text;
}

TStringList EntriesOf(FuzzedDataProvider& Input) {
    TStringList list;
    const int lines = Input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < lines; ++i)
        list.Add(TextOf(Input, 12));
    return list;
}

// Takes its values from the input in a fixed order; a draw added in between changes what every
// saved input means.
void AddRule(TFakeEdit& Memo, FuzzedDataProvider& Input) {
    TColorRule& rule = *Memo.ColorRules().Add();
    rule.SetZOrder(Input.ConsumeIntegral<std::uint8_t>());
    rule.SetEnabled(Input.ConsumeIntegralInRange(0, 5) != 0);
    rule.SetPartWord(Input.ConsumeBool());
    rule.SetKeyCase(Input.ConsumeBool());
    rule.SetDefKeyColor(Input.ConsumeIntegralInRange<TColor>(0, 0xFFFFFF));
    const TKeyDrawingType type =
        Input.PickValueInArray({dtKeyShow, dtEventDraw, dtBeginEnd, dtBeginLineEnd});
    rule.SetKeyDrawingType(type);
    // Filled as an application fills them, line by line; the pass compiles them.
    const TStringList entries = EntriesOf(Input);
    // dtEventDraw has no branch of its own: its entries go to the last list, as those of
    // dtBeginEnd do.
    TStrings& list = type == dtKeyShow        ? rule.Keywords()
                     : type == dtBeginLineEnd ? rule.KeyLineEndLst()
                                              : rule.KeyBegEndLst();
    for (int i = 0; i < entries.Count(); ++i)
        list.Add(entries.Get(i));
}

// Half the time a small height, otherwise mostly the ends of the int range and their neighbours,
// where a sum or a negation in int would overflow.
int KeyMaxHeightOf(FuzzedDataProvider& Input) {
    if (Input.ConsumeBool()) return Input.ConsumeIntegralInRange(1, 6);
    return Input.PickValueInArray({INT_MIN, INT_MIN + 1, -1000, -1, 0, INT_MAX - 1, INT_MAX});
}

// Counts CR LF pairs only, so a lone CR or LF adds no line: "a\r\nb\nc" gives 2. The result is at
// least 1, even for an empty text, so it can be a divisor.
int LinesOf(const std::wstring& Text) {
    int lines = 1;
    for (std::size_t i = 0; i + 1 < Text.size(); ++i)
        lines += Text[i] == L'\r' && Text[i + 1] == L'\n' ? 1 : 0;
    return lines;
}

}  // namespace

// Draws the settings first, then the texts, and leaves the remaining bytes to the handlers, which
// use them while the passes run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider input(Data, Size);
    TFakeEdit memo;
    memo.Canvas.Record = false;
    const int rules = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < rules; ++i)
        AddRule(memo, input);
    // Items(0) exists only when a rule was added.
    if (rules > 0) memo.ColorRules().Items(0)->SetKeyMaxHeight(KeyMaxHeightOf(input));
    memo.SetColorLimMax(input.ConsumeIntegralInRange(-1, 8));
    memo.HotSpot().SetActive(input.ConsumeBool());
    if (input.ConsumeBool()) memo.HotSpot().SetEndChar(memo.HotSpot().BeginChar());
    memo.SetWantTabs(input.ConsumeBool());
    memo.SetRedrawAlways(input.ConsumeIntegralInRange(0, 3) == 0);

    // These are drawn before the text, which can use up the rest of the input; from then on each
    // draw gives the lowest value of its range.
    const int firstVisible = input.ConsumeIntegral<std::uint16_t>();
    const int clientHeight = input.ConsumeIntegralInRange(0, 700);
    const int charHeight = input.ConsumeIntegralInRange(0, 7) == 0
                               ? input.ConsumeIntegralInRange(0, 64)
                               : TFakeEdit::LineHeight;
    const int selStart = input.ConsumeIntegral<std::uint16_t>();
    const int selLength = input.ConsumeBool() ? 0 : input.ConsumeIntegral<std::uint16_t>();
    const std::uint64_t notInPlace = input.ConsumeIntegral<std::uint64_t>();
    const bool nested = input.ConsumeIntegralInRange(0, 9) == 0;
    const bool changesText = nested && input.ConsumeBool();
    const bool drawKeyHandler = input.ConsumeBool();
    const int passes = input.ConsumeIntegralInRange(1, 3);
    const std::uint8_t oneLine = input.ConsumeIntegral<std::uint8_t>();

    const std::wstring text = TextOf(input, 4096);
    // Read only when a handler will use it, so that the bytes otherwise stay for the handlers.
    const std::wstring changed = changesText ? TextOf(input, 256) : std::wstring();
    const int lines = LinesOf(text);
    memo.SetText(text);
    memo.SetFirstVisibleLine(firstVisible % lines);
    memo.SetClientHeight(clientHeight);
    memo.Canvas.Height = charHeight;
    const int length = static_cast<int>(text.size());
    // The start may be any position up to the end of the text, and the length is cut to what
    // follows: with 10 characters, a start of 25 becomes 25 % 11 = 3 and the length at most 7.
    const int sel = selStart % (length + 1);
    memo.SetSel(sel, std::min(selLength, length - sel));
    // The mask has 64 bits and a shift by 64 or more is undefined, so later lines keep their
    // default.
    for (int line = 0; line < std::min(lines, 64); ++line) {
        if (notInPlace >> line & 1) memo.SetLineInPlace(line, false);
    }

    // What a handler does in the middle of a pass. A nested pass can call the handlers again, but
    // each takes a byte before it starts, so the nesting ends at the latest when the input runs
    // out.
    auto meddle = [&] {
        if (!nested || input.remaining_bytes() == 0) return;
        if (!changesText) {
            memo.DrawKeys(input.ConsumeBool());
        } else {
            // Switches between the two texts, so that repeated calls go on changing the document.
            memo.SetTextAndChange(memo.Text() == changed ? text : changed);
        }
    };
    memo.OnDraw = [&](TObject*, const wchar_t* FromPos, std::span<TKeyDescr> A, int& ItemsCount) {
        // Measured before meddle, since a change of the text there may leave FromPos invalid.
        const int spanLength = static_cast<int>(std::wstring_view(FromPos).size());
        meddle();
        for (TKeyDescr& item : A) {
            // One key in ten starts at any int, the others around the span: for 100 characters,
            // from -140 to 400.
            const int beg =
                input.ConsumeIntegralInRange(0, 9) == 0
                    ? input.ConsumeIntegral<int>()
                    : input.ConsumeIntegralInRange(-spanLength - 40, 2 * spanLength + 200);
            // Summed in 64 bits, because a start near INT_MAX plus 30 would overflow an int; the
            // clamp brings it back into range. An end may also lie up to 2 before its start.
            const std::int64_t end = std::int64_t{beg} + input.ConsumeIntegralInRange(-2, 30);
            item = TKeyDescr{beg, static_cast<int>(std::clamp<std::int64_t>(end, INT_MIN, INT_MAX)),
                             input.ConsumeIntegralInRange<TColor>(0, 0xFFFFFF),
                             input.ConsumeIntegral<std::uint8_t>(),
                             static_cast<std::uint8_t>(input.ConsumeBool())};
        }
        // The count may be negative or up to 3 more than A holds, so the pass has to cope with a
        // handler that reports a wrong number.
        ItemsCount = input.ConsumeIntegralInRange(-2, static_cast<int>(A.size()) + 3);
    };
    if (drawKeyHandler) {
        memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor) {
            // Checked first, since meddle may change the text that the key came from.
            memo.CheckDrawn(Rect.Left, Rect.Top, Key);
            meddle();
        };
    }

    for (int pass = 0; pass < passes; ++pass) {
        // Bit number pass of oneLine picks the kind of pass: 5 (binary 101) gives true, false,
        // true.
        memo.DrawKeys((oneLine >> pass & 1) != 0);
        RequireAPassKeptTheContract(memo);
    }
    return 0;
}
