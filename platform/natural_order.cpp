/*
 * Orders names so that runs of digits compare by value, "file2" before "file10", and other
 * characters by the caller's TCharOrder. CompareNaturally walks two names side by side.
 * SortNaturally follows the same rules but first turns each name into a row of numbers, so that
 * the sort itself compares integers and no longer calls Chars. In both, names that tie part by
 * part fall back to plain character order.
 */
#include "platform/natural_order.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace {

bool IsDigit(wchar_t C) {
    return C >= L'0' && C <= L'9';
}

// The number of the digits at Text[At], At moved past them.
std::int32_t ReadNumber(std::wstring_view Text, std::size_t& At) {
    // Unsigned arithmetic wraps modulo 2^32, so a digit run of any length has a defined result:
    // 4294967297 reads as 1, and 2147483648 comes back as -2147483648.
    std::uint32_t value = 0;
    for (; At < Text.size() && IsDigit(Text[At]); ++At)
        value = value * 10 + static_cast<std::uint32_t>(Text[At] - L'0');
    return static_cast<std::int32_t>(value);
}

int Sign(int Value) {
    return (Value > 0) - (Value < 0);
}

int CompareParts(std::wstring_view A, std::wstring_view B, const TCharOrder& Chars) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < A.size() && j < B.size()) {
        const bool digitA = IsDigit(A[i]);
        // A number sorts before any other character; AppendKey keeps to the same rule.
        if (digitA != IsDigit(B[j])) return digitA ? -1 : 1;
        if (digitA) {
            const std::int32_t a = ReadNumber(A, i);
            const std::int32_t b = ReadNumber(B, j);
            if (a != b) return a < b ? -1 : 1;
        } else {
            if (A[i] != B[j]) {
                // Different characters may tie in Chars' order, in which case the walk goes on.
                if (const int c = Chars(A[i], B[j])) return Sign(c);
            }
            ++i;
            ++j;
        }
    }
    // With all shared parts equal, the name that ends first comes first.
    return i < A.size() ? 1 : j < B.size() ? -1 : 0;
}

// The rank of each character of Names other than a digit in Chars' order, equal for
// characters that tie, indexed by the character.
std::vector<std::uint32_t> RankCharacters(const std::vector<std::wstring>& Names,
                                          const TCharOrder& Chars) {
    std::size_t highest = 0;
    for (const std::wstring& name : Names)
        for (const wchar_t c : name)
            highest = std::max<std::size_t>(highest, static_cast<std::size_t>(c));
    constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
    std::vector<std::uint32_t> ranks(Names.empty() ? 0 : highest + 1, kAbsent);
    std::vector<wchar_t> distinct;
    for (const std::wstring& name : Names)
        for (const wchar_t c : name) {
            std::uint32_t& rank = ranks[static_cast<std::size_t>(c)];
            // The provisional 0 marks the character as seen, so it enters distinct only once.
            // Digits keep kAbsent, as AppendKey never looks up their rank.
            if (rank == kAbsent && !IsDigit(c)) {
                rank = 0;
                distinct.push_back(c);
            }
        }
    std::sort(distinct.begin(), distinct.end(),
              [&](wchar_t A, wchar_t B) { return Chars(A, B) < 0; });
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        // The rank rises only where the order does: if "a" and "A" tie and "b" follows, they get
        // 0, 0 and 1.
        if (k > 0 && Chars(distinct[k - 1], distinct[k]) != 0) ++rank;
        ranks[static_cast<std::size_t>(distinct[k])] = rank;
    }
    return ranks;
}

// Appends Name's row of parts to Keys, each part as one number that compares as the part
// does: a number as its value offset into 0..2^32-1, a character as 2^32 plus its rank.
void AppendKey(std::wstring_view Name, const std::vector<std::uint32_t>& Ranks,
               std::vector<std::uint64_t>& Keys) {
    constexpr std::uint64_t kCharacter = std::uint64_t{1} << 32;
    for (std::size_t at = 0; at < Name.size();) {
        if (IsDigit(Name[at])) {
            const auto value = static_cast<std::uint32_t>(ReadNumber(Name, at));
            // Flipping the top bit makes signed order hold for unsigned numbers: -1 becomes
            // 0x7FFFFFFF, 0 becomes 0x80000000 and 5 becomes 0x80000005. All stay below
            // kCharacter.
            Keys.push_back(value ^ 0x80000000u);
        } else {
            Keys.push_back(kCharacter | Ranks[static_cast<std::size_t>(Name[at++])]);
        }
    }
}

// A name's key, Keys[Begin..End), all keys in one buffer.
struct TKeyedName {
    std::size_t Begin;
    std::size_t End;
    std::size_t Name;
};

}  // namespace

int CompareNaturally(std::wstring_view A, std::wstring_view B, const TCharOrder& Chars) {
    // "a01" and "a1" have equal parts; the plain comparison then puts "a01" first, so only
    // identical names give 0.
    if (const int c = CompareParts(A, B, Chars)) return c;
    return Sign(A.compare(B));
}

void SortNaturally(std::vector<std::wstring>& Names, const TCharOrder& Chars) {
    const std::vector<std::uint32_t> ranks = RankCharacters(Names, Chars);
    std::size_t characters = 0;
    for (const std::wstring& name : Names)
        characters += name.size();
    std::vector<std::uint64_t> keys;
    // Each part uses up at least one character, so the total length is room enough for all keys.
    keys.reserve(characters);
    std::vector<TKeyedName> keyed;
    keyed.reserve(Names.size());
    for (std::size_t k = 0; k < Names.size(); ++k) {
        const std::size_t begin = keys.size();
        AppendKey(Names[k], ranks, keys);
        keyed.push_back({begin, keys.size(), k});
    }
    const std::uint64_t* const key = keys.data();
    std::sort(keyed.begin(), keyed.end(), [&](const TKeyedName& A, const TKeyedName& B) {
        const auto c = std::lexicographical_compare_three_way(key + A.Begin, key + A.End,
                                                              key + B.Begin, key + B.End);
        if (c != 0) return c < 0;
        return Names[A.Name] < Names[B.Name];
    });
    std::vector<std::wstring> sorted;
    sorted.reserve(Names.size());
    // Names are moved only now, because the comparison above still reads them to break ties.
    for (const TKeyedName& name : keyed)
        sorted.push_back(std::move(Names[name.Name]));
    Names = std::move(sorted);
}
