// Writes 0x00RRGGBB pixels as a compressed PNG file (through libpng), for
// the headless driver's frames and the art's contact sheet.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace plat
