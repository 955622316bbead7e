// One automaton over all keywords of a rule (Aho-Corasick): a single sweep over the text
// finds every occurrence of every keyword, and a character costs the same however many
// keywords share their first characters.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class TKeywordMatcher {
  public:
    // KeyOf(k) is the text of keyword k, for k from 0 to Count - 1; empty ones are never found.
    template <class TKeyOf>
    void Build(int Count, TKeyOf KeyOf);

    struct TOccurrence {
        int Keyword;
        int Start;
    };
    // The text is swept in this many parts side by side, so that the steps of one need not
    // wait for the steps of another.
    static constexpr int kSweeps = 3;
    using TOccurrences = std::array<std::vector<TOccurrence>, kSweeps>;
    // Every occurrence in the Length characters of Text, occurrences that overlap included:
    // Found[p] holds those that start in part p of the text, in the order of the
    // occurrences' last characters.
    void FindAll(const wchar_t* Text, int Length, TOccurrences& Found) const;

  private:
    static constexpr int kNone = -1;
    // Entries of the table of the first states' moves; the other states search their children.
    static constexpr int kDenseBudget = 1 << 15;

    // Texts shorter than this are swept in one piece.
    static constexpr int kSplitLength = 256;

    // Most characters lead nowhere from the root: the first one from Pos on that leads
    // somewhere, or End, found without each step waiting for the one before it.
    int SkipFromRoot(const wchar_t* Text, int Pos, int End) const {
        while (Pos < End && FDense[ClassOf(Text[Pos])] == 0)
            ++Pos;
        return Pos;
    }
    // One character of a sweep: State moves on over Text[Pos], and the occurrences ending
    // there that start before StartLimit go into Out.
    void Step(int& State, const wchar_t* Text, int Pos, int StartLimit,
              std::vector<TOccurrence>& Out) const;
    // The characters of the keywords, numbered from 1 in their order; 0 for all others.
    int ClassOf(wchar_t C) const;
    // The child of State through class Class, or 0 (the root, which is nobody's child).
    int Child(int State, int Class) const;

    std::array<int, 256> FByteClass{};
    std::vector<wchar_t> FChars;  // the class of FChars[i] is i + 1
    bool FWideChars = false;      // some class is a character from 256 up
    int FClasses = 1;
    // States are numbered breadth first, so the children of state s are the states
    // FFirstChild[s] to FFirstChild[s + 1] - 1, ordered by the class leading into them.
    std::vector<int> FFirstChild;
    std::vector<int> FLabel;  // the class leading into each state
    // The state of the longest proper suffix of a state's text that is a state too: a state
    // numbered lower, being shorter.
    std::vector<int> FFail;
    std::vector<int> FOutput;  // the lowest keyword whose text is the state's, or kNone
    // The state itself when it has an output, else the nearest such state down its fail
    // links, or kNone.
    std::vector<int> FReport;
    std::vector<int> FSameKey;  // per keyword: the next keyword with the same text, or kNone
    std::vector<int> FLength;   // per keyword
    int FMaxLength = 0;
    // The move of each of the first FDenseStates states for every class, fail links
    // followed: the shallow states, where a sweep spends most of its characters. A move is
    // stored as twice the state it leads to, plus 1 when that state reports a keyword, so
    // a step needs no second look-up to know that nothing ends there.
    std::vector<int> FDense;
    int FDenseStates = 0;
    int FRowShift = 0;  // a row holds 1 << FRowShift entries, at least FClasses
};

inline int TKeywordMatcher::ClassOf(wchar_t C) const {
    if (static_cast<std::uint32_t>(C) < FByteClass.size()) return FByteClass[C];
    if (!FWideChars) return 0;
    const auto at = std::lower_bound(FChars.begin(), FChars.end(), C);
    return at != FChars.end() && *at == C ? static_cast<int>(at - FChars.begin()) + 1 : 0;
}

inline int TKeywordMatcher::Child(int State, int Class) const {
    const auto first = FLabel.begin() + FFirstChild[State];
    const auto last = FLabel.begin() + FFirstChild[State + 1];
    const auto at = std::lower_bound(first, last, Class);
    return at != last && *at == Class ? static_cast<int>(at - FLabel.begin()) : 0;
}

template <class TKeyOf>
void TKeywordMatcher::Build(int Count, TKeyOf KeyOf) {
    FChars.clear();
    FLength.assign(Count, 0);
    FMaxLength = 0;
    FSameKey.assign(Count, kNone);
    std::vector<int> order;
    for (int k = 0; k < Count; ++k) {
        const std::wstring_view key = KeyOf(k);
        FLength[k] = static_cast<int>(key.size());
        FMaxLength = std::max(FMaxLength, FLength[k]);
        if (!key.empty()) order.push_back(k);
        FChars.insert(FChars.end(), key.begin(), key.end());
    }
    std::ranges::sort(FChars);
    FChars.erase(std::unique(FChars.begin(), FChars.end()), FChars.end());
    FClasses = static_cast<int>(FChars.size()) + 1;
    FByteClass.fill(0);
    FWideChars = false;
    for (std::size_t i = 0; i < FChars.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(FChars[i]);
        if (c < FByteClass.size()) {
            FByteClass[c] = static_cast<int>(i) + 1;
        } else {
            FWideChars = true;
        }
    }

    // Sorted, the keywords below a state are a range of the order: those ending there come
    // first, then those going on, grouped by their next character in class order.
    std::ranges::sort(order, [&](int A, int B) {
        const std::wstring_view a = KeyOf(A);
        const std::wstring_view b = KeyOf(B);
        if (a == b) return A < B;
        return std::ranges::lexicographical_compare(a, b);  // as the classes are ordered
    });
    FFirstChild.clear();
    FLabel.assign(1, 0);
    FOutput.assign(1, kNone);
    std::vector<int> depth(1, 0);
    std::vector<int> rangeBeg(1, 0);
    std::vector<int> rangeEnd(1, static_cast<int>(order.size()));
    for (std::size_t s = 0; s < depth.size(); ++s) {
        const int d = depth[s];
        int i = rangeBeg[s];
        const int end = rangeEnd[s];
        for (int* last = &FOutput[s]; i < end && FLength[order[i]] == d; ++i) {
            *last = order[i];
            last = &FSameKey[order[i]];
        }
        FFirstChild.push_back(static_cast<int>(depth.size()));
        while (i < end) {
            const wchar_t c = std::wstring_view(KeyOf(order[i]))[d];
            int j = i + 1;
            while (j < end && std::wstring_view(KeyOf(order[j]))[d] == c)
                ++j;
            FLabel.push_back(ClassOf(c));
            FOutput.push_back(kNone);
            depth.push_back(d + 1);
            rangeBeg.push_back(i);
            rangeEnd.push_back(j);
            i = j;
        }
    }
    const int states = static_cast<int>(depth.size());
    FFirstChild.push_back(states);

    FFail.assign(states, 0);
    FReport.assign(states, kNone);
    for (int s = 0; s < states; ++s) {
        for (int t = FFirstChild[s]; t < FFirstChild[s + 1]; ++t) {
            if (s != 0) {
                int f = FFail[s];
                while (f != 0 && Child(f, FLabel[t]) == 0)
                    f = FFail[f];
                FFail[t] = Child(f, FLabel[t]);
            }
            FReport[t] = FOutput[t] != kNone ? t : FReport[FFail[t]];
        }
    }

    // A state's row is its fail state's (the root's stays all 0) with its own children.
    FRowShift = 0;
    while ((std::int64_t{1} << FRowShift) < FClasses)
        ++FRowShift;
    FDenseStates = std::clamp(kDenseBudget >> FRowShift, 1, states);
    FDense.assign(std::size_t(FDenseStates) << FRowShift, 0);
    for (int s = 0; s < FDenseStates; ++s) {
        const auto row = FDense.begin() + (std::ptrdiff_t{s} << FRowShift);
        const auto failRow = FDense.begin() + (std::ptrdiff_t{FFail[s]} << FRowShift);
        if (s != 0) std::copy_n(failRow, FClasses, row);
        for (int t = FFirstChild[s]; t < FFirstChild[s + 1]; ++t)
            row[FLabel[t]] = 2 * t + (FReport[t] != kNone ? 1 : 0);
    }
}

inline void TKeywordMatcher::Step(int& State, const wchar_t* Text, int Pos, int StartLimit,
                                  std::vector<TOccurrence>& Out) const {
    const int c = ClassOf(Text[Pos]);
    if (c == 0) {
        State = 0;  // in no keyword
        return;
    }
    int state = State;
    int next = 0;
    while (state >= FDenseStates && (next = Child(state, c)) == 0)
        state = FFail[state];
    bool reports;
    if (state >= FDenseStates) {
        state = next;
        reports = FReport[state] != kNone;
    } else {
        const int move = FDense[(std::size_t(state) << FRowShift) + c];
        state = move >> 1;
        reports = (move & 1) != 0;
    }
    State = state;
    if (!reports) return;
    for (int s = FReport[state]; s != kNone; s = FReport[FFail[s]]) {
        for (int k = FOutput[s]; k != kNone; k = FSameKey[k]) {
            const int start = Pos + 1 - FLength[k];
            if (start < StartLimit) Out.push_back(TOccurrence{k, start});
        }
    }
}

inline void TKeywordMatcher::FindAll(const wchar_t* Text, int Length, TOccurrences& Found) const {
    for (std::vector<TOccurrence>& part : Found)
        part.clear();
    if (FFail.size() <= 1 || Length <= 0) return;
    // Each sweep but the last goes on past its part for the occurrences that start in it.
    const int parts = Length >= kSplitLength ? kSweeps : 1;
    std::array<int, kSweeps> pos{};
    std::array<int, kSweeps> end{};
    std::array<int, kSweeps> limit{};
    std::array<int, kSweeps> state{};
    for (int p = 0; p < kSweeps; ++p) {
        pos[p] = p < parts ? static_cast<int>(std::int64_t{Length} * p / parts) : Length;
        limit[p] =
            p + 1 < parts ? static_cast<int>(std::int64_t{Length} * (p + 1) / parts) : Length;
        end[p] = static_cast<int>(
            std::min<std::int64_t>(Length, std::int64_t{limit[p]} + FMaxLength - 1));
        if (p >= parts) end[p] = pos[p];
    }
    for (bool going = true; going;) {
        going = false;
        for (int p = 0; p < kSweeps; ++p) {
            if (state[p] == 0) pos[p] = SkipFromRoot(Text, pos[p], end[p]);
            if (pos[p] >= end[p]) continue;
            Step(state[p], Text, pos[p]++, limit[p], Found[p]);
            going = true;
        }
    }
}
