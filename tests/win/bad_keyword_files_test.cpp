// The editor started on keyword files that are not what a person writes
// (tests/host/bad_keyword_files.h): it comes up every time, shows one box at the most
// (only for keys too long, naming their lines) and none again while it paints, and the
// well-formed entries colour their keys on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor_windows.h"
#include "tests/host/bad_keyword_files.h"
#include "win_test_support.h"

namespace {

using namespace bad_keyword_files;

void WriteBytes(const std::wstring& Name, const std::string& Bytes) {
    std::ofstream out(Name.c_str(), std::ios::binary);
    out << Bytes;
}

int Sign(int V) {
    return (V > 0) - (V < 0);
}

// The pixels of a key drawn in Color over the memo's white: smoothing blends its edges
// with the white, which keeps the order of the colour's red, green and blue; plain black
// text blends into greys.
int PixelsTintedLike(const TWindowPixels& Pixels, COLORREF Color) {
    auto order = [](COLORREF C) {
        const int r = GetRValue(C), g = GetGValue(C), b = GetBValue(C);
        return std::array<int, 3>{Sign(r - g), Sign(g - b), Sign(r - b)};
    };
    int tinted = 0;
    for (std::size_t i = 0; i < Pixels.Size(); ++i) {
        const std::array<int, 3> pixel = order(Pixels.At(i));
        tinted += pixel != std::array<int, 3>{} && pixel == order(Color) ? 1 : 0;
    }
    return tinted;
}

// The pixels of the memo's characters At to At + Length - 1 (on one line) when the whole
// of them is in view.
std::optional<TWindowPixels> PixelsInView(TColorMemo& Memo, std::size_t At, std::size_t Length) {
    const auto beg = static_cast<DWORD>(SendMessageW(Memo.Handle(), EM_POSFROMCHAR, At, 0));
    const auto end =
        static_cast<DWORD>(SendMessageW(Memo.Handle(), EM_POSFROMCHAR, At + Length, 0));
    if (beg == 0xFFFFFFFF || end == 0xFFFFFFFF) return std::nullopt;
    RECT client{};
    GetClientRect(Memo.Handle(), &client);
    const RECT text{static_cast<short>(LOWORD(beg)), static_cast<short>(HIWORD(beg)),
                    static_cast<short>(LOWORD(end)),
                    static_cast<short>(HIWORD(beg)) + Memo.Canvas().TextMetrics().tmHeight};
    if (text.left < 0 || text.top < 0 || text.right <= text.left || text.right > client.right ||
        text.bottom > client.bottom)
        return std::nullopt;
    return TWindowPixels(Memo.Handle(), text);
}

// The box that names the lines of keys too long begins so.
const std::wstring kKeyTooLong = L"Velmora HTML: Key too long\r\n\r\nThe keyword file ";

TEST(BadKeywordFiles, TheEditorComesUpWithOneBoxAtMostAndColoursTheWellFormedEntries) {
    const TWorkingFolder folder(L"velmora-bad-keywords-");
    TRecordingDialogs dialogs;
    for (const TBadFile& row : Rows()) {
        SCOPED_TRACE(row.Name);
        dialogs.ErrorBoxes.clear();
        WriteBytes(L"Tagloom.dat", row.Bytes);
        std::unique_ptr<TForm1> form = FreshMainWindow();
        TColorMemo& memo = *form->ColorMemo1;
        ASSERT_EQ(memo.ColorRules().Count(), 1);
        EXPECT_EQ(memo.ColorRules().Items(0)->Keywords().Count(), static_cast<int>(row.Entries));
        form->Show();
        // A character after the last key, where EM_POSFROMCHAR tells where that key ends.
        memo.SetText(row.Document + L" .");
        for (int paint = 0; paint < 4; ++paint) {
            InvalidateRect(memo.Handle(), nullptr, TRUE);
            UpdateWindow(memo.Handle());
            PumpMessages();
        }
        if (row.Refused.empty()) {
            EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{});
        } else {
            ASSERT_EQ(dialogs.ErrorBoxes.size(), 1u);
            EXPECT_EQ(dialogs.ErrorBoxes[0].rfind(kKeyTooLong, 0), 0u) << "another box";
            EXPECT_NE(dialogs.ErrorBoxes[0].find(L"line " + std::to_wstring(row.Refused[0])),
                      std::wstring::npos);
        }

        // Each key in view whose colour shows on the memo's white has pixels of it.
        int seen = 0;
        for (const TShown& shown : row.Shown) {
            if (shown.Color == clWhite) continue;
            const std::size_t at = row.Document.find(shown.Key);
            const std::optional<TWindowPixels> pixels = PixelsInView(memo, at, shown.Key.size());
            if (!pixels) continue;
            EXPECT_GT(PixelsTintedLike(*pixels, shown.Color), 0)
                << "key of " << shown.Key.size() << " characters at " << at;
            ++seen;
        }
        EXPECT_EQ(seen > 0, std::any_of(row.Shown.begin(), row.Shown.end(),
                                        [](const TShown& S) { return S.Color != clWhite; }));
        // Plain text is black on white, its edges smoothed in greys.
        for (const std::wstring& plain : row.Plain) {
            const std::size_t at = row.Document.find(plain);
            const std::optional<TWindowPixels> pixels = PixelsInView(memo, at, plain.size());
            ASSERT_TRUE(pixels) << "text of " << plain.size() << " characters at " << at;
            int tinted = 0;
            for (std::size_t i = 0; i < pixels->Size(); ++i) {
                const COLORREF c = pixels->At(i);
                tinted += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c) ? 1 : 0;
            }
            EXPECT_EQ(tinted, 0) << "coloured: text of " << plain.size() << " characters at " << at;
        }
        form->Hide();
        form.reset();
        Form1 = nullptr;
    }
}

}  // namespace
