/*
 * Feeds byte strings to the line reader through a callback that hands out at most one buffer of
 * bytes per call, and compares the lines that come back. A table of inputs runs with a tiny and a
 * large buffer, because the split into lines must not depend on where a refill falls. Separate
 * tests cover a UTF-8 mark at the start and a read that throws.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads from bytes as a file would, a buffer at a time.
TTextReader::TReadFunction FileOf(const std::string& bytes) {
    // The bytes are captured by reference, so the string must outlive the reader. The position
    // lives in the closure, and at the end of the bytes the call returns 0.
    return [&bytes, pos = std::size_t{0}](char* buffer, std::size_t room) mutable {
        const std::size_t n = std::min(room, bytes.size() - pos);
        bytes.copy(buffer, n, pos);
        pos += n;
        return n;
    };
}

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t bufferSize) {
    TTextReader reader(FileOf(bytes), bufferSize);
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.ReadLn());
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// The literal after byte 26 is split in two because a hex escape would otherwise take the
// following "a" as another digit.
const LineCase kCases[] = {
    {"last line without line end", "<B>;red\r\n<I>;blue", {"<B>;red", "<I>;blue"}},
    {"final line end adds no entry", "<B>;red\r\n", {"<B>;red"}},
    {"empty line between two line ends", "<B>;red\r\n\r\n", {"<B>;red", ""}},
    {"empty lines inside", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
    {"LF-only file is one entry", "a\nb\nc\n", {"a\nb\nc\n"}},
    {"lone CR ends a line", "a\rb", {"a", "b"}},
    {"CR CR LF is an empty line", "a\r\r\nb", {"a", "", "b"}},
    {"LF before CR stays in the line", "a\n\r\nb", {"a\n", "b"}},
    {"byte 26 ends the file", std::string("a\r\nb\x1a\r\nc\r\n"), {"a", "b"}},
    {"byte 26 first",
     std::string("\x1a"
                 "a\r\n"),
     {}},
    {"empty file", "", {}},
    {"one line end only", "\r\n", {""}},
    {"high bytes pass through", "\xA9;red", {"\xA9;red"}},
};

TEST(TextReader, SplitsLinesAsTheRunTimeDoes) {
    for (const LineCase& c : kCases) {
        // A four-byte buffer splits CR LF pairs across refills.
        for (std::size_t bufferSize : {std::size_t{4}, std::size_t{4096}}) {
            EXPECT_EQ(ReadAll(c.bytes, bufferSize), c.lines) << c.name << ", buffer " << bufferSize;
        }
    }
}

TEST(TextReader, SkipsALeadingUtf8MarkOnly) {
    const std::string bytes = "\xEF\xBB\xBF<B>;red\r\n\xEF\xBB\xBFx";
    TTextReader reader(FileOf(bytes));
    EXPECT_TRUE(reader.SkipUtf8Bom());
    EXPECT_EQ(reader.ReadLn(), "<B>;red");
    EXPECT_EQ(reader.ReadLn(), "\xEF\xBB\xBFx");
    EXPECT_TRUE(reader.Eof());
    // Reading past the end gives an empty string, not an error.
    EXPECT_EQ(reader.ReadLn(), "");
}

TEST(TextReader, NoMarkLeavesTheTextAlone) {
    // Two of the mark's three bytes: they must still be there for ReadLn after the comparison
    // fails.
    const std::string bytes = "\xEF\xBB";
    TTextReader reader(FileOf(bytes));
    EXPECT_FALSE(reader.SkipUtf8Bom());
    EXPECT_EQ(reader.ReadLn(), "\xEF\xBB");
}

TEST(TextReader, AFailingReadReachesTheCaller) {
    int calls = 0;
    TTextReader reader(
        [&](char* buffer, std::size_t) -> std::size_t {
            // The first call fills the four-byte buffer without a line end, so ReadLn has to ask
            // again and meets the exception.
            if (++calls > 1) throw std::runtime_error("read failed");
            buffer[0] = 'a';
            buffer[1] = 'b';
            buffer[2] = 'c';
            buffer[3] = 'd';
            return 4;
        },
        4);
    EXPECT_THROW(reader.ReadLn(), std::runtime_error);
}

}  // namespace
