// The keyword file as the editor reads it: its bytes split into lines by the run-time's
// reader (checked against a plain split, and the same with any buffer size), the entries
// with keys too long left out, the rest compiled into the editor's rule (its keys checked
// against the entries) and drawn over the same file opened as a document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/default_keywords.h"
#include "color_rules_probe.h"
#include "fuzz_support.h"
#include "platform/text_reader.h"

namespace {

std::vector<std::string> ReadLines(const std::string& Bytes, std::size_t BufferSize) {
    std::size_t pos = 0;
    TTextReader reader(
        [&](char* Buffer, std::size_t Room) {
            const std::size_t n = std::min(Room, Bytes.size() - pos);
            Bytes.copy(Buffer, n, pos);
            pos += n;
            return n;
        },
        BufferSize);
    reader.SkipUtf8Bom();
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.ReadLn());
    return lines;
}

// A line ends at a CR, with an LF right after it; a byte 26 ends the file.
std::vector<std::string> PlainSplit(std::string Bytes) {
    if (Bytes.starts_with("\xEF\xBB\xBF")) Bytes.erase(0, 3);
    Bytes = Bytes.substr(0, Bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < Bytes.size()) {
        const std::size_t cr = std::min(Bytes.find('\r', pos), Bytes.size());
        lines.push_back(Bytes.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < Bytes.size() && Bytes[pos] == '\n') ++pos;
    }
    return lines;
}

bool Blank(std::wstring_view S) {
    return std::all_of(S.begin(), S.end(), [](wchar_t c) { return c <= 32; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    const std::vector<std::string> lines = ReadLines(bytes, 4096);
    Require(lines == PlainSplit(bytes), "the reader splits lines otherwise than a plain split");
    Require(lines == ReadLines(bytes, 4 + Size % 7), "a small buffer gives other lines");

    // The editor's rule, filled as start-up fills it.
    TFakeEdit memo;
    TColorRule& rule = *memo.ColorRules().Add();
    rule.SetKeyDrawingType(dtKeyShow);
    std::vector<std::wstring> expectedKeys;
    for (const std::string& line : lines) {
        const std::wstring entry(line.begin(), line.end());
        if (KeyTooLong(entry)) continue;
        rule.Keywords().Add(entry);
        const std::wstring_view key = KeywordKey(entry);
        if (Blank(entry) || Blank(key)) continue;
        std::wstring upper(key);
        for (wchar_t& c : upper)
            if (c >= L'a' && c <= L'z') c -= 32;
        expectedKeys.push_back(std::move(upper));
    }
    rule.SetZOrder(1);
    rule.SetPartWord(true);
    rule.SetKeyCase(false);

    memo.SetText(DocumentOf(bytes));
    memo.SetClientHeight(16 * static_cast<int>(1 + Size % 40));
    memo.Canvas.Record = false;
    memo.DrawKeys(false);
    RequireAPassKeptTheContract(memo);

    const std::vector<TCompiledKeyword>& table = TColorRuleProbe::KeyTable(rule);
    Require(table.size() == expectedKeys.size(), "the rule compiled another number of keys");
    for (std::size_t i = 0; i < table.size(); ++i)
        Require(table[i].Key == expectedKeys[i], "a key compiled otherwise than its entry");
    for (const TCompiledKeyword& keyword : table) {
        const int slot = TColorRuleProbe::ColourSlot(rule, keyword.Color);
        if (TColorRuleProbe::Colors(rule, slot) == keyword.Color) continue;
        // Only when all 41 slots hold other colours may a key's colour have none.
        std::vector<TColor> slots;
        for (int s = 1; s <= ColorSlotCount; ++s)
            slots.push_back(TColorRuleProbe::Colors(rule, s));
        std::sort(slots.begin(), slots.end());
        Require(std::unique(slots.begin(), slots.end()) == slots.end(),
                "a key's colour has no slot while slots are free");
    }

    // The caret's line alone, as after a keystroke, from a caret somewhere in the text.
    const int length = static_cast<int>(memo.Text().size());
    memo.SetSel(length > 0 ? static_cast<int>(Size * 7919 % static_cast<std::size_t>(length)) : 0,
                0);
    memo.DrawKeys(true);
    RequireAPassKeptTheContract(memo);
    return 0;
}
