// Finding a text in a document, forwards or backwards, as a Find dialog asks.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct TTextSearch {
    std::wstring_view What;
    bool Down = true;
    // Only where neither the character before nor the one after belongs to a word.
    bool WholeWord = false;
    bool (*IsWordChar)(wchar_t) = nullptr;
};

// The start of the first match at or after From (Down), or of the last one that ends at or
// before From; nothing when there is none. Letter case counts as it stands: fold Text and
// What alike beforehand for a search that ignores it.
std::optional<std::size_t> FindInText(std::wstring_view Text, std::size_t From,
                                      const TTextSearch& Search);
