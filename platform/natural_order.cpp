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
        if (digitA != IsDigit(B[j])) return digitA ? -1 : 1;
        if (digitA) {
            const std::int32_t a = ReadNumber(A, i);
            const std::int32_t b = ReadNumber(B, j);
            if (a != b) return a < b ? -1 : 1;
        } else {
            if (A[i] != B[j]) {
                if (const int c = Chars(A[i], B[j])) return Sign(c);
            }
            ++i;
            ++j;
        }
    }
    return i < A.size() ? 1 : j < B.size() ? -1 : 0;
}

// A name's row of parts, each as one number that compares as the part does: a number as
// its value offset into 0..2^32-1, a character as 2^32 plus its rank.
using TKey = std::vector<std::uint64_t>;
constexpr std::uint64_t kCharacter = std::uint64_t{1} << 32;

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
            if (rank == kAbsent && !IsDigit(c)) {
                rank = 0;
                distinct.push_back(c);
            }
        }
    std::sort(distinct.begin(), distinct.end(),
              [&](wchar_t A, wchar_t B) { return Chars(A, B) < 0; });
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        if (k > 0 && Chars(distinct[k - 1], distinct[k]) != 0) ++rank;
        ranks[static_cast<std::size_t>(distinct[k])] = rank;
    }
    return ranks;
}

TKey MakeKey(std::wstring_view Name, const std::vector<std::uint32_t>& Ranks) {
    TKey key;
    key.reserve(Name.size());
    for (std::size_t at = 0; at < Name.size();) {
        if (IsDigit(Name[at])) {
            const auto value = static_cast<std::uint32_t>(ReadNumber(Name, at));
            key.push_back(value ^ 0x80000000u);
        } else {
            key.push_back(kCharacter | Ranks[static_cast<std::size_t>(Name[at++])]);
        }
    }
    return key;
}

struct TKeyedName {
    TKey Key;
    std::wstring Name;
};

}  // namespace

int CompareNaturally(std::wstring_view A, std::wstring_view B, const TCharOrder& Chars) {
    if (const int c = CompareParts(A, B, Chars)) return c;
    return Sign(A.compare(B));
}

void SortNaturally(std::vector<std::wstring>& Names, const TCharOrder& Chars) {
    const std::vector<std::uint32_t> ranks = RankCharacters(Names, Chars);
    std::vector<TKeyedName> keyed;
    keyed.reserve(Names.size());
    for (std::wstring& name : Names) {
        TKey key = MakeKey(name, ranks);
        keyed.push_back({std::move(key), std::move(name)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const TKeyedName& A, const TKeyedName& B) {
        if (const auto c = A.Key <=> B.Key; c != 0) return c < 0;
        return A.Name < B.Name;
    });
    for (std::size_t k = 0; k < keyed.size(); ++k)
        Names[k] = std::move(keyed[k].Name);
}
