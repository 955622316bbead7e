/*
 * Serves a text byte by byte from a buffer that only Peek refills, through the caller's read
 * function. Next just steps on, so it must follow a Peek that did not return -1.
 */
#include "platform/text_reader.h"

namespace {
constexpr int kEndOfFile = 26;
}

TTextReader::TTextReader(TReadFunction Read, std::size_t BufferSize)
    : FRead(std::move(Read)), FBuffer(BufferSize < 4 ? 4 : BufferSize) {}

int TTextReader::Peek() {
    if (FPos == FEnd && !FAtEnd) {
        FPos = 0;
        FEnd = FRead(FBuffer.data(), FBuffer.size());
        if (FEnd == 0) FAtEnd = true;
    }
    if (FPos == FEnd) return -1;
    // Unsigned, so that a byte 0xFF gives 255 and not the -1 of the end.
    return static_cast<unsigned char>(FBuffer[FPos]);
}

bool TTextReader::Eof() {
    const int c = Peek();
    return c < 0 || c == kEndOfFile;
}

std::string TTextReader::ReadLn() {
    std::string line;
    for (;;) {
        const int c = Peek();
        // Byte 26 is not passed, so later calls stop here again.
        if (c < 0 || c == kEndOfFile) return line;
        Next();
        if (c == '\r') {
            // This Peek may refill, which joins a CR LF split between two buffers.
            if (Peek() == '\n') Next();
            return line;
        }
        line.push_back(static_cast<char>(c));
    }
}

bool TTextReader::SkipUtf8Bom() {
    // The mark stands only at the start of a file, so it lies within the first buffer.
    if (Peek() != 0xEF || FEnd - FPos < 3) return false;
    if (static_cast<unsigned char>(FBuffer[FPos + 1]) != 0xBB ||
        static_cast<unsigned char>(FBuffer[FPos + 2]) != 0xBF) {
        return false;
    }
    FPos += 3;
    return true;
}
