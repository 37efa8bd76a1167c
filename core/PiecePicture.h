#pragma once
// Piece shapes drawn as text and read into cell offsets while compiling. One
// string per row shows the piece's turning states side by side, separated by
// spaces: '#' is a cell, '@' the cell at (PieceX, PieceY) and '.' no cell.
// The cells of a state are listed row by row, left to right.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace ostak {

struct PiecePicture {
  static constexpr int kMaxStates = 4;
  static constexpr int kMaxCells = 5;
  int states = 0;
  int cells = 0;                                                                 // in every state
  std::array<std::array<std::pair<int, int>, kMaxCells>, kMaxStates> offsets{};  // (dx, dy)
};

namespace picture {

// Not constexpr: reaching it while reading a picture stops the build, and the
// compiler shows the reason given here.
void Broken(const char* reason);

constexpr bool IsSpace(char c) { return c == ' '; }

// The k-th run of non-space characters of a row; empty when there is none.
constexpr std::string_view Field(std::string_view row, int k) {
  std::size_t at = 0;
  for (int i = 0;; ++i) {
    while (at < row.size() && IsSpace(row[at])) ++at;
    std::size_t end = at;
    while (end < row.size() && !IsSpace(row[end])) ++end;
    if (at == end || i == k) return row.substr(at, end - at);
    at = end;
  }
}

constexpr int FieldCount(std::string_view row) {
  int n = 0;
  while (!Field(row, n).empty()) ++n;
  return n;
}

}  // namespace picture

// Reads a picture of `Cells` cells in every state.
template <int Cells, std::size_t Rows>
consteval PiecePicture Picture(const char* const (&rows)[Rows]) {
  static_assert(Cells >= 1 && Cells <= PiecePicture::kMaxCells);
  using picture::Broken;
  using picture::Field;
  PiecePicture p;
  p.cells = Cells;
  p.states = picture::FieldCount(rows[0]);
  if (p.states < 1 || p.states > PiecePicture::kMaxStates)
    Broken("a picture shows one to four states");
  for (const char* row : rows)
    if (picture::FieldCount(row) != p.states) Broken("every row shows every state");
  for (int k = 0; k < p.states; ++k) {
    const std::size_t width = Field(rows[0], k).size();
    int refX = 0, refY = 0, refs = 0;
    for (std::size_t y = 0; y < Rows; ++y) {
      const std::string_view state = Field(rows[y], k);
      if (state.size() != width) Broken("a state is as wide in every row");
      for (std::size_t x = 0; x < width; ++x) {
        if (state[x] == '@')
          refX = static_cast<int>(x), refY = static_cast<int>(y), ++refs;
        else if (state[x] != '#' && state[x] != '.')
          Broken("a picture is drawn with '#', '@' and '.'");
      }
    }
    if (refs != 1) Broken("every state marks its reference cell with one '@'");
    int n = 0;
    for (std::size_t y = 0; y < Rows; ++y)
      for (std::size_t x = 0; x < width; ++x)
        if (Field(rows[y], k)[x] != '.') {
          if (n == Cells) Broken("a state has more cells than the piece");
          p.offsets[k][n++] = {static_cast<int>(x) - refX, static_cast<int>(y) - refY};
        }
    if (n != Cells) Broken("a state has fewer cells than the piece");
  }
  return p;
}

}  // namespace ostak
