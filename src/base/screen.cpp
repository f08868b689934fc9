/*
 * Stores the screen as one vector of 2000 cells, row after row, with a cell's index being row * 80
 * + col. The size never changes after construction, and the unchecked indexing relies on that.
 * Write and Fill clip their area once and then run straight over the cells; Box and Clear draw
 * through Fill and so inherit its clipping. The dumps read the cells back as text and change
 * nothing.
 */
#include "base/screen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.h"

namespace tintora {

Screen::Screen() {
  // Made a row at a time from a blank row: copying it costs a fraction of making each cell.
  static constexpr std::array<Cell, kCols> kBlankRow{};
  cells_.reserve(kCells);
  for (int row = 0; row < kRows; ++row) {
    cells_.insert(cells_.end(), kBlankRow.begin(), kBlankRow.end());
  }
}

Cell& Screen::At(int col, int row) {
  if (Contains(col, row)) return cells_[row * kCols + col];
  // Blanked at each call, so that an earlier stray write is not read back. All outside positions
  // share this one cell.
  outside_ = Cell{};
  return outside_;
}

const Cell& Screen::At(int col, int row) const {
  static const Cell kBlank{};
  return Contains(col, row) ? cells_[row * kCols + col] : kBlank;
}

void Screen::Set(int col, int row, Cell cell) {
  if (Contains(col, row)) cells_[row * kCols + col] = cell;
}

void Screen::Write(int col, int row, std::u32string_view text, std::uint8_t fore,
                   std::uint8_t back) {
  // Turning away columns past the right edge here keeps kCols - col below positive. A negative
  // column goes on, as its text may reach into the screen.
  if (row < 0 || row >= kRows || col >= kCols) return;
  // Clipped once: what lies left of the screen is dropped, what runs past its right edge too.
  const std::size_t skip = col < 0 ? std::min(text.size(), static_cast<std::size_t>(-col)) : 0;
  // With col -3 and "abcde", three characters go and "de" is written from column 0.
  text.remove_prefix(skip);
  // Must come before the cell is addressed: "abc" at col -5 loses all three characters, and col
  // would still be -2.
  if (text.empty()) return;
  col += static_cast<int>(skip);
  text = text.substr(0, static_cast<std::size_t>(kCols - col));
  Cell* cell = &cells_[static_cast<std::size_t>(row) * kCols + static_cast<std::size_t>(col)];
  for (char32_t ch : text) *cell++ = Cell{ch, fore, back};
}

void Screen::Fill(int col, int row, int width, int height, char32_t ch, std::uint8_t fore,
                  std::uint8_t back) {
  // Clipped once; the first row's part is filled, the rows below take a copy of it.
  const int left = std::max(col, 0), right = std::min(col + width, kCols);
  const int top = std::max(row, 0), bottom = std::min(row + height, kRows);
  // Also catches a zero or negative width or height, which Box counts on.
  if (left >= right || top >= bottom) return;
  const auto first = cells_.begin() + std::ptrdiff_t{top} * kCols + left;
  std::fill(first, first + (right - left), Cell{ch, fore, back});
  // Fill(-2, 1, 5, 3) clips to columns 0-2 and rows 1-3: row 1 is filled, rows 2 and 3 are copied
  // from it.
  for (int r = top + 1; r < bottom; ++r) {
    std::copy(first, first + (right - left), first + std::ptrdiff_t{r - top} * kCols);
  }
}

void Screen::Box(int col, int row, int width, int height, bool double_line, std::uint8_t fore,
                 std::uint8_t back) {
  // Below two cells either way, opposite corners would land on the same cell, so nothing is drawn.
  if (width < 2 || height < 2) return;
  // Both sets have the same order: top left, top right, bottom left, bottom right, horizontal,
  // vertical.
  const char32_t* glyphs = double_line ? U"╔╗╚╝═║" : U"┌┐└┘─│";
  // The sides leave out the corners. In a 2 x 2 box they have length 0 and only the four corners
  // appear.
  Fill(col + 1, row, width - 2, 1, glyphs[4], fore, back);
  Fill(col + 1, row + height - 1, width - 2, 1, glyphs[4], fore, back);
  Fill(col, row + 1, 1, height - 2, glyphs[5], fore, back);
  Fill(col + width - 1, row + 1, 1, height - 2, glyphs[5], fore, back);
  Fill(col, row, 1, 1, glyphs[0], fore, back);
  Fill(col + width - 1, row, 1, 1, glyphs[1], fore, back);
  Fill(col, row + height - 1, 1, 1, glyphs[2], fore, back);
  Fill(col + width - 1, row + height - 1, 1, 1, glyphs[3], fore, back);
}

void Screen::Clear(std::uint8_t back) {
  constexpr Cell kBlank{};
  Fill(0, 0, kCols, kRows, kBlank.ch, kBlank.fore, back);
  HideCaret();
}

std::u32string Screen::RowText(int row) const {
  std::u32string text;
  for (int col = 0; col < kCols; ++col) text += At(col, row).ch;
  return text;
}

std::string Screen::RowUtf8(int row) const { return U32ToUtf8(RowText(row)); }

namespace {

// The part of the screen that lies on it.
Rect Clipped(Rect part) {
  // A part of {-5, 20, 10, 10} becomes {0, 20, 5, 5}: the size shrinks by what is cut off at
  // either end.
  const int left = std::max(part.left, 0), top = std::max(part.top, 0);
  const int right = std::min(part.left + part.width, Screen::kCols);
  const int bottom = std::min(part.top + part.height, Screen::kRows);
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

std::string Screen::TextDump(Rect part) const {
  part = Clipped(part);
  std::string dump;
  for (int row = part.top; row < part.top + part.height; ++row) {
    // Cut while there is still one element a cell; in UTF-8 the columns would no longer match the
    // positions.
    dump += U32ToUtf8(RowText(row).substr(part.left, part.width)) + '\n';
  }
  return dump;
}

std::string Screen::ColorDump(Rect part) const {
  part = Clipped(part);
  // 62 letters name the pairs; a screen with more pairs than that shows '?' for the rest.
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Searched from the front for each cell, which is cheap as it never grows past 62 pairs.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> named;  // index = letter
  std::string legend;
  std::string rows;
  for (int row = part.top; row < part.top + part.height; ++row) {
    for (int col = part.left; col < part.left + part.width; ++col) {
      const Cell& cell = At(col, row);
      std::pair<std::uint8_t, std::uint8_t> pair{cell.fore, cell.back};
      auto found = std::find(named.begin(), named.end(), pair);
      if (found == named.end() && named.size() < kLetters.size()) {
        // The iterator is taken anew because inserting may move the vector's storage.
        found = named.insert(named.end(), pair);
        if (!legend.empty()) legend += ' ';
        legend += std::string(1, kLetters[named.size() - 1]) + '=' + std::to_string(cell.fore) +
                  '/' + std::to_string(cell.back);
      }
      rows += found == named.end() ? '?' : kLetters[found - named.begin()];
    }
    rows += '\n';
  }
  // Cells of 7/1, 7/1 and 14/4 in one row give "a=7/1 b=14/4", then "aab". The legend is complete
  // only after the last cell, hence the two separate strings.
  return legend + '\n' + rows;
}

}  // namespace tintora
