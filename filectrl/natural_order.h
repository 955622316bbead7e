// The order that reads a run of digits as one number, so that "page2" comes before
// "page10".
//
// A name is read as a row of parts: each run of the digits 0-9 is one number, every other
// character a part of its own. Two rows compare part by part, and a row that begins a
// longer one comes first. A number comes before a character; numbers compare by value,
// however many digits they have; characters compare by an order of single characters
// that the caller gives. Names that this leaves equal ("a" and "A" in a
// case-blind order, "01" and "1") are put in the order of their code units, so that two
// different names never tie.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An order of single characters: negative, zero or positive as A comes before B, ties
// with it or comes after it. It must be a strict weak order.
using TCharOrder = std::function<int(wchar_t A, wchar_t B)>;

// Negative, zero or positive as A comes before B, is B or comes after it. Chars is asked
// only about two characters that differ.
int CompareNaturally(std::wstring_view A, std::wstring_view B, const TCharOrder& Chars);

// Puts Names in that order. Chars is asked only to order the distinct characters of the
// names once, not at each comparison.
void SortNaturally(std::vector<std::wstring>& Names, const TCharOrder& Chars);
