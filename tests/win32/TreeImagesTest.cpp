// The tree images as the program's resources hold them: a strip of every image at
// each drawn size, and the switched-off entry's cog drawn as the entry's in greys.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/layout/ResourceIds.h"
#include "platform/win32/Handles.h"
#include "menu/TreeImages.h"

namespace {

// Equality compares all three channels, so a pixel one step off the mask colour counts as part of
// the image.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb MaskColour{KX_TREE_IMAGE_MASK_RED, KX_TREE_IMAGE_MASK_GREEN, KX_TREE_IMAGE_MASK_BLUE};

// A strip's pixels, read from the resource as the tree loads it.
struct Strip {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first

    // Row by row from the top: in a strip 64 wide, (3, 2) is element 2 * 64 + 3 = 131. Nothing
    // checks the range, so x and y must lie inside the strip.
    const Rgb& At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Any failure gives an empty strip of size 0 by 0, which the callers' width checks then report.
Strip LoadStrip(int resource)
{
    Strip strip;
    // LR_CREATEDIBSECTION keeps the resource's own pixel format and makes its bits readable
    // through bmBits.
    const UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource),
                                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    DIBSECTION dib{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
    // smaller size.
    if (!bitmap || GetObjectW(bitmap.Get(), sizeof(dib), &dib) != sizeof(dib)) return strip;
    if (dib.dsBm.bmBitsPixel != 24 || !dib.dsBm.bmBits) return strip;
    strip.width = dib.dsBm.bmWidth;
    strip.height = dib.dsBm.bmHeight;
    const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    // A positive height means the bottom row is stored first: with 16 rows, y = 0 reads row 15.
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    for (int y = 0; y < strip.height; ++y) {
        const int row = bottomUp ? strip.height - 1 - y : y;
        // Step by bmWidthBytes, not 3 * width, since stored rows are padded.
        const std::uint8_t* line = bits + static_cast<std::ptrdiff_t>(row) * dib.dsBm.bmWidthBytes;
        for (int x = 0; x < strip.width; ++x) {
            // A 24-bit pixel is stored as blue, green, red.
            strip.pixels.push_back(Rgb{line[3 * x + 2], line[3 * x + 1], line[3 * x]});
        }
    }
    return strip;
}

// Both tests walk this table, so a size added here is checked by both.
struct DrawnSize {
    int size;
    int resource;
};
constexpr DrawnSize DrawnSizes[] = {
    {16, KX_IDB_TREE_IMAGES},
    {20, KX_IDB_TREE_IMAGES_20},
    {24, KX_IDB_TREE_IMAGES_24},
    {32, KX_IDB_TREE_IMAGES_32},
};

TEST(TreeImageStrips, EveryStripHoldsEveryImageAtItsSize)
{
    for (const DrawnSize& drawn : DrawnSizes) {
        SCOPED_TRACE(std::to_string(drawn.size) + " pixels");
        const Strip strip = LoadStrip(drawn.resource);
        EXPECT_EQ(strip.width, drawn.size * TreeImages::Count);
        EXPECT_EQ(strip.height, drawn.size);
    }
}

TEST(TreeImageStrips, TheSwitchedOffEntryIsTheEntrysCogInGreys)
{
    for (const DrawnSize& drawn : DrawnSizes) {
        SCOPED_TRACE(std::to_string(drawn.size) + " pixels");
        const Strip strip = LoadStrip(drawn.resource);
        ASSERT_EQ(strip.width, drawn.size * TreeImages::Count);
        // Images lie side by side, so an image's left edge is its index times the size: index 2 at
        // 20 pixels starts at x = 40.
        const int entry = TreeImages::Entry * drawn.size;
        const int disabled = TreeImages::EntryDisabled * drawn.size;
        int shown = 0;
        std::vector<std::uint8_t> greys;
        for (int y = 0; y < drawn.size; ++y) {
            for (int x = 0; x < drawn.size; ++x) {
                SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
                const Rgb& blue = strip.At(entry + x, y);
                const Rgb& grey = strip.At(disabled + x, y);
                // The same pixels are shown, the rest is the mask colour.
                ASSERT_EQ(grey == MaskColour, blue == MaskColour);
                if (grey == MaskColour) continue;
                ++shown;
                EXPECT_EQ(grey.red, grey.green);
                EXPECT_EQ(grey.green, grey.blue);
                greys.push_back(grey.red);
            }
        }
        // A cog, not an empty square or a full one, shaded rather than flat.
        EXPECT_GT(shown, drawn.size * drawn.size / 3);
        // At 16 pixels the two bounds admit 86 to 255 shown pixels.
        EXPECT_LT(shown, drawn.size * drawn.size);
        // The minimum and maximum below are dereferenced, which needs at least one element.
        ASSERT_FALSE(greys.empty());
        EXPECT_LT(*std::min_element(greys.begin(), greys.end()), *std::max_element(greys.begin(), greys.end()));
    }
}

}  // namespace
