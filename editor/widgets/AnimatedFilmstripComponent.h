#pragma once

#include "editor/widgets/FilmstripComponent.h"

#include <cstdint>

// What a playing filmstrip does on the next tick.
enum class FilmstripState : int32_t
{
    Stopped = 0,  // nothing drawn, frames stand still
    Playing = 1,  // frames advance, alpha follows its ramp
    FadingIn = 2, // frames advance, alpha rises to 1
    FadingOut = 3 // frames advance, alpha falls to 0, then the strip stops
};

// Plays a filmstrip: one frame further per tick of the owner's timer, faded in and out by a linear
// alpha ramp whose lengths are counted in those ticks.
class AnimatedFilmstripComponent : public FilmstripComponent
{
public:
    // A linear ramp counted in ticks. It does not snap to its target on its last step: the target
    // is answered from the tick after.
    struct Ramp
    {
        float current = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
        int32_t remaining = 0;
        int32_t length = 0;

        float getNextValue() noexcept;
    };

    AnimatedFilmstripComponent() = default;
    ~AnimatedFilmstripComponent() override = default;

    // Draws the current frame at the origin with the strip's alpha. The alpha is left set on the
    // context for whatever the caller draws next, also when nothing is drawn here.
    virtual void paintFrame (juce::Graphics& g);

    // One animation tick.
    virtual void update();

    // Half a second's worth of ticks up to full alpha, from wherever the ramp stands.
    void fadeIn();

    // A second's worth of ticks down to nothing; a ramp already heading for 0 runs on unchanged.
    void fadeOut();

    FilmstripState getState() const noexcept { return state; }

protected:
    FilmstripState state = FilmstripState::Stopped;
    float frameRate = 60.0f; // ticks per second; frameRate must be at least 2
    float alpha = 0.0f;
    Ramp alphaRamp;

private:
    JUCE_DECLARE_NON_COPYABLE (AnimatedFilmstripComponent)
};
