// Writes 0x00RRGGBB pixels as an uncompressed PNG (stored deflate blocks),
// so the headless driver and the art viewer need no image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace plat
