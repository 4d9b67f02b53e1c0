#pragma once

#include <cstdint>

// Decides how a colour written into one pixel combines with the pixel's present value.
// Both are 32-bit premultiplied ARGB (0xAARRGGBB).
class OWPixelFilter
{
public:
    virtual ~OWPixelFilter() = default;
    virtual void apply (uint32_t* pixel, uint32_t pixelColour) = 0;
};

// Replaces the pixel.
class DefaultPixelFilter : public OWPixelFilter
{
public:
    void apply (uint32_t* pixel, uint32_t pixelColour) override { *pixel = pixelColour; }
};
