// Work done in pieces by two steps that could overlap, such as encoding a text and writing
// it to a file: two threads of their own make the pieces while the calling thread takes
// those made before.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Fills Buffer with piece Index and returns its size.
using TMakePiece = std::function<std::size_t(std::size_t Index, char* Buffer)>;
using TTakePiece = std::function<void(std::string_view Piece)>;

// Makes Count pieces of at most BufferSize bytes with Make, on threads of their own when
// there are several (Make must allow calls side by side for different pieces), and hands
// them to Take on the calling thread, in order, each as soon as it is made. An exception of either
// step stops both and reaches the caller: one of Take's after no more pieces are taken, one of
// Make's after the pieces made before it.
void OverlapPieces(std::size_t Count, std::size_t BufferSize, const TMakePiece& Make,
                   const TTakePiece& Take);
