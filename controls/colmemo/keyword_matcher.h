// One automaton over all keywords of a rule (Aho-Corasick): a single sweep over the text
// finds every occurrence of every keyword, and a character costs the same however many
// keywords share their first characters. When the keywords begin with only a few
// characters, the sweep skips from one of them to the next while it stands at the root.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "controls/colmemo/char_search.h"

class TKeywordMatcher {
  public:
    // KeyOf(k) is the text of keyword k, for k from 0 to Count - 1; empty ones are never found.
    template <class TKeyOf>
    void Build(int Count, TKeyOf KeyOf);

    // The text is swept in this many parts side by side, so that the steps of one need not
    // wait for the steps of another.
    static constexpr int kSweeps = 3;
    // Where a sweep stood after a character at which some keyword ends, Offset characters
    // from the sweep's beginning.
    struct TEnd {
        std::uint32_t At;
        int Offset;
    };
    // The sweeps' record of where keywords end, kept by the caller to be reused.
    using TScratch = std::array<std::vector<TEnd>, kSweeps>;
    // Every occurrence in the Length characters of Text, occurrences that overlap included:
    // Visit(Keyword, Start) for each, by the parts of the text in order and within a part in
    // the order of the occurrences' last characters. With FoldCase the text is read as if
    // a to z were A to Z.
    template <class TVisit>
    void FindAll(const wchar_t* Text, int Length, bool FoldCase, TScratch& Scratch,
                 TVisit Visit) const;

  private:
    static constexpr int kNone = -1;
    // Entries of the table of the first states' moves; the other states search their children.
    static constexpr int kDenseBudget = 1 << 17;

    // Texts shorter than this are swept in one piece.
    static constexpr int kSplitLength = 256;
    // Keywords that begin with at most this many characters (letters counted in both
    // cases when the case is folded) are looked for from one of them to the next.
    static constexpr int kFirstChars = 4;
    // The characters a keyword may begin with in the text, unused places repeating the
    // first; none when there are more of them than kFirstChars.
    struct TFirstChars {
        bool Any = false;
        std::array<wchar_t, kFirstChars> Chars{};
    };
    // Steps a skipping sweep takes from a first character before it looks for the root.
    static constexpr int kFirstSteps = 2;

    // A sweep stands at a state's place ("At"): the start of its row in FMoves for the
    // states that have one, FDenseEnd onwards for the others.
    std::uint32_t AtOf(int State) const {
        return State < FDenseStates ? std::uint32_t(State) << FRowShift
                                    : FDenseEnd + std::uint32_t(State - FDenseStates);
    }
    int StateAt(std::uint32_t At) const {
        return At < FDenseEnd ? static_cast<int>(At >> FRowShift)
                              : static_cast<int>(At - FDenseEnd) + FDenseStates;
    }
    // A move over character C from the state at At gives twice the next state's place,
    // plus 1 when some keyword ends there. The movers hold the tables in members of their
    // own, so that the sweeps keep them in registers while they write their records.
    //
    // The mover for any set of keywords.
    struct TMoves {
        const TKeywordMatcher* Matcher;
        const std::uint32_t* PageAt;
        const std::uint32_t* Dense;
        std::uint32_t DenseEnd;

        std::uint32_t operator()(std::uint32_t At, wchar_t C) const {
            const int c = Matcher->ClassOf(C, PageAt);
            if (At < DenseEnd) [[likely]]
                return Dense[At + c];
            return Matcher->MoveFromSparse(Matcher->StateAt(At), c);
        }
    };
    // The mover when every state has its row and every keyword character lies below 65536
    // (always so where wchar_t has 16 bits): a move is three loads and no test.
    // The classes of the first 256 characters, where most text lies, are read from their
    // page directly.
    struct TRowMoves {
        const std::uint32_t* Dense;
        const std::uint32_t* PageAt;
        const int* PageClasses;
        const int* FirstPage;

        TRowMoves(const std::uint32_t* Dense, const std::uint32_t* PageAt, const int* PageClasses)
            : Dense(Dense),
              PageAt(PageAt),
              PageClasses(PageClasses),
              FirstPage(PageClasses + PageAt[0]) {}

        std::uint32_t operator()(std::uint32_t At, wchar_t C) const {
            const auto c = static_cast<std::uint32_t>(C);
            if (c < 256) [[likely]]
                return Dense[At + FirstPage[c]];
            const int cls =
                PageClasses[PageAt[std::min<std::uint32_t>(c >> 8, kPages)] + (c & 255)];
            return Dense[At + cls];
        }
    };
    std::uint32_t MoveFromSparse(int State, int Class) const;
    // One of the parts of the text swept side by side: it starts at Begin from the root,
    // stands at Pos, ends at End at the latest and reports the occurrences that start before
    // Limit. Ends is where it records the next end of a keyword.
    struct TSweep {
        int Begin = 0;
        int Pos = 0;
        int End = 0;
        int Limit = 0;
        std::uint32_t At = 0;
        TEnd* Ends = nullptr;
    };
    // The three sweeps in step over the characters of the shortest part.
    template <class TMover>
    static void SweepInStep(TMover MoveOf, const wchar_t* Text, std::array<TSweep, 3>& Sweeps);
    // Sweeps on to the sweep's End, or only up to its Limit once it stands at the root.
    void SweepOn(const wchar_t* Text, const std::uint32_t* PageAt, TSweep& Sweep) const;
    // One sweep over the whole text that passes over the characters no keyword begins with
    // while it stands at the root.
    template <class TMover>
    static void SweepSkipping(TMover MoveOf, const wchar_t* Text, const TFirstChars& Firsts,
                              TSweep& Sweep);
    // Visits the occurrences ending at each of Ends that start before the sweep's Limit.
    template <class TVisit>
    void Report(std::span<const TEnd> Ends, const TSweep& Sweep, TVisit& Visit) const;
    // The characters of the keywords, numbered from 1 in their order; 0 for all others.
    // PageAt is FPageAt, or FFoldedPageAt for a text read with its case folded.
    int ClassOf(wchar_t C, const std::uint32_t* PageAt) const;
    // The child of State through class Class, or 0 (the root, which is nobody's child).
    int Child(int State, int Class) const;
    // FFirsts and FFoldedFirsts, from the keywords' first characters.
    template <class TKeyOf>
    void FindFirstChars(int Count, TKeyOf KeyOf);
    static TFirstChars FirstCharsOf(std::vector<wchar_t> Chars);

    // The class of a character C below 65536 is FPageClasses[FPageAt[C >> 8] + (C & 255)];
    // the pages without a keyword's character are one page of 0s, and so is the page after
    // the last, FPageAt[kPages], for the characters from 65536 up. FFoldedPageAt is the
    // same but for its first page, where a to z have the classes of A to Z.
    static constexpr std::uint32_t kPages = 256;
    std::array<std::uint32_t, kPages + 1> FPageAt{};
    std::array<std::uint32_t, kPages + 1> FFoldedPageAt{};
    std::vector<int> FPageClasses;
    std::vector<wchar_t> FChars;  // the class of FChars[i] is i + 1
    bool FAstralChars = false;    // some keyword character lies from 65536 up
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
    // The keywords ending at each state, down its report chain and through the keywords of
    // equal text: FEnding[FEndingAt[s]] to FEnding[FEndingAt[s + 1] - 1].
    std::vector<int> FEndingAt;
    std::vector<int> FEnding;
    std::vector<int> FLength;  // per keyword
    int FMaxLength = 0;
    TFirstChars FFirsts;        // for the text as it is
    TFirstChars FFoldedFirsts;  // for the text read with its case folded
    // The moves (as the movers give them) of each of the first FDenseStates states for every
    // class, fail links followed: the shallow states, where a sweep spends most of its
    // characters, or all states when the table fits the budget.
    std::vector<std::uint32_t> FMoves;
    int FDenseStates = 0;
    bool FAllRows = false;        // every state has its row and TRowMoves may sweep
    std::uint32_t FDenseEnd = 0;  // FDenseStates rows
    int FRowShift = 0;            // a row holds 1 << FRowShift entries, at least FClasses
};

inline int TKeywordMatcher::ClassOf(wchar_t C, const std::uint32_t* PageAt) const {
    const auto c = static_cast<std::uint32_t>(C);
    if (c < (kPages << 8)) return FPageClasses[PageAt[c >> 8] + (c & 255)];
    if (!FAstralChars) return 0;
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
    FPageAt.fill(0);
    FPageClasses.assign(256, 0);
    FAstralChars = false;
    for (std::size_t i = 0; i < FChars.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(FChars[i]);
        if (c >= (kPages << 8)) {
            FAstralChars = true;
            continue;
        }
        if (FPageAt[c >> 8] == 0) {
            FPageAt[c >> 8] = static_cast<std::uint32_t>(FPageClasses.size());
            FPageClasses.resize(FPageClasses.size() + 256, 0);
        }
        FPageClasses[FPageAt[c >> 8] + (c & 255)] = static_cast<int>(i) + 1;
    }
    FFoldedPageAt = FPageAt;
    if (const std::uint32_t page = FPageAt[0]; page != 0) {
        const std::uint32_t folded = static_cast<std::uint32_t>(FPageClasses.size());
        FPageClasses.resize(folded + 256);
        std::copy_n(FPageClasses.begin() + page, 256, FPageClasses.begin() + folded);
        for (std::uint32_t c = 'a'; c <= 'z'; ++c)
            FPageClasses[folded + c] = FPageClasses[page + c - 32];
        FFoldedPageAt[0] = folded;
    }
    FindFirstChars(Count, KeyOf);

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
            FLabel.push_back(ClassOf(c, FPageAt.data()));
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

    FEndingAt.assign(std::size_t(states) + 1, 0);
    FEnding.clear();
    for (int s = 0; s < states; ++s) {
        FEndingAt[s] = static_cast<int>(FEnding.size());
        for (int r = FReport[s]; r != kNone; r = FReport[FFail[r]]) {
            for (int k = FOutput[r]; k != kNone; k = FSameKey[k])
                FEnding.push_back(k);
        }
    }
    FEndingAt[states] = static_cast<int>(FEnding.size());

    // A state's row is its fail state's (the root's stays all 0) with its own children.
    FRowShift = 0;
    while ((std::int64_t{1} << FRowShift) < FClasses)
        ++FRowShift;
    FDenseStates = std::clamp(kDenseBudget >> FRowShift, 1, states);
    FDenseEnd = std::uint32_t(FDenseStates) << FRowShift;
    FAllRows = FDenseStates == states && !FAstralChars;
    FMoves.assign(FDenseEnd, 0);
    for (int s = 0; s < FDenseStates; ++s) {
        const auto row = FMoves.begin() + AtOf(s);
        if (s != 0) std::copy_n(FMoves.begin() + AtOf(FFail[s]), FClasses, row);
        for (int t = FFirstChild[s]; t < FFirstChild[s + 1]; ++t)
            row[FLabel[t]] = 2 * AtOf(t) + (FReport[t] != kNone ? 1 : 0);
    }
}

template <class TKeyOf>
void TKeywordMatcher::FindFirstChars(int Count, TKeyOf KeyOf) {
    std::vector<wchar_t> exact;
    std::vector<wchar_t> folded;
    for (int k = 0; k < Count; ++k) {
        const std::wstring_view key = KeyOf(k);
        if (key.empty()) continue;
        const wchar_t c = key.front();
        exact.push_back(c);
        // Read with its case folded, the text matches a keyword's A to Z with both cases
        // and its a to z never.
        if (c >= L'A' && c <= L'Z') {
            folded.push_back(c);
            folded.push_back(static_cast<wchar_t>(c + 32));
        } else if (c < L'a' || c > L'z') {
            folded.push_back(c);
        }
    }
    FFirsts = FirstCharsOf(std::move(exact));
    FFoldedFirsts = FirstCharsOf(std::move(folded));
}

inline TKeywordMatcher::TFirstChars TKeywordMatcher::FirstCharsOf(std::vector<wchar_t> Chars) {
    std::ranges::sort(Chars);
    Chars.erase(std::unique(Chars.begin(), Chars.end()), Chars.end());
    TFirstChars firsts;
    if (Chars.empty() || Chars.size() > std::size_t(kFirstChars)) return firsts;
    firsts.Any = true;
    firsts.Chars.fill(Chars.front());
    std::ranges::copy(Chars, firsts.Chars.begin());
    return firsts;
}

inline std::uint32_t TKeywordMatcher::MoveFromSparse(int State, int Class) const {
    if (Class == 0) return 0;  // in no keyword
    int next = 0;
    while (State >= FDenseStates && (next = Child(State, Class)) == 0)
        State = FFail[State];
    if (State < FDenseStates) return FMoves[AtOf(State) + Class];
    return 2 * AtOf(next) + (FReport[next] != kNone ? 1 : 0);
}

template <class TMover>
void TKeywordMatcher::SweepInStep(TMover MoveOf, const wchar_t* Text,
                                  std::array<TSweep, 3>& Sweeps) {
    // Each sweep is three locals, so that all stay in registers.
    const wchar_t* text0 = Text + Sweeps[0].Begin;
    const wchar_t* text1 = Text + Sweeps[1].Begin;
    const wchar_t* text2 = Text + Sweeps[2].Begin;
    TEnd* ends0 = Sweeps[0].Ends;
    TEnd* ends1 = Sweeps[1].Ends;
    TEnd* ends2 = Sweeps[2].Ends;
    std::uint32_t at0 = 0;
    std::uint32_t at1 = 0;
    std::uint32_t at2 = 0;
    auto step = [&MoveOf](std::uint32_t& At, TEnd*& Ends, wchar_t C, int Offset) {
        const std::uint32_t move = MoveOf(At, C);
        At = move >> 1;
        *Ends = TEnd{At, Offset};
        Ends += move & 1;
    };
    const int common = Sweeps[0].Limit - Sweeps[0].Begin;
    for (int i = 0; i < common; ++i) {
        step(at0, ends0, text0[i], i);
        step(at1, ends1, text1[i], i);
        step(at2, ends2, text2[i], i);
    }
    Sweeps[0].At = at0;
    Sweeps[1].At = at1;
    Sweeps[2].At = at2;
    Sweeps[0].Ends = ends0;
    Sweeps[1].Ends = ends1;
    Sweeps[2].Ends = ends2;
    for (TSweep& sweep : Sweeps)
        sweep.Pos += common;
}

inline void TKeywordMatcher::SweepOn(const wchar_t* Text, const std::uint32_t* PageAt,
                                     TSweep& Sweep) const {
    const TMoves moveOf{this, PageAt, FMoves.data(), FDenseEnd};
    for (; Sweep.Pos < Sweep.End && (Sweep.At != 0 || Sweep.Pos < Sweep.Limit); ++Sweep.Pos) {
        const std::uint32_t move = moveOf(Sweep.At, Text[Sweep.Pos]);
        Sweep.At = move >> 1;
        *Sweep.Ends = TEnd{Sweep.At, Sweep.Pos - Sweep.Begin};
        Sweep.Ends += move & 1;
    }
}

template <class TMover>
void TKeywordMatcher::SweepSkipping(TMover MoveOf, const wchar_t* Text, const TFirstChars& Firsts,
                                    TSweep& Sweep) {
    TEnd* ends = Sweep.Ends;
    const int end = Sweep.End;
    char_search::VisitEach(Text, 0, end, Firsts.Chars, [&](int First) {
        std::uint32_t at = 0;
        int pos = First;
        auto step = [&] {
            const std::uint32_t move = MoveOf(at, Text[pos]);
            at = move >> 1;
            *ends = TEnd{at, pos};
            ends += move & 1;
            ++pos;
        };
        // From a keyword's first character the text mostly leads back to the root within a
        // few characters: those are stepped without a test, whose varying outcome would be
        // mispredicted.
        if (pos + kFirstSteps <= end) {
            for (int i = 0; i < kFirstSteps; ++i)
                step();
        } else {
            step();
        }
        while (at != 0 && pos < end)
            step();
        return pos;
    });
    Sweep.Ends = ends;
}

template <class TVisit>
void TKeywordMatcher::Report(std::span<const TEnd> Ends, const TSweep& Sweep, TVisit& Visit) const {
    for (const TEnd& end : Ends) {
        const int state = StateAt(end.At);
        const int last = Sweep.Begin + end.Offset;
        for (int i = FEndingAt[state]; i < FEndingAt[state + 1]; ++i) {
            const int k = FEnding[i];
            const int start = last + 1 - FLength[k];
            if (start < Sweep.Limit) Visit(k, start);
        }
    }
}

template <class TVisit>
void TKeywordMatcher::FindAll(const wchar_t* Text, int Length, bool FoldCase, TScratch& Scratch,
                              TVisit Visit) const {
    if (FFail.size() <= 1 || Length <= 0) return;
    const std::uint32_t* pageAt = FoldCase ? FFoldedPageAt.data() : FPageAt.data();
    const TFirstChars& firsts = FoldCase ? FFoldedFirsts : FFirsts;
    const TRowMoves rowMoves{FMoves.data(), pageAt, FPageClasses.data()};
    const TMoves moves{this, pageAt, FMoves.data(), FDenseEnd};
    std::array<TSweep, kSweeps> sweeps{};
    if (firsts.Any) {
        TSweep& sweep = sweeps[0];
        sweep.End = sweep.Limit = Length;
        if (Scratch[0].size() < std::size_t(Length)) Scratch[0].resize(Length);
        sweep.Ends = Scratch[0].data();
        if (FAllRows) {
            SweepSkipping(rowMoves, Text, firsts, sweep);
        } else {
            SweepSkipping(moves, Text, firsts, sweep);
        }
        Report(std::span<const TEnd>(Scratch[0].data(), sweep.Ends), sweep, Visit);
        return;
    }
    // Each sweep but the last goes on past its part for the occurrences that start in it.
    const int parts = Length >= kSplitLength ? kSweeps : 1;
    static_assert(kSweeps == 3, "SweepInStep takes three sweeps");
    for (int p = 0; p < parts; ++p) {
        TSweep& sweep = sweeps[p];
        sweep.Begin = static_cast<int>(std::int64_t{Length} * p / parts);
        sweep.Pos = sweep.Begin;
        sweep.Limit =
            p + 1 < parts ? static_cast<int>(std::int64_t{Length} * (p + 1) / parts) : Length;
        sweep.End = static_cast<int>(
            std::min<std::int64_t>(Length, std::int64_t{sweep.Limit} + FMaxLength - 1));
        std::vector<TEnd>& record = Scratch[p];
        if (record.size() < std::size_t(sweep.End - sweep.Begin))
            record.resize(sweep.End - sweep.Begin);
        sweep.Ends = record.data();
    }
    if (parts == kSweeps) {
        if (FAllRows) {
            SweepInStep(rowMoves, Text, sweeps);
        } else {
            SweepInStep(moves, Text, sweeps);
        }
    }
    for (int p = 0; p < parts; ++p) {
        TSweep& sweep = sweeps[p];
        SweepOn(Text, pageAt, sweep);
        Report(std::span<const TEnd>(Scratch[p].data(), sweep.Ends), sweep, Visit);
    }
}
