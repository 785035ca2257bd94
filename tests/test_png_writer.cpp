// Frames and contact sheets written as PNG read back pixel for pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "GameFixture.h"
#include "platform/headless/PngWriter.h"

namespace {

// Decodes a PNG through libpng's simplified API into one 0xRRGGBB value per pixel, row after row.
// On failure it returns an empty vector and leaves width and height untouched, so the callers'
// pixel comparison fails.
std::vector<uint32_t> ReadBack(const std::string& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng needs the version set and the rest zeroed before reading begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which the 3 * i indexing below relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return pixels;
}

TEST(PngWriter, PixelsReadBackExactlyAndLargeFlatAreasCompress) {
    testing_support::ScratchDir dir;
    // Pure red, green and blue and the uneven 0x123456 expose swapped channels; 3 by 2 exposes
    // swapped dimensions.
    const std::vector<uint32_t> small = {0xFF0000, 0x00FF00, 0x0000FF,
                                         0x000000, 0xFFFFFF, 0x123456};
    ASSERT_TRUE(plat::WritePng("small.png", small.data(), 3, 2));
    int w = 0, h = 0;
    EXPECT_EQ(ReadBack("small.png", w, h), small);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // A flat 640 x 480 frame is 900 KB of pixels; compressed it is tiny.
    const std::vector<uint32_t> flat(640 * 480, 0x203040);
    ASSERT_TRUE(plat::WritePng("flat.png", flat.data(), 640, 480));
    EXPECT_LT(dir.Read("flat.png").size(), 20'000u);
    EXPECT_EQ(ReadBack("flat.png", w, h), flat);
}

TEST(PngWriter, AFileThatCannotBeWrittenIsReported) {
    testing_support::ScratchDir dir;
    const uint32_t pixel = 0;
    EXPECT_FALSE(plat::WritePng("no-such-folder/x.png", &pixel, 1, 1));
    // The pixel pointer is valid, so the zero size alone must cause the refusal.
    EXPECT_FALSE(plat::WritePng("empty.png", &pixel, 0, 0));
}

}  // namespace
