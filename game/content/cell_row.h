#pragma once
// CellRow: which cells of one row of a grid are free, given an open range and
// bands that block parts of it. A band marks only where it starts and where it
// ends; one running sum over the row then tells each cell whether a band covers
// it, so a hundred overlapping bands (a barrier is a row of circles) cost two
// writes each instead of a fill each.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace busway {

class CellRow {
 public:
  explicit CellRow(int cells) : marks_(static_cast<size_t>(std::max(cells, 0)) + 1) {}

  // Starts the row over: cells lo..hi (cut to the row) are free of bands,
  // every other cell is never free. An empty range when lo > hi.
  void Open(int lo, int hi) {
    lo_ = std::max(lo, 0);
    hi_ = std::min(hi, static_cast<int>(marks_.size()) - 2);
    // Only the cells Write reads: a band ending at hi marks the cell past it,
    // which this use never reads and the next Open that reads it clears.
    if (lo_ <= hi_) std::fill(marks_.begin() + lo_, marks_.begin() + hi_ + 1, 0);
  }
  // Blocks cells from..to, cut to the open range; an empty band blocks nothing.
  void Block(int from, int to) {
    from = std::max(from, lo_);
    to = std::min(to, hi_);
    if (from > to) return;
    BlockInside(from, to);
  }
  // Blocks cells from..to of a band already cut to the open range and not
  // empty: what Block does once it has cut the band.
  void BlockInside(int from, int to) {
    ++marks_[static_cast<size_t>(from)];
    --marks_[static_cast<size_t>(to) + 1];
  }
  int lo() const { return lo_; }
  int hi() const { return hi_; }
  // Writes 1 for each free cell and 0 for each blocked one of lo..hi into
  // `out` (bytes, or the search's whole words); cells outside the open range
  // are left as they were.
  template <class Cell>
  void Write(Cell* out) const {
    Write(out, lo_, hi_);
  }
  // The same for cells from..to only (cut to the open range): the bands
  // starting before `from` are counted, nothing before it is written.
  template <class Cell>
  void Write(Cell* out, int from, int to) const {
    from = std::max(from, lo_);
    to = std::min(to, hi_);
    int covering = 0;
    for (int d = lo_; d < from; ++d) covering += marks_[static_cast<size_t>(d)];
    for (int d = from; d <= to; ++d) {
      covering += marks_[static_cast<size_t>(d)];
      out[d] = covering == 0;
    }
  }

 private:
  std::vector<int> marks_;  // one past the last cell, where a band at the end stops
  int lo_ = 0, hi_ = -1;
};

}  // namespace busway
