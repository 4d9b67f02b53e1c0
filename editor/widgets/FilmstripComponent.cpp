/*
 * Accessors over the strip's geometry. Setting the frame height or the frame count recomputes the
 * other from the image height.
 */
#include "editor/widgets/FilmstripComponent.h"

int32_t FilmstripComponent::getCurrentFrame()
{
    return currentFrame;
}

int32_t FilmstripComponent::getFrameWidth()
{
    return frameWidth;
}

int32_t FilmstripComponent::getFrameHeight()
{
    return frameHeight;
}

void FilmstripComponent::setFrameHeight (int32_t newFrameHeight)
{
    frameHeight = newFrameHeight;

    // Without an image the old count stays. With one, an 800-pixel-tall image and height 200 give
    // 4 frames.
    if (image != nullptr)
        numFrames = newFrameHeight > 0 ? getImageHeight() / newFrameHeight : 0;
}

void FilmstripComponent::setNumFrames (int32_t newNumFrames)
{
    numFrames = newNumFrames;
    // Always recomputed, and 0 when there is no valid image.
    frameHeight = newNumFrames > 0 ? getImageHeight() / newNumFrames : 0;
}

int32_t FilmstripComponent::getNumFrames()
{
    return numFrames;
}

int32_t FilmstripComponent::getFrameY()
{
    const auto frame = getCurrentFrame();

    if (frame >= getNumFrames())
        return 0;

    return getFrameHeight() * frame;
}

void FilmstripComponent::setImage (const juce::Image& newImage)
{
    image = &newImage;

    if (newImage.isValid() && newImage.getWidth() > 0)
    {
        frameWidth = newImage.getWidth();
        frameHeight = frameWidth;
        // A 100×800 image gives eight 100-pixel frames; rows left over from a height that is not a
        // multiple are ignored.
        numFrames = newImage.getHeight() / frameWidth;
    }
    else
    {
        frameWidth = 0;
        frameHeight = 0;
        numFrames = 0;
    }

    scale = 1.0f;
}

int32_t FilmstripComponent::getImageHeight() const noexcept
{
    return image != nullptr && image->isValid() ? image->getHeight() : 0;
}
