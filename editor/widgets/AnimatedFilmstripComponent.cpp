/*
 * Advances a filmstrip one frame per update call while driving its alpha through a linear Ramp.
 * fadeIn and fadeOut only retarget the ramp and set the state; update steps it, snaps alpha to 1
 * or 0, and switches to Playing or Stopped when a fade ends. paintFrame draws the current frame at
 * the clamped alpha.
 */
#include "editor/widgets/AnimatedFilmstripComponent.h"

#include <cmath>

float AnimatedFilmstripComponent::Ramp::getNextValue() noexcept
{
    // Once the steps run out the exact target is returned, so rounding in the last step never
    // lasts past one tick.
    if (remaining <= 0)
        return target;

    --remaining;
    current += step;
    return current;
}

void AnimatedFilmstripComponent::fadeIn()
{
    // At 60 ticks per second this gives 30 ticks; starting from alpha 0.4, each step adds 0.02.
    alphaRamp.length = static_cast<int32_t> (std::floor (static_cast<double> (frameRate) * 0.5));
    alphaRamp.target = 1.0f;
    alphaRamp.remaining = alphaRamp.length;
    alphaRamp.step = (1.0f - alphaRamp.current) / static_cast<float> (alphaRamp.length);
    state = FilmstripState::FadingIn;
}

void AnimatedFilmstripComponent::fadeOut()
{
    // Set even when the running ramp is kept, so in that case it only affects a later fade-out.
    alphaRamp.length = static_cast<int32_t> (std::floor (static_cast<double> (frameRate)));

    if (alphaRamp.target != 0.0f)
    {
        alphaRamp.target = 0.0f;
        alphaRamp.remaining = alphaRamp.length;
        alphaRamp.step = (0.0f - alphaRamp.current) / static_cast<float> (alphaRamp.length);
    }

    state = FilmstripState::FadingOut;
}

void AnimatedFilmstripComponent::update()
{
    switch (state)
    {
        case FilmstripState::Playing:
            // Playing keeps stepping the ramp, so any unfinished ramp goes on to its target here.
            alpha = alphaRamp.getNextValue();
            break;

        case FilmstripState::FadingIn:
            alpha = alphaRamp.getNextValue();
            if (alpha >= 1.0f)
            {
                alpha = 1.0f;
                state = FilmstripState::Playing;
            }
            break;

        case FilmstripState::FadingOut:
            alpha = alphaRamp.getNextValue();
            if (alpha <= 0.0f)
            {
                alpha = 0.0f;
                state = FilmstripState::Stopped;
            }
            break;

        case FilmstripState::Stopped:
        default:
            return;
    }

    // Also on the tick that stops a fade-out, so a later fade-in goes on from the next frame.
    const auto frames = getNumFrames();
    if (frames > 0)
        currentFrame = (currentFrame + 1) % frames;
}

void AnimatedFilmstripComponent::paintFrame (juce::Graphics& g)
{
    alpha = juce::jlimit (0.0f, 1.0f, alpha);
    g.setOpacity (alpha);

    // The opacity is set before this early return, so it applies even when nothing is drawn.
    if (state == FilmstripState::Stopped || image == nullptr || ! image->isValid())
        return;

    const juce::Rectangle<int> source (0, getFrameY(), frameWidth, frameHeight);

    // Unscaled frames are copied straight from their region; otherwise the frame is cut out and
    // scaled about the origin.
    if (scale == 1.0f)
    {
        g.drawImage (*image, 0, 0, frameWidth, frameHeight, source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }
    else
    {
        const auto frame = image->getClippedImage (source);
        if (frame.isValid())
            g.drawImageTransformed (frame, juce::AffineTransform::scale (scale));
    }
}
