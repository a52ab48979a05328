// NavGridPictures.h -- navigation grids drawn as small ASCII pictures for the grid and search
// tests: one line per row (the first line is row y = 0), one character per cell; '.' free, '#'
// blocked (255), '1'..'9' that cost; any other character is free and can be found by name. The
// grid is the picture padded with blocked cells to whole land cells (four grid cells each).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/GridPathSearch.h"
#include "characters/NavGrid.h"

namespace navtest {

struct Picture_t {
  std::vector<std::string> rows;
  int32_t Width() const { return rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()); }
  int32_t Height() const { return static_cast<int32_t>(rows.size()); }
  // The first cell drawn with the character, or kGridNoCell.
  GridCell_t Find(char mark) const {
    for (int32_t y = 0; y < Height(); ++y)
      for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x)
        if (rows[y][x] == mark) return {x, y};
    return kGridNoCell;
  }
};

inline uint8_t CostOf(char c) {
  if (c == '#') return kNavCellBlocked;
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(c - '0');
  return kNavCellFree;
}

// Makes the grid of the picture into layer 0 (and, when asked, into every layer).
inline void MakeGrid(const Picture_t& picture, bool everyLayer = false) {
  const int32_t landW = (picture.Width() + kNavCellsPerLandCell - 1) / kNavCellsPerLandCell;
  const int32_t landH = (picture.Height() + kNavCellsPerLandCell - 1) / kNavCellsPerLandCell;
  NavGridCreate(landW, landH);
  for (int32_t layer = 0; layer < (everyLayer ? kNavLayerCount : 1); ++layer) {
    uint8_t* cells = NavGridLayerCells(layer);
    for (int32_t y = 0; y < NavGridHeight(); ++y)
      for (int32_t x = 0; x < NavGridWidth(); ++x) {
        const bool drawn = y < picture.Height() && x < static_cast<int32_t>(picture.rows[y].size());
        cells[y * NavGridWidth() + x] = drawn ? CostOf(picture.rows[y][x]) : kNavCellBlocked;
      }
  }
}

// The layer as a picture of '.', '#' and cost digits ('+' above 9).
inline std::vector<std::string> Draw(int32_t layer) {
  std::vector<std::string> out;
  const uint8_t* cells = NavGridLayerCells(layer);
  for (int32_t y = 0; y < NavGridHeight(); ++y) {
    std::string row;
    for (int32_t x = 0; x < NavGridWidth(); ++x) {
      const uint8_t c = cells[y * NavGridWidth() + x];
      row += c == 0 ? '.' : c == 255 ? '#' : c <= 9 ? static_cast<char>('0' + c) : '+';
    }
    out.push_back(row);
  }
  return out;
}

class NavGridTest : public testing::Test {
 protected:
  void SetUp() override {
    NavGridFree();
    g_iGridSearchBudget = -1;
    g_NavGridSettings = NavGridSettings_t();
  }
  void TearDown() override {
    NavGridFree();
    g_iGridSearchBudget = -1;
    g_NavGridSettings = NavGridSettings_t();
  }
};

}  // namespace navtest
