/*
 * Exercises OWDynamicImage, a pixel buffer over an ARGB framework image, by writing and reading
 * single pixels. The tests cover how a drawing colour becomes its premultiplied pixel value, how
 * out-of-range coordinates clamp to the edge, per-channel subtraction, clearing, and the pixel
 * filter that setPixel routes writes through. Two filter doubles observe the image from outside.
 * CountingFilter records each address it is handed and still writes, and DestructionFlagFilter
 * raises a flag when it is deleted, which shows that the image owns its filter. The last test
 * draws through juce::Graphics and reads the result back after refreshPixelView.
 */
#include "editor/widgets/OWDynamicImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Remembers where it was asked to write; also writes, so that the effect is visible.
struct CountingFilter : public OWPixelFilter
{
    // Only a reference to the caller's vector is kept, so that vector must outlive the filter; the
    // image deletes the filter, never the vector.
    explicit CountingFilter (std::vector<uint32_t*>& sink) : addresses (sink) {}

    // Records the target address before writing, so a test can compare it with the image's own
    // pixel addresses and count writes.
    void apply (uint32_t* pixel, uint32_t pixelColour) override
    {
        addresses.push_back (pixel);
        *pixel = pixelColour;
    }

    std::vector<uint32_t*>& addresses;
};

struct DestructionFlagFilter : public OWPixelFilter
{
    explicit DestructionFlagFilter (bool& flag) : destroyed (flag) {}
    // Writes through a reference, so the flag must outlive the filter; the flag turning true is
    // the only sign that the image deleted it.
    ~DestructionFlagFilter() override { destroyed = true; }
    void apply (uint32_t*, uint32_t) override {}

    bool& destroyed;
};

// Counts stored pixels that are not zero over the whole image, so a test can prove that one write
// touched exactly one pixel or that clear left none.
int countNonZero (OWDynamicImage& image)
{
    int count = 0;
    for (int32_t y = 0; y < image.getHeight(); ++y)
        for (int32_t x = 0; x < image.getWidth(); ++x)
            count += image.getPixel (x, y) != 0 ? 1 : 0;
    return count;
}
} // namespace

TEST (OWDynamicImage, StartsTransparentWithWhiteColourAndNoPremultipliedColour)
{
    OWDynamicImage image (7, 5);
    EXPECT_EQ (image.getWidth(), 7);
    EXPECT_EQ (image.getHeight(), 5);
    EXPECT_EQ (image.getImage().getWidth(), 7);
    EXPECT_EQ (image.getImage().getHeight(), 5);
    EXPECT_EQ (image.getImage().getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getColour(), 0xffffffffu);
    EXPECT_EQ (countNonZero (image), 0);

    // Before any setColour the implicit colour is the zero premultiplied one.
    image.setPixel (2, 2, 0x12345678u);
    // Without a colour argument setPixel writes the current premultiplied colour. That colour is
    // still zero here although getColour reports white, so the earlier 0x12345678 is overwritten
    // with 0 rather than kept.
    image.setPixel (2, 2);
    EXPECT_EQ (image.getPixel (2, 2), 0u);
}

TEST (OWDynamicImage, SetPixelWritesOnePixelInPixelFormat)
{
    OWDynamicImage image (8, 6);
    image.setColour (0xffffffffu);
    image.setPixel (3, 4);

    EXPECT_EQ (image.getPixel (3, 4), 0xffffffffu);
    EXPECT_EQ (countNonZero (image), 1);

    // The pixel is the framework's premultiplied ARGB: half-transparent full red reads back as such.
    image.setPixel (1, 1, 0x80800000u);
    // Read back unpremultiplied, alpha 0x80 with stored red 0x80 gives red 0x80 * 255 / 0x80 =
    // 0xff.
    EXPECT_EQ (image.getImage().getPixelAt (1, 1).getARGB(), 0x80ff0000u);
}

TEST (OWDynamicImage, PremultipliesTheDrawingColour)
{
    // clang-format off
    const std::pair<uint32_t, uint32_t> cases[] = {
        { 0x80ff0000u, 0x80800000u },
        { 0x0dffffffu, 0x0d0d0d0du },
        { 0x7f7f7f7fu, 0x7f3f3f3fu },
        { 0xc8c8c8c8u, 0xc89d9d9du }, // 156.86 rounds up; truncating would give 0x9c
        { 0xff7f7f7fu, 0xff7f7f7fu },
        { 0x00ffffffu, 0x00000000u },
        { 0xffffffffu, 0xffffffffu },
        { 0x00000000u, 0x00000000u },
    };
    // clang-format on

    OWDynamicImage image (2, 2);
    for (const auto& [argb, expected] : cases)
    {
        image.setColour (argb);
        EXPECT_EQ (image.getColour(), argb);
        // The colour is kept as given and the premultiplied value is computed beside it. For
        // 0x7f7f7f7f each channel is 127 * 127 / 255 = 63.25, which gives 0x3f.
        EXPECT_EQ (image.getPremultipliedColour(), expected) << std::hex << argb;
        image.setPixel (0, 0);
        EXPECT_EQ (image.getPixel (0, 0), expected) << std::hex << argb;
    }
}

TEST (OWDynamicImage, ClampsCoordinatesPastTheEdges)
{
    OWDynamicImage image (10, 4);

    // x 15 clamps to width - 1 = 9, y 4 (equal to the height) clamps to 3, and (100, 100) clamps
    // to the corner (9, 3). A count of three then shows that nothing wrapped onto another row.
    image.setPixel (10 + 5, 1, 0xff000001u);
    EXPECT_EQ (image.getPixel (9, 1), 0xff000001u);

    image.setPixel (2, 4, 0xff000002u);
    EXPECT_EQ (image.getPixel (2, 3), 0xff000002u);

    image.setPixel (100, 100, 0xff000003u);
    EXPECT_EQ (image.getPixel (9, 3), 0xff000003u);

    EXPECT_EQ (countNonZero (image), 3);
}

TEST (OWDynamicImage, SubtractLowersEachChannelDownToZero)
{
    OWDynamicImage image (3, 2);
    image.setPixel (0, 0, 0xff102040u);
    image.setPixel (2, 1, 0x05ff0a20u);

    // The first amount comes off alpha and the second off red, green and blue, each saturating at
    // zero with no borrow. For example 0xff102040 becomes alpha 0xef, red 0, green 0 and blue
    // 0x20.
    image.subtract (16, 32);

    EXPECT_EQ (image.getPixel (0, 0), 0xef000020u);
    EXPECT_EQ (image.getPixel (2, 1), 0x00df0000u);
    EXPECT_EQ (image.getPixel (1, 0), 0u); // zero stays zero

    image.subtract (0, 0);
    EXPECT_EQ (image.getPixel (0, 0), 0xef000020u);
}

TEST (OWDynamicImage, ClearEmptiesEveryPixelWhateverTheFilter)
{
    std::vector<uint32_t*> addresses;
    OWDynamicImage image (5, 5);
    for (int32_t i = 0; i < 5; ++i)
        image.setPixel (i, i, 0xffffffffu);

    // The image takes ownership of the raw pointer, as OwnsItsFilter shows, so the test never
    // deletes it.
    image.setPixelFilter (new CountingFilter (addresses));
    // clear empties the pixels without calling the filter, so no address is recorded.
    image.clear();

    EXPECT_EQ (countNonZero (image), 0);
    EXPECT_TRUE (addresses.empty());
}

TEST (OWDynamicImage, EveryPixelWriteGoesThroughTheFilterOnceAtTheClampedPixel)
{
    std::vector<uint32_t*> addresses;
    OWDynamicImage image (6, 3);
    image.setPixelFilter (new CountingFilter (addresses));

    image.setPixel (1, 2, 0xff000000u);
    image.setColour (0xff00ff00u);
    // x 50 is clamped to 5 before the filter is called, so the filter is handed the clamped
    // pixel's address.
    image.setPixel (50, 0);

    ASSERT_EQ (addresses.size(), 2u);

    juce::Image::BitmapData view (image.getImage(), juce::Image::BitmapData::readOnly);
    EXPECT_EQ (addresses[0], reinterpret_cast<uint32_t*> (view.getPixelPointer (1, 2)));
    EXPECT_EQ (addresses[1], reinterpret_cast<uint32_t*> (view.getPixelPointer (5, 0)));
    EXPECT_EQ (image.getPixel (5, 0), 0xff00ff00u);
}

TEST (OWDynamicImage, OwnsItsFilter)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    {
        OWDynamicImage image (2, 2);
        image.setPixelFilter (new DestructionFlagFilter (firstDestroyed));
        EXPECT_FALSE (firstDestroyed);

        // Replacing a filter deletes the previous one at once, and the current one is deleted when
        // the image is destroyed.
        image.setPixelFilter (new DestructionFlagFilter (secondDestroyed));
        EXPECT_TRUE (firstDestroyed);
        EXPECT_FALSE (secondDestroyed);
    }
    EXPECT_TRUE (secondDestroyed);
}

TEST (OWDynamicImage, PixelViewSeesGraphicsDrawingAndImageOutlivesIt)
{
    juce::Image kept;
    {
        OWDynamicImage image (4, 4);
        {
            // The inner scope ends the Graphics context before the pixels are read back.
            juce::Graphics g (image.getImage());
            g.fillAll (juce::Colour (0xff204060u));
        }
        // Drawing done outside setPixel is read back through getPixel only after this call.
        image.refreshPixelView();
        EXPECT_EQ (image.getPixel (3, 3), 0xff204060u);

        // juce::Image copies share their pixel data, so kept holds the same pixels after the
        // wrapper is destroyed.
        kept = image.getImage();
    }
    // Another holder keeps the pixels alive after the dynamic image has gone.
    ASSERT_TRUE (kept.isValid());
    EXPECT_EQ (kept.getPixelAt (0, 0).getARGB(), 0xff204060u);
}
