#include "documents/overlapped_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Piece I is I + 1 copies of the letter 'a' + I, so a piece taken from the wrong buffer,
// out of order or twice shows.
std::size_t MakeLetters(std::size_t Index, char* Buffer) {
    std::memset(Buffer, 'a' + static_cast<int>(Index), Index + 1);
    return Index + 1;
}

TEST(OverlapPieces, TakesEveryPieceInOrderOnTheCallingThread) {
    for (const std::size_t count : {0u, 1u, 2u, 3u, 25u}) {
        SCOPED_TRACE(count);
        std::string taken;
        std::string expected;
        for (std::size_t i = 0; i < count; ++i)
            expected += std::string(i + 1, static_cast<char>('a' + i));
        OverlapPieces(count, 32, MakeLetters, [&](std::string_view Piece) { taken += Piece; });
        EXPECT_EQ(taken, expected);
    }
}

TEST(OverlapPieces, AFailureOfEitherStepStopsBothAndReachesTheCaller) {
    std::atomic<std::size_t> made = 0;
    std::string taken;
    EXPECT_THROW(OverlapPieces(
                     20, 32,
                     [&](std::size_t Index, char* Buffer) {
                         ++made;
                         return MakeLetters(Index, Buffer);
                     },
                     [&](std::string_view Piece) {
                         if (Piece[0] == 'c') throw std::runtime_error("disk full");
                         taken += Piece;
                     }),
                 std::runtime_error);
    EXPECT_EQ(taken, "abb");
    // The makers run at most four pieces ahead of the last one taken.
    EXPECT_LE(made.load(), 6u);

    taken.clear();
    EXPECT_THROW(OverlapPieces(
                     20, 32,
                     [&](std::size_t Index, char* Buffer) {
                         if (Index == 3) throw std::length_error("too long");
                         return MakeLetters(Index, Buffer);
                     },
                     [&](std::string_view Piece) { taken += Piece; }),
                 std::length_error);
    EXPECT_EQ(taken, "abbccc");
}

}  // namespace
