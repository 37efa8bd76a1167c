/*
 * Builds each of the three sets of ordinary piece templates once, on its first call, and hands out
 * references to those same static sets after that. Each entry pairs a text picture, which Picture
 * reads into cell offsets at compile time, with its column parts, the preview-grid cells of its
 * spawn shape, the preview shift and an optional turning limit. SmallSet copies two entries of
 * FourCellSet, so calling it also builds the four-cell set.
 */
#include "core/PieceSets.h"

namespace ostak {

namespace {
// A preview cell is therefore 368 twips across. In the 5 x 3 grid, cell index = row * 5 + column.
// The bar's cells 5..8 are the middle row's first four, so their centre lies half a cell left of
// the grid's centre, and a shift of kHalf to the right centres them.
constexpr int kHalf = 184;  // half a preview cell, in twips
}  // namespace

// The shapes are pictures, one row a line: the formatter would pack the rows.
// clang-format off
const PieceSet& FourCellSet() {
  // A function-local static is built on the first call and kept for the program's life. Picture is
  // consteval, so a malformed picture stops the build instead of failing here. In the bar's first
  // state "#@##", the '@' is the reference, which gives the offsets (-1,0), (0,0), (1,0) and
  // (2,0).
  static const PieceSet set = {
      {Picture<4>({"....  .#..",
                   "#@##  .@..",
                   "....  .#..",
                   "....  .#.."}),
       {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       {5, 6, 7, 8}, kHalf, 0},
      {Picture<4>({"#..  .##  ...  .#.",
                   "#@#  .@.  #@#  .@.",
                   "...  .#.  ..#  ##."}),
       {{-1, -1, 0}, {0, 0, 0}, {1, 0, 0}},
       {1, 6, 7, 8}, 0, kHalf},
      {Picture<4>({"..#  .#.  ...  ##.",
                   "#@#  .@.  #@#  .@.",
                   "...  .##  #..  .#."}),
       {{-1, 0, 0}, {0, 0, 0}, {1, -1, 0}},
       {3, 6, 7, 8}, 0, kHalf},
      {Picture<4>({"##.  ..#",
                   ".@#  .@#",
                   "...  .#."}),
       {{-1, -1, -1}, {0, -1, 0}, {1, 0, 0}},
       {1, 2, 7, 8}, 0, kHalf},
      {Picture<4>({".##  .#.",
                   "#@.  .@#",
                   "...  ..#"}),
       {{-1, 0, 0}, {0, -1, 0}, {1, -1, -1}},
       {2, 3, 6, 7}, 0, kHalf},
      {Picture<4>({".#.  .#.  ...  .#.",
                   "#@#  .@#  #@#  #@.",
                   "...  .#.  .#.  .#."}),
       {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
       {2, 6, 7, 8}, 0, kHalf},
      {Picture<4>({"##",
                   "@#"}),
       {{0, -1, 0}, {1, -1, 0}},
       {2, 3, 7, 8}, -kHalf, kHalf},
  };
  return set;
}

const PieceSet& FiveCellSet() {
  // Same scheme with five cells per state. The knob's preview cells are 2 (the top row's centre)
  // and 5..8 (the middle row's first four). That shape fills only the upper two rows and the left
  // four columns, so it shifts right by kHalf and down by kHalf.
  static const PieceSet set = {
      {Picture<5>({".....  ..#..  .....  .....",
                   "...#.  .##..  .....  ..#..",
                   ".#@##  ..@..  ##@#.  ..@..",
                   ".....  ..#..  .#...  ..##.",
                   ".....  .....  .....  ..#.."}),
       {{-1, 0, 0}, {0, 0, 0}, {1, -1, 0}, {2, 0, 0}},
       {2, 5, 6, 7, 8}, kHalf, kHalf},
      // Its upright state would still fit with the lowest cell on the floor,
      // but it may not stand up there.
      {Picture<5>({"#..  .##",
                   "#@#  .@.",
                   "..#  ##."}),
       {{-1, -1, 0}, {0, 0, 0}, {1, 0, 1}},
       {1, 6, 7, 8, 13}, 0, 0,
       {17, false}},
      {Picture<5>({"..#  ##.",
                   "#@#  .@.",
                   "#..  .##"}),
       {{-1, 0, 1}, {0, 0, 0}, {1, -1, 0}},
       {3, 6, 7, 8, 11}, 0, 0},
      {Picture<5>({"....  ....  ....  ..#.",
                   "###.  .##.  .##.  .##.",
                   ".@#.  .@#.  .@##  .@#.",
                   "....  .#..  ....  ...."}),
       {{-1, -1, -1}, {0, -1, 0}, {1, -1, 0}},
       {1, 2, 3, 7, 8}, 0, kHalf},
      {Picture<5>({"....  .#..  ....  ....",
                   ".###  .##.  .##.  .##.",
                   ".#@.  .#@.  ##@.  .#@.",
                   "....  ....  ....  ..#."}),
       {{-1, -1, 0}, {0, -1, 0}, {1, -1, -1}},
       {1, 2, 3, 6, 7}, 0, kHalf,
       {18, true}},
      // The plus: its centre column is the first part.
      {Picture<5>({".#.",
                   "#@#",
                   ".#."}),
       {{0, -1, 1}, {-1, 0, 0}, {1, 0, 0}},
       {2, 6, 7, 8, 12}, 0, 0},
      {Picture<5>({".#.  .#.  .##  #..",
                   ".@#  #@#  #@.  #@#",
                   "##.  ..#  .#.  .#."}),
       {{-1, 1, 1}, {0, -1, 1}, {1, 0, 0}},
       {2, 7, 8, 11, 12}, 0, 0},
  };
  return set;
}

const PieceSet& SmallSet() {
  // The set is built by a lambda called at once, so the list can be extended before it becomes
  // const.
  static const PieceSet set = [] {
    PieceSet small = {
        {Picture<1>({"@"}), {{0, 0, 0}}, {7}, 0, 0},
        // A domino lying on the floor may not stand up.
        {Picture<2>({"..  #.",
                     "@#  @."}),
         {{0, 0, 0}, {1, 0, 0}},
         {7, 8}, -kHalf, 0,
         {18, false}},
        {Picture<3>({".#.  .#.  ...  ...",
                     ".@#  #@.  #@.  .@#",
                     "...  ...  .#.  .#."}),
         {{0, -1, 0}, {1, 0, 0}},
         {2, 7, 8}, -kHalf, kHalf},
        {Picture<3>({".#.  ...  ...  .#.",
                     "#@.  #@.  .@#  .@#",
                     "...  .#.  .#.  ..."}),
         {{-1, 0, 0}, {0, -1, 0}},
         {2, 6, 7}, kHalf, kHalf},
        {Picture<3>({".#.  ...",
                     ".@.  #@#",
                     ".#.  ..."}),
         {{0, -1, 1}},
         {2, 7, 12}, 0, 0},
    };
    // The T and the square are the four-cell ones.
    small.push_back(FourCellSet()[5]);
    // Indices 5 and 6 follow FourCellSet's order, T then square. Reordering that set changes which
    // pieces are copied here.
    small.push_back(FourCellSet()[6]);
    return small;
  }();
  return set;
}

// clang-format on

}  // namespace ostak
