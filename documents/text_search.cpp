/*
 * Searches forwards with a Boyer-Moore-Horspool searcher or backwards with rfind, puts each match
 * to the whole-word test and moves on by one character when it fails.
 */
#include "documents/text_search.h"

#include <algorithm>
#include <functional>

namespace {

bool IsWholeWord(std::wstring_view Text, std::size_t At, const TTextSearch& Search) {
    // Without a function to tell word characters, a whole-word search takes any match.
    if (!Search.WholeWord || !Search.IsWordChar) return true;
    const std::size_t end = At + Search.What.size();
    if (At > 0 && Search.IsWordChar(Text[At - 1])) return false;
    return end >= Text.size() || !Search.IsWordChar(Text[end]);
}

}  // namespace

std::optional<std::size_t> FindInText(std::wstring_view Text, std::size_t From,
                                      const TTextSearch& Search) {
    const std::wstring_view what = Search.What;
    if (what.empty() || what.size() > Text.size()) return std::nullopt;
    From = std::min(From, Text.size());
    if (Search.Down) {
        const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end());
        for (auto at = Text.begin() + static_cast<std::ptrdiff_t>(From);;) {
            const auto found = std::search(at, Text.end(), searcher);
            if (found == Text.end()) return std::nullopt;
            const auto index = static_cast<std::size_t>(found - Text.begin());
            if (IsWholeWord(Text, index, Search)) return index;
            // One character on, not past the match, so that overlapping ones are tried too.
            at = found + 1;
        }
    }
    if (From < what.size()) return std::nullopt;
    // A match must end by From: with From 5 and three characters to find, the last start is 2.
    for (std::size_t index = From - what.size();; --index) {
        index = Text.rfind(what, index);
        if (index == std::wstring_view::npos) return std::nullopt;
        if (IsWholeWord(Text, index, Search)) return index;
        // Stepping below 0 would wrap round and search again from the end.
        if (index == 0) return std::nullopt;
    }
}
