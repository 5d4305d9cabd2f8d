// The free cells of a row of the autopilot's grid: the open range less every
// band, ends included, whatever the bands' overlaps, and nothing left over from
// the row's last use; a part of a row as the whole row has it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/content/cell_row.h"

namespace busway {
namespace {

constexpr int kCells = 12;

// The row as text: '.' free, '#' blocked, ' ' outside the open range.
std::string Show(const CellRow& row) {
  std::vector<uint8_t> out(kCells, 2);
  row.Write(out.data());
  std::string text;
  for (uint8_t c : out) text += c == 2 ? ' ' : c ? '.' : '#';
  return text;
}

TEST(CellRowTest, FreeCellsAreTheOpenRangeLessEveryBand) {
  struct Case {
    const char* what;
    int lo, hi;
    std::vector<std::pair<int, int>> bands;
    const char* expected;
  };
  const Case cases[] = {
      {"no band", 2, 9, {}, "  ........  "},
      {"one band, both ends blocked", 0, 11, {{3, 5}}, "...###......"},
      {"one cell", 0, 11, {{7, 7}}, ".......#...."},
      {"overlapping bands", 0, 11, {{2, 6}, {4, 8}, {5, 5}}, "..#######..."},
      {"touching bands leave no gap", 0, 11, {{1, 3}, {4, 6}}, ".######....."},
      {"a gap of one cell", 0, 11, {{1, 3}, {5, 6}}, ".###.##....."},
      {"bands past the range are cut to it", 3, 8, {{0, 4}, {7, 20}}, "   ##..##   "},
      {"a band up to the last cell", 0, 11, {{9, 11}}, ".........###"},
      {"bands outside the range block nothing", 3, 8, {{0, 2}, {9, 11}}, "   ......   "},
      {"an empty band blocks nothing", 0, 11, {{6, 5}}, "............"},
      {"an empty range has no free cell", 7, 6, {{0, 11}}, "            "},
      {"a range past the row is cut to it", -3, 30, {{5, 5}}, ".....#......"},
  };
  for (const Case& c : cases) {
    CellRow row(kCells);
    row.Open(c.lo, c.hi);
    for (auto [from, to] : c.bands) row.Block(from, to);
    EXPECT_EQ(Show(row), c.expected) << c.what;
  }
}

TEST(CellRowTest, OpeningAgainForgetsTheLastBands) {
  CellRow row(kCells);
  row.Open(0, 11);
  row.Block(2, 4);
  row.Block(8, 11);
  row.Open(1, 10);
  EXPECT_EQ(Show(row), " .......... ");
  row.Block(10, 10);
  EXPECT_EQ(Show(row), " .........# ");
}

// Part of a row, as the search writes the cells it can reach: a band that
// starts before the part still blocks its first cells.
TEST(CellRowTest, APartOfTheRowCountsTheBandsStartedBeforeIt) {
  CellRow row(kCells);
  row.Open(1, 10);
  row.Block(2, 5);
  row.Block(8, 8);
  std::vector<uint8_t> out(kCells, 2);
  row.Write(out.data(), 4, 20);
  EXPECT_EQ(out, (std::vector<uint8_t>{2, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 2}));
  std::fill(out.begin(), out.end(), 2);
  row.Write(out.data(), -5, 2);
  EXPECT_EQ(out, (std::vector<uint8_t>{2, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

}  // namespace
}  // namespace busway
