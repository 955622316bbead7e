/*
 * Turns the text entries of a colour rule into the tables its key scan reads: a keyword table with
 * its automaton, and one pair table that the begin-end and line-end lists both fill, each wiping
 * what the other left. A setter compiles the list it is given and marks the rule as unprepared.
 * TDrawRules::PrepareAll calls Prepare on its rules, which compiles the lists again only when a
 * setting or a list's change count differs from the last time. The settings a compile reads, such
 * as the default colour, must be in place before it.
 */
#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_chars.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Control characters count as blank along with the space, so tabs and line ends do too.
bool IsBlankChar(wchar_t c) {
    return c <= 32;
}

// True for an empty text as well, which is how an entry without a colour part comes to the default
// colour.
bool IsBlank(std::wstring_view s) {
    return std::all_of(s.begin(), s.end(), IsBlankChar);
}

std::wstring_view Trim(std::wstring_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlankChar(s[b]))
        ++b;
    while (e > b && IsBlankChar(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::wstring UpCase(std::wstring s) {
    for (wchar_t& c : s)
        c = UpCaseChar(c);
    return s;
}

struct TNamedColor {
    const wchar_t* Name;
    TColor Color;
};

// Names stand in upper case because ParseKeyColor compares them with upper-cased text.
constexpr TNamedColor kColorNames[] = {
    {L"BLACK", clBlack},   {L"MAROON", clMaroon},   {L"GREEN", clGreen}, {L"OLIVE", clOlive},
    {L"NAVY", clNavy},     {L"PURPLE", clPurple},   {L"TEAL", clTeal},   {L"GRAY", clGray},
    {L"SILVER", clSilver}, {L"RED", clRed},         {L"LIME", clLime},   {L"YELLOW", clYellow},
    {L"BLUE", clBlue},     {L"FUCHSIA", clFuchsia}, {L"AQUA", clAqua},   {L"WHITE", clWhite},
};

// Takes upper-case digits only; the caller has upper-cased the text.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Copies at most KeyPartLength characters of Key into a #0-terminated key field.
void PutKeyPart(wchar_t (&Field)[7], const std::wstring& Key) {
    // At most 6 characters are copied into the 7 of Field, which leaves room for the terminator:
    // "abcdefgh" is kept as "abcdef".
    const std::size_t n = std::min<std::size_t>(Key.size(), KeyPartLength);
    std::copy_n(Key.begin(), n, Field);
    Field[n] = 0;
}

}  // namespace

// Only the first ten characters count: a colour part of megabytes (the one entry of a
// keyword file with LF line ends) is read without a copy.
TColor ParseKeyColor(std::wstring_view S) {
    std::wstring t = UpCase(std::wstring(Trim(S).substr(0, 10)));
    for (const TNamedColor& named : kColorNames) {
        if (t == named.Name) return named.Color;
    }
    // The first "#" is taken out wherever it stands. The text was trimmed before, so blanks in
    // front can only come from here: "# $FF" goes on as " $FF".
    if (const std::size_t hash = t.find(L'#'); hash != std::wstring::npos) t.erase(hash, 1);

    std::size_t i = 0;
    while (i < t.size() && IsBlankChar(t[i]))
        ++i;
    if (i < t.size() && t[i] == L'$') {
        ++i;
    } else if (i > 0) {
        return clWhite;  // blanks are skipped only in front of a "$"
    }
    const std::size_t digits = t.size() - i;
    // Eight digits are the most that fit the 32 bits of value; the top two are then ignored, so
    // "$00FF0000" is plain red.
    if (digits < 1 || digits > 8) return clWhite;
    std::uint32_t value = 0;
    for (; i < t.size(); ++i) {
        const int d = HexDigit(t[i]);
        if (d < 0) return clWhite;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    // The text has red first while TColor has red in the low byte: "1E90FF" gives red 1E, green
    // 90, blue FF and so the value FF901E.
    const std::uint32_t red = value >> 16 & 0xFF;
    const std::uint32_t green = value >> 8 & 0xFF;
    const std::uint32_t blue = value & 0xFF;
    return static_cast<TColor>(red | green << 8 | blue << 16);
}

// The result points into Entry's characters, so it must not outlive them.
std::wstring_view KeywordKey(std::wstring_view Entry) {
    return Entry.substr(0, Entry.find(L';'));
}

TColorRule::TColorRule(TCollection* Collection) : TCollectionItem(Collection) {
    // In a collection of another kind FMemo stays null.
    if (auto* rules = dynamic_cast<TDrawRules*>(Collection)) FMemo = rules->Memo();
}

TColorRule::~TColorRule() = default;

void TColorRule::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TColorRule*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FKeyDrawingType = source->FKeyDrawingType;
    FZOrder = source->FZOrder;
    FKeyMaxHeight = source->FKeyMaxHeight;
    // The key case and the default colour are copied before the lists, since compiling the lists
    // reads both.
    SetKeyCase(source->FKeyCase);
    FEnabled = source->FEnabled;
    FPartWord = source->FPartWord;
    FDefKeyColor = source->FDefKeyColor;
    FKeyBrushColor = source->FKeyBrushColor;
    SetKeywords(source->FKeywords);
    SetKeyLineEndLst(source->FKeyLineEndLst);
    SetKeyBegEndLst(source->FKeyBegEndLst);
}

void TColorRule::SetPairCount(int Count) {
    if (Count == FPairCount) return;
    FPairs.reset();
    // The new pairs are uninitialised; ClearPairs zeroes them before use. The count is set last,
    // so an allocation that throws leaves it as it was.
    if (Count > 0) FPairs = std::make_unique_for_overwrite<TKeyPair[]>(Count);
    FPairCount = Count;
}

void TColorRule::ClearPairs() {
    if (!FPairs) SetPairCount(PairTableSize);
    // All zeros means an empty BeginKey in each pair, that is, a table without keys.
    std::memset(FPairs.get(), 0, sizeof(TKeyPair) * FPairCount);
}

void TColorRule::SetKeyBegEndLst(const TStrings& Value) {
    ClearPairs();
    // Lines past the 40th stay in the list but get no pair.
    const int lines = std::min(Value.Count(), std::min(FPairCount, PairTableSize));
    for (int i = 0; i < lines; ++i) {
        const std::wstring line = Value.Get(i);
        const std::size_t semi = line.find(L';');
        // Without a ";" or with nothing before it there is no opening key, and the line's slot
        // stays zeroed.
        if (semi == std::wstring::npos || semi == 0) continue;
        const std::wstring rest = line.substr(semi + 1);
        const std::size_t semi2 = std::min(rest.find(L';'), rest.size());
        const std::wstring colorPart = semi2 < rest.size() ? rest.substr(semi2 + 1) : L"";
        TKeyPair& pair = FPairs[i];
        PutKeyPart(pair.BeginKey, line.substr(0, semi));
        PutKeyPart(pair.EndKey, rest.substr(0, semi2));
        // "{;};blue" gives "{", "}" and blue; "{;}" takes the default colour. A colour part that
        // is there but unreadable gives white instead.
        pair.PairColor = IsBlank(colorPart) ? FDefKeyColor : ParseKeyColor(colorPart);
    }
    // Prepare passes the rule's own list: nothing is to be copied then, and its change count must
    // stay as Prepare read it.
    if (&Value != &FKeyBegEndLst) FKeyBegEndLst.Assign(&Value);
    Unprepared();
}

void TColorRule::SetKeyLineEndLst(const TStrings& Value) {
    ClearPairs();
    const int lines = std::min(Value.Count(), std::min(FPairCount, PairTableSize));
    for (int i = 0; i < lines; ++i) {
        const std::wstring line = Value.Get(i);
        std::wstring key = line;
        std::size_t colorStart = line.size();  // index of the colour part
        const std::size_t semi = line.find(L';');
        // A doubled ";" at the start makes the semicolon itself the key: ";;green" colours from
        // ";" on in green. Otherwise "//;green" splits at its ";", and "//" alone is all key.
        if (semi == 0 && line.size() > 1 && line[1] == L';') {
            key = L";";
            colorStart = 2;
        } else if (semi != std::wstring::npos && semi > 0) {
            key = line.substr(0, semi);
            colorStart = semi + 1;
        }
        const std::wstring colorPart = line.substr(colorStart);
        TKeyPair& pair = FPairs[i];
        PutKeyPart(pair.BeginKey, key);
        pair.PairColor = IsBlank(colorPart) ? FDefKeyColor : ParseKeyColor(colorPart);
    }
    if (&Value != &FKeyLineEndLst) FKeyLineEndLst.Assign(&Value);
    Unprepared();
}

// The keyword table and the automaton over it are built together: a compile that fails
// half-way leaves neither, so that the scan never meets one without the other.
void TColorRule::SetKeywords(const TStrings& Value) {
    try {
        CompileKeywords(Value);
    } catch (...) {
        DropKeywords();
        throw;
    }
    if (&Value != &FKeywords) FKeywords.Assign(&Value);
    Unprepared();
}

// Leaves no keyword to find, and gives back what a compile had taken.
void TColorRule::DropKeywords() noexcept {
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<TCompiledKeyword>().swap(FKeyTable);
    FMatcher = TKeywordMatcher();
}

void TColorRule::DropAllKeys() noexcept {
    DropKeywords();
    // The pair array is zeroed in place, not freed, so nothing here allocates or throws.
    if (FPairs) std::memset(FPairs.get(), 0, sizeof(TKeyPair) * FPairCount);
}

void TColorRule::CompileKeywords(const TStrings& Value) {
    FKeyTable.clear();
    int slots = 0;
    for (int i = 0; i < Value.Count(); ++i) {
        const std::wstring line = Value.Get(i);
        if (IsBlank(line)) continue;
        const std::size_t semi = line.find(L';');
        const std::wstring_view colorPart = semi == std::wstring::npos
                                                ? std::wstring_view()
                                                : std::wstring_view(line).substr(semi + 1);
        const TColor color = IsBlank(colorPart) ? FDefKeyColor : ParseKeyColor(colorPart);
        // Blanks around the key stay part of it; only an entry whose key is blank throughout, such
        // as ";blue", is skipped.
        std::wstring key(KeywordKey(line));
        if (IsBlank(key)) continue;
        if (!FKeyCase) key = UpCase(std::move(key));

        // A new colour takes the next slot; one beyond the last slot takes none, and the
        // keyword table keeps every entry's own colour.
        const auto filled = FColors.begin() + 1;
        // Entries red, blue, red fill slots 1 and 2 only. The last slot is 41, the end of the
        // array, as slot 0 is unused.
        if (slots < ColorSlotCount && std::find(filled, filled + slots, color) == filled + slots)
            FColors[++slots] = color;
        FKeyTable.push_back(TCompiledKeyword{std::move(key), color});
    }
    // Built once the table is complete, because the automaton knows a keyword by its index there.
    // Skipped lines take no index, so it can differ from the line number.
    FMatcher.Build(static_cast<int>(FKeyTable.size()),
                   [this](int K) -> const std::wstring& { return FKeyTable[K].Key; });
}

bool TColorRule::Prepare() {
    const bool used = FKeyBegEndLst.Count() > 0 ||
                      (FKeyDrawingType == dtKeyShow && FKeywords.Count() > 0) ||
                      (FKeyDrawingType == dtBeginLineEnd && FKeyLineEndLst.Count() > 0);
    // Compiling the same lists with the same settings again would give the same tables.
    const std::array<unsigned, 3> lists{FKeywords.Changes(), FKeyBegEndLst.Changes(),
                                        FKeyLineEndLst.Changes()};
    if (FPreparedFrom == lists) return used;
    // Lists too large to compile (a key of millions of characters takes gigabytes) leave
    // the tables without their keys; being remembered as compiled, they are not tried
    // again on every pass, only once they change.
    try {
        // The begin-end list goes first: for dtBeginLineEnd the line-end list then replaces its
        // pairs in the shared table.
        SetKeyBegEndLst(FKeyBegEndLst);
        if (FKeyDrawingType == dtKeyShow) SetKeywords(FKeywords);
        if (FKeyDrawingType == dtBeginLineEnd) SetKeyLineEndLst(FKeyLineEndLst);
    } catch (const std::bad_alloc&) {
        DropAllKeys();
    } catch (const std::length_error&) {
        DropAllKeys();
    }
    // Must follow the compiles, since each setter resets FPreparedFrom.
    FPreparedFrom = lists;
    return used;
}

TDrawRules::TDrawRules(TColorMemoCore* Memo, TItemClass ItemClass)
    : TCollection(ItemClass), FMemo(Memo) {}

// While rules have lines to use, calls alternate: the first prepares, the second only sets the
// flag again, the third prepares. A changed list may thus wait one call. With no line in use, each
// call prepares.
void TDrawRules::PrepareAll() {
    bool any = false;
    if (FNeedPrepare) {
        for (int i = 0; i < Count(); ++i)
            any = Items(i)->Prepare() || any;
    }
    FNeedPrepare = !any;
}
