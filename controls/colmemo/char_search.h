// Finding a few characters in a text. With SSE2, 64 characters at a time: a block gives a
// mask of where they stand and the places are visited from the mask, so that a search
// costs a mispredicted branch per block that holds some rather than per place found.
// Without it (the 32-bit Windows build, unless SSE2 is enabled), character by character.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#endif

namespace char_search {

#if defined(__SSE2__)

constexpr int kBlock = 64;

// Bit i set when Text[i] is one of Chars, for i from 0 to 63.
template <std::size_t N>
std::uint64_t BlockMask(const wchar_t* Text, const std::array<wchar_t, N>& Chars) {
    // A vector of 16 bytes holds 16 / sizeof(wchar_t) characters; the compares are packed
    // down to a byte a character and read out 16 characters at a time.
    auto equalsAny = [&](int At) {
        __m128i text;
        std::memcpy(&text, Text + At, 16);
        __m128i hits = _mm_setzero_si128();
        for (const wchar_t c : Chars) {
            if constexpr (sizeof(wchar_t) == 2) {
                hits = _mm_or_si128(hits, _mm_cmpeq_epi16(text, _mm_set1_epi16(short(c))));
            } else {
                hits = _mm_or_si128(hits, _mm_cmpeq_epi32(text, _mm_set1_epi32(int(c))));
            }
        }
        return hits;
    };
    std::uint64_t mask = 0;
    for (int at = 0; at < kBlock; at += 16) {
        __m128i bytes;
        if constexpr (sizeof(wchar_t) == 2) {
            bytes = _mm_packs_epi16(equalsAny(at), equalsAny(at + 8));
        } else {
            bytes = _mm_packs_epi16(_mm_packs_epi32(equalsAny(at), equalsAny(at + 4)),
                                    _mm_packs_epi32(equalsAny(at + 8), equalsAny(at + 12)));
        }
        mask |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu) << at;
    }
    return mask;
}

// Bit i set when Text[i] is one of Chars, for the Count characters from Text on.
template <std::size_t N>
std::uint64_t MaskOf(const wchar_t* Text, int Count, const std::array<wchar_t, N>& Chars) {
    if (Count == kBlock) return BlockMask(Text, Chars);
    std::uint64_t mask = 0;
    for (int i = 0; i < Count; ++i) {
        const bool found = std::find(Chars.begin(), Chars.end(), Text[i]) != Chars.end();
        mask |= std::uint64_t{found} << i;
    }
    return mask;
}

#endif

// Visit(At) for each place At from From up to Length where one of Chars stands, in order.
// Visit returns where to go on from, past At: the places before it are passed over.
template <std::size_t N, class TVisit>
void VisitEach(const wchar_t* Text, int From, int Length, const std::array<wchar_t, N>& Chars,
               TVisit Visit) {
#if defined(__SSE2__)
    int base = From;
    while (base < Length) {
        const int count = std::min(kBlock, Length - base);
        std::uint64_t mask = MaskOf(Text + base, count, Chars);
        int next = base + count;
        while (mask != 0) {
            const int went = Visit(base + std::countr_zero(mask)) - base;
            if (went >= count) {
                next = base + went;
                break;
            }
            mask &= ~std::uint64_t{0} << went;
        }
        base = next;
    }
#else
    for (int at = From; at < Length;) {
        if (std::find(Chars.begin(), Chars.end(), Text[at]) != Chars.end()) {
            at = Visit(at);
        } else {
            ++at;
        }
    }
#endif
}

}  // namespace char_search
