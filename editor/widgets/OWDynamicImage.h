#pragma once

#include "editor/widgets/OWPixelFilter.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>

// A fixed-size ARGB bitmap that can be drawn with a juce::Graphics and also read and written one
// pixel at a time through a permanent read-write view. Single-pixel writes go through an
// exchangeable filter.
class OWDynamicImage
{
public:
    OWDynamicImage (int32_t imageWidth, int32_t imageHeight);
    virtual ~OWDynamicImage();

    virtual void clear();

    // Lowers alpha by alphaAmount and each colour channel by colourAmount, stopping at 0.
    virtual void subtract (int32_t alphaAmount, int32_t colourAmount);

    // Takes ownership of the filter and deletes the previous one.
    virtual void setPixelFilter (OWPixelFilter* filter);

    // Sets the straight-alpha drawing colour used by setPixel (x, y).
    virtual void setColour (uint32_t argb);

    // Coordinates past the right or bottom edge land on the last column or row.
    virtual void setPixel (int32_t x, int32_t y, uint32_t pixelColour);
    virtual uint32_t getPixel (int32_t x, int32_t y);
    virtual void setPixel (int32_t x, int32_t y);

    juce::Image& getImage() noexcept { return *image; }
    int32_t getWidth() const noexcept { return width; }
    int32_t getHeight() const noexcept { return height; }
    uint32_t getColour() const noexcept { return colour; }
    uint32_t getPremultipliedColour() const noexcept { return premultipliedColour; }

    // Re-initialises the read-write pixel view after the image was drawn into.
    void refreshPixelView();

    // The premultiplied pixel form of a straight-alpha colour.
    static uint32_t premultiply (uint32_t argb) noexcept;

private:
    uint32_t* pixelAddress (int32_t x, int32_t y) const noexcept;

    std::unique_ptr<OWPixelFilter> pixelFilter;
    uint32_t colour = 0xffffffff;
    uint32_t premultipliedColour = 0;
    int32_t width;
    int32_t height;
    std::unique_ptr<juce::Image> image;
    std::unique_ptr<juce::Image::BitmapData> bitmapData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OWDynamicImage)
};
