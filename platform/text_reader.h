// Reads a text file's lines the way the run-time's text files do: a line ends at a CR,
// an LF right after that CR belongs to the line end, any other LF is an ordinary
// character, a byte 26 ends the file and the last line needs no line end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TTextReader {
  public:
    // Fills the buffer and returns how many bytes it put there, 0 at the end of the file;
    // a failing read throws.
    using TReadFunction = std::function<std::size_t(char* Buffer, std::size_t Room)>;

    explicit TTextReader(TReadFunction Read, std::size_t BufferSize = 4096);

    // True at the end of the file or at a byte 26.
    bool Eof();
    // The next line without its line end; empty at the end of the file.
    std::string ReadLn();
    // Passes over a UTF-8 byte order mark at the current position; true when there was one.
    bool SkipUtf8Bom();

  private:
    int Peek();
    void Next() { ++FPos; }

    TReadFunction FRead;
    std::vector<char> FBuffer;
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
    bool FAtEnd = false;
};
