// Colouring of sample documents against expected files: each sample has its keyword
// list (and begin/end and line-end lists) beside it, and the expected text with every
// drawn run marked as {colour|text}. A mismatch is written next to the expected file
// as .actual for diffing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "fake_edit.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(VELMORA_SOURCE_DIR) / "tests" / "host" / "fixtures";

std::wstring ReadText(const fs::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return std::wstring(bytes.begin(), bytes.end());  // the samples are ASCII
}

TStringList ReadList(const fs::path& Path) {
    TStringList list;
    if (fs::exists(Path)) list.SetText(ReadText(Path));
    return list;
}

std::vector<std::wstring> SplitLines(const std::wstring& Text) {
    std::vector<std::wstring> lines;
    std::wstringstream in(Text);
    for (std::wstring line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::wstring ColourName(TColor Color) {
    static const std::map<TColor, std::wstring> names = {
        {clBlack, L"black"},   {clMaroon, L"maroon"},   {clGreen, L"green"}, {clOlive, L"olive"},
        {clNavy, L"navy"},     {clPurple, L"purple"},   {clTeal, L"teal"},   {clGray, L"gray"},
        {clSilver, L"silver"}, {clRed, L"red"},         {clLime, L"lime"},   {clYellow, L"yellow"},
        {clBlue, L"blue"},     {clFuchsia, L"fuchsia"}, {clAqua, L"aqua"},   {clWhite, L"white"},
    };
    const auto it = names.find(Color);
    if (it != names.end()) return it->second;
    wchar_t hex[16];
    swprintf(hex, 16, L"%06X", static_cast<unsigned>(Color));
    return hex;
}

// The memo with the sample's rules: its keywords as the editor sets them up, then its
// begin/end pairs and line-end keys above them.
class TSample {
  public:
    explicit TSample(const fs::path& Base) {
        TColorRule* words = FMemo.ColorRules().Add();
        words->SetKeyDrawingType(dtKeyShow);
        const TStringList keywords = ReadList(fs::path(Base).replace_extension(".keywords"));
        words->Keywords().Assign(&keywords);
        words->SetZOrder(1);
        words->SetPartWord(true);
        words->SetKeyCase(false);
        const TStringList pairs = ReadList(fs::path(Base).replace_extension(".pairs"));
        if (pairs.Count() > 0) {
            TColorRule* rule = FMemo.ColorRules().Add();
            rule->SetKeyBegEndLst(pairs);
            rule->SetZOrder(2);
            FSpansLines = true;
        }
        const TStringList lineEnds = ReadList(fs::path(Base).replace_extension(".lineend"));
        if (lineEnds.Count() > 0) {
            TColorRule* rule = FMemo.ColorRules().Add();
            rule->SetKeyDrawingType(dtBeginLineEnd);
            rule->SetKeyLineEndLst(lineEnds);
            rule->SetZOrder(3);
        }
        FMemo.SetClientHeight(100000);
    }
    bool SpansLines() const { return FSpansLines; }

    // The lines of Text (CR LF breaks) with the drawn runs marked.
    std::vector<std::wstring> Colour(const std::wstring& Text) {
        FMemo.SetText(Text);
        FMemo.Canvas.Calls.clear();
        FMemo.DrawKeys(false);
        FMemo.DrawKeys(false);  // once the rules are prepared and once without preparing
        std::vector<std::wstring> lines;
        std::wstringstream in(Text);
        for (std::wstring line; std::getline(in, line, L'\n');) {
            if (!line.empty() && line.back() == L'\r') line.pop_back();
            lines.push_back(line);
        }
        // The second pass's calls, from the last to the first so that columns stay put.
        std::vector<TDrawCall> calls(FMemo.Canvas.Calls.begin() + FMemo.Canvas.Calls.size() / 2,
                                     FMemo.Canvas.Calls.end());
        std::sort(calls.begin(), calls.end(), [](const TDrawCall& a, const TDrawCall& b) {
            return a.Y != b.Y ? a.Y > b.Y : a.X > b.X;
        });
        for (const TDrawCall& call : calls) {
            std::wstring& line = lines.at(call.Y / TFakeEdit::LineHeight);
            const std::size_t column = call.X / TFakeEdit::CharWidth;
            line.replace(column, call.Text.size(),
                         L"{" + ColourName(call.FontColor) + L"|" + call.Text + L"}");
        }
        return lines;
    }

  private:
    TFakeEdit FMemo;
    bool FSpansLines = false;
};

std::wstring Join(const std::vector<std::wstring>& Lines) {
    std::wstring text;
    for (const std::wstring& line : Lines)
        text += line + L"\n";
    return text;
}

void Check(const fs::path& Sample) {
    const fs::path expectedPath = fs::path(Sample).replace_extension(".expected");
    const std::vector<std::wstring> expected = SplitLines(ReadText(expectedPath));
    std::vector<std::wstring> source = SplitLines(ReadText(Sample));
    std::wstring crlf;
    for (const std::wstring& line : source)
        crlf += line + L"\r\n";

    TSample sample(Sample);
    const std::vector<std::wstring> whole = sample.Colour(crlf);
    const std::vector<std::wstring> wholeLines(whole.begin(), whole.begin() + source.size());
    if (wholeLines != expected) {
        const std::wstring actual = Join(wholeLines);
        std::ofstream(fs::path(Sample).replace_extension(".actual"), std::ios::binary)
            << std::string(actual.begin(), actual.end());
    }
    EXPECT_EQ(wholeLines, expected) << Sample.filename() << ": the whole document";

    if (sample.SpansLines()) return;  // keys across lines need the lines together
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(sample.Colour(source[i]).at(0), expected.at(i))
            << Sample.filename() << ", line " << i + 1 << " on its own";
    }
}

TEST(ColouringFixtures, EverySampleColoursAsExpected) {
    int samples = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
        const fs::path path = entry.path();
        if (path.extension() == ".html" || path.extension() == ".js") {
            ++samples;
            Check(path);
        }
    }
    EXPECT_GE(samples, 2);
}

}  // namespace
