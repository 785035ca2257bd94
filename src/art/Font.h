// The screen font: our own proportional bitmap face for the game's few lines
// of text, sized like the classic 8-point sans-serif of the window system.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace art {

constexpr int FontCellHeight = 13;  // every glyph's cell is this tall

struct Glyph {
    int Advance = 0;  // width of the glyph's cell: ink plus one column of space
    int Width = 0;    // columns of ink
    std::array<uint16_t, FontCellHeight> Rows{};  // bit x set: ink in column x
    bool Ink(int x, int y) const { return (Rows[size_t(y)] >> x) & 1u; }
};

// The glyph of any byte: the printable ASCII characters 32 to 126 have their
// own, every other byte shows a small box so that it is never invisible.
const Glyph& FontGlyph(unsigned char c);

// The width of a text's cells in pixels.
int64_t TextWidth(const std::string& text);

}  // namespace art
