// The game's 22 pictures, our own pixel art, painted in code.
#pragma once

#include <vector>

#include "platform/dx/DXImageList.h"

namespace art {

// Every picture with its stored settings (name, size, pattern grid, skips,
// transparency), in the image list's stored order; none of them built yet.
// Painted now, or left to paint itself when first needed.
std::vector<dx::TPictureCollectionItem> MakeGamePictures(bool paintNow = true);

}  // namespace art
