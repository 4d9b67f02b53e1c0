#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The geometry of a filmstrip: a tall image holding equally sized frames stacked from top to
// bottom. A plain mix-in, not a component; the image belongs to the owner, which must keep it alive
// for as long as the filmstrip refers to it.
class FilmstripComponent
{
public:
    FilmstripComponent() = default;
    virtual ~FilmstripComponent() = default;

    virtual int32_t getCurrentFrame();
    virtual int32_t getFrameWidth();
    virtual int32_t getFrameHeight();

    // Callers pass a positive height or count; anything else leaves the strip with no frames.
    virtual void setFrameHeight (int32_t newFrameHeight);
    virtual void setNumFrames (int32_t newNumFrames);

    virtual int32_t getNumFrames();

    // The top pixel row of the current frame; 0 for a frame index past the end.
    virtual int32_t getFrameY();

    // Square frames as wide as the image; an image without pixels gives no frames at all.
    void setImage (const juce::Image& newImage);

protected:
    int32_t getImageHeight() const noexcept;

    const juce::Image* image = nullptr;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t numFrames = 0;
    float scale = 1.0f;
    int32_t currentFrame = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (FilmstripComponent)
};
