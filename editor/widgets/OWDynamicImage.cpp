/*
 * Keeps a juce::Image together with a long-lived read-write BitmapData view of its pixels, so code
 * can draw with Graphics and also read or write 32-bit pixels directly. After Graphics drawing,
 * refreshPixelView must be called before pixel access is used again. Single-pixel writes go
 * through the owned OWPixelFilter, and setColour stores a premultiplied copy for the two-argument
 * setPixel.
 */
#include "editor/widgets/OWDynamicImage.h"

#include <cstring>

namespace
{
uint8_t unitToByte (float unit) noexcept
{
    // Clamps to 0..255 and rounds to the nearest step, so 0.2 gives 51.
    if (unit <= 0.0f)
        return 0;
    if (unit >= 1.0f)
        return 255;
    return static_cast<uint8_t> (juce::roundToInt (static_cast<double> (unit * 255.0f)));
}
} // namespace

OWDynamicImage::OWDynamicImage (int32_t imageWidth, int32_t imageHeight)
    : pixelFilter (std::make_unique<DefaultPixelFilter>()),
      width (imageWidth),
      height (imageHeight),
      image (std::make_unique<juce::Image> (juce::Image::ARGB, imageWidth, imageHeight, true))
{
    // The view is opened at once, so pixel access works right after construction.
    refreshPixelView();
}

OWDynamicImage::~OWDynamicImage()
{
    // The view refers to the image's pixels, so it goes first.
    bitmapData.reset();
    image.reset();
}

void OWDynamicImage::refreshPixelView()
{
    // The old view is released before the new one is made, so only one view exists at a time.
    bitmapData.reset();
    bitmapData = std::make_unique<juce::Image::BitmapData> (*image, 0, 0, width, height, juce::Image::BitmapData::readWrite);
}

uint32_t* OWDynamicImage::pixelAddress (int32_t x, int32_t y) const noexcept
{
    return reinterpret_cast<uint32_t*> (bitmapData->getPixelPointer (x, y));
}

void OWDynamicImage::clear()
{
    if (width <= 0 || height <= 0)
        return;

    // Rows are contiguous for this image type, but honour the stride rather than rely on it.
    const auto rowBytes = static_cast<size_t> (width) * sizeof (uint32_t);
    // One memset covers the image when rows are packed; otherwise each row is cleared separately.
    if (bitmapData->lineStride == static_cast<int> (rowBytes))
    {
        std::memset (bitmapData->data, 0, rowBytes * static_cast<size_t> (height));
        return;
    }

    for (int32_t y = 0; y < height; ++y)
        std::memset (bitmapData->getLinePointer (y), 0, rowBytes);
}

void OWDynamicImage::subtract (int32_t alphaAmount, int32_t colourAmount)
{
    const auto lower = [] (uint32_t pixel, int shift, int32_t amount)
    {
        const auto channel = static_cast<int32_t> ((pixel >> shift) & 0xffu);
        // Each channel saturates on its own: subtract (16, 32) turns 0x80402010 into 0x70200000.
        return static_cast<uint32_t> (juce::jmax (channel - amount, 0)) << shift;
    };

    for (int32_t y = 0; y < height; ++y)
    {
        auto* row = pixelAddress (0, y);
        for (int32_t x = 0; x < width; ++x)
        {
            const auto pixel = row[x];
            row[x] = lower (pixel, 24, alphaAmount) | lower (pixel, 16, colourAmount) | lower (pixel, 8, colourAmount)
                     | lower (pixel, 0, colourAmount);
        }
    }
}

void OWDynamicImage::setPixelFilter (OWPixelFilter* filter)
{
    // Resetting with the pointer already held would delete the filter still in use, so that case
    // is skipped.
    if (filter != pixelFilter.get())
        pixelFilter.reset (filter);
}

uint32_t OWDynamicImage::premultiply (uint32_t argb) noexcept
{
    // Each colour channel is scaled by alpha, then rounded back to a byte: 0x80ff0000 becomes
    // 0x80800000.
    const auto byteAt = [argb] (int shift) { return static_cast<float> ((argb >> shift) & 0xffu); };

    const auto a = byteAt (24) / 255.0f;
    const auto r = (byteAt (16) / 255.0f) * a;
    const auto g = (byteAt (8) / 255.0f) * a;
    const auto b = (byteAt (0) / 255.0f) * a;

    return (static_cast<uint32_t> (unitToByte (a)) << 24) | (static_cast<uint32_t> (unitToByte (r)) << 16)
           | (static_cast<uint32_t> (unitToByte (g)) << 8) | static_cast<uint32_t> (unitToByte (b));
}

void OWDynamicImage::setColour (uint32_t argb)
{
    colour = argb;
    premultipliedColour = premultiply (argb);
}

void OWDynamicImage::setPixel (int32_t x, int32_t y, uint32_t pixelColour)
{
    // Only the upper bounds are clamped, onto the last column and row.
    x = juce::jmin (x, width - 1);
    y = juce::jmin (y, height - 1);
    pixelFilter->apply (pixelAddress (x, y), pixelColour);
}

uint32_t OWDynamicImage::getPixel (int32_t x, int32_t y)
{
    return *pixelAddress (x, y);
}

void OWDynamicImage::setPixel (int32_t x, int32_t y)
{
    // Uses premultipliedColour, which stays 0 until setColour is first called.
    setPixel (x, y, premultipliedColour);
}
