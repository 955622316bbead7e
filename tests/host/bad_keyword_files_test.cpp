// Keyword files that are not what a person writes (bad_keyword_files.h): each is read as
// start-up reads it (the run-time's reader, entries with keys over the limit left out),
// compiled into the editor's rule and drawn over a document holding its keys. Whatever the
// file, the pass keeps to the control's contract, the well-formed entries colour their
// keys, and the others colour nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "bad_keyword_files.h"
#include "fake_edit.h"
#include "platform/text_reader.h"

namespace {

using namespace bad_keyword_files;

// As start-up reads the file, its bytes taken as the characters of their codes. A line
// whose key is too long is not made wide: it may be the whole of a file of megabytes.
TLoaded Load(const std::string& Bytes) {
    std::size_t pos = 0;
    TTextReader reader([&](char* Buffer, std::size_t Room) {
        const std::size_t n = std::min(Room, Bytes.size() - pos);
        Bytes.copy(Buffer, n, pos);
        pos += n;
        return n;
    });
    reader.SkipUtf8Bom();
    TLoaded loaded;
    for (int line = 1; !reader.Eof(); ++line) {
        const std::string entry = reader.ReadLn();
        if (std::min(entry.find(';'), entry.size()) > MaxKeyLength) {
            loaded.Refused.push_back(line);
            continue;
        }
        const std::wstring wide(entry.begin(), entry.end());
        EXPECT_FALSE(KeyTooLong(wide)) << "line " << line;
        loaded.Entries.push_back(wide);
    }
    return loaded;
}

TEST(BadKeywordFiles, LoadWhatIsWellFormedAndDrawItWithinTheControlsContract) {
    for (const TBadFile& row : Rows()) {
        SCOPED_TRACE(row.Name);
        const TLoaded loaded = Load(row.Bytes);
        EXPECT_EQ(loaded.Entries.size(), row.Entries);
        EXPECT_EQ(loaded.Refused, row.Refused);

        TFakeEdit memo;
        TColorRule& rule = *memo.ColorRules().Add();
        rule.SetKeyDrawingType(dtKeyShow);
        for (const std::wstring& entry : loaded.Entries)
            rule.Keywords().Add(entry);
        rule.SetZOrder(1);
        rule.SetPartWord(true);
        rule.SetKeyCase(false);
        memo.SetText(row.Document);
        // Two passes: the first compiles the rule, the second draws from what it compiled.
        for (int pass = 0; pass < 2; ++pass) {
            memo.Canvas.Calls.clear();
            memo.DrawKeys(false);
        }
        EXPECT_EQ(memo.Misuses, std::vector<std::string>{});
        EXPECT_EQ(memo.Misdrawn, std::vector<std::string>{});

        // Where the document's first occurrence of a text stands.
        auto drawnAt = [&](const std::wstring& Text) -> const TDrawCall* {
            const std::size_t at = row.Document.find(Text);
            const std::size_t lineEnd = row.Document.rfind(L"\r\n", at);
            const std::size_t lineStart = lineEnd == std::wstring::npos ? 0 : lineEnd + 2;
            const int line = static_cast<int>(
                std::count(row.Document.begin(), row.Document.begin() + lineStart, L'\n'));
            const int x = static_cast<int>(at - lineStart) * TFakeEdit::CharWidth;
            for (const TDrawCall& call : memo.Canvas.Calls) {
                if (call.X == x && call.Y == line * TFakeEdit::LineHeight && call.Text == Text)
                    return &call;
            }
            return nullptr;
        };
        for (const TShown& shown : row.Shown) {
            const TDrawCall* call = drawnAt(shown.Key);
            ASSERT_NE(call, nullptr) << "not drawn: key of " << shown.Key.size() << " characters";
            EXPECT_EQ(call->FontColor, shown.Color) << shown.Key.size() << " characters";
        }
        for (const std::wstring& plain : row.Plain) {
            for (const TDrawCall& call : memo.Canvas.Calls)
                EXPECT_EQ(call.Text.find(plain), std::wstring::npos) << "coloured";
        }
    }
}

}  // namespace
