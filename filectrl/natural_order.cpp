#include "filectrl/natural_order.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace {

bool IsDigit(wchar_t C) {
    return C >= L'0' && C <= L'9';
}

// The digits of the number at Text[At] without its leading zeros, At moved past them all.
std::wstring_view ReadNumber(std::wstring_view Text, std::size_t& At) {
    while (At < Text.size() && Text[At] == L'0')
        ++At;
    const std::size_t first = At;
    while (At < Text.size() && IsDigit(Text[At]))
        ++At;
    return Text.substr(first, At - first);
}

int Sign(int Value) {
    return (Value > 0) - (Value < 0);
}

// Numbers by value, however long: more digits make a larger number.
int CompareNumbers(std::wstring_view A, std::wstring_view B) {
    if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
    return Sign(A.compare(B));
}

int CompareParts(std::wstring_view A, std::wstring_view B, const TCharOrder& Chars) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < A.size() && j < B.size()) {
        const bool digitA = IsDigit(A[i]);
        if (digitA != IsDigit(B[j])) return digitA ? -1 : 1;
        if (digitA) {
            if (const int c = CompareNumbers(ReadNumber(A, i), ReadNumber(B, j))) return c;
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

// Appends Name's row of parts to Keys, as numbers that compare as the parts do. A
// character is kCharacter plus its rank. A number is its count of digits (below
// kCharacter, so that a number comes before a character), then its digits, 18 to a part:
// two numbers of as many digits have as many parts, which compare as the numbers do.
void AppendKey(std::wstring_view Name, const std::vector<std::uint32_t>& Ranks,
               std::vector<std::uint64_t>& Keys) {
    constexpr std::uint64_t kCharacter = std::uint64_t{1} << 32;
    constexpr std::size_t kDigitsAPart = 18;
    for (std::size_t at = 0; at < Name.size();) {
        if (!IsDigit(Name[at])) {
            Keys.push_back(kCharacter | Ranks[static_cast<std::size_t>(Name[at++])]);
            continue;
        }
        const std::wstring_view digits = ReadNumber(Name, at);
        Keys.push_back(std::min<std::uint64_t>(digits.size(), kCharacter - 1));
        for (std::size_t first = 0; first < digits.size(); first += kDigitsAPart) {
            std::uint64_t part = 0;
            for (const wchar_t digit : digits.substr(first, kDigitsAPart))
                part = part * 10 + static_cast<std::uint64_t>(digit - L'0');
            Keys.push_back(part);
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
    if (const int c = CompareParts(A, B, Chars)) return c;
    return Sign(A.compare(B));
}

void SortNaturally(std::vector<std::wstring>& Names, const TCharOrder& Chars) {
    const std::vector<std::uint32_t> ranks = RankCharacters(Names, Chars);
    std::size_t characters = 0;
    for (const std::wstring& name : Names)
        characters += name.size();
    std::vector<std::uint64_t> keys;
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
    for (const TKeyedName& name : keyed)
        sorted.push_back(std::move(Names[name.Name]));
    Names = std::move(sorted);
}
