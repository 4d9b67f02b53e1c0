// The controls' artwork: knob caps and scales, the switch, and the Learn button's layers.

#include "Artwork.h"

namespace makeassets
{

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Angle 0 points straight up and grows clockwise, because screen y grows downward and the
    // cosine term is subtracted; for example angle pi/2 with radius 10 lands 10 pixels to the
    // right of the centre at the same height.
    juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angleFromTop)
    {
        return { centre.x + radius * std::sin (angleFromTop), centre.y - radius * std::cos (angleFromTop) };
    }

    // The ellipse's box is a square of side 2 * radius centred on the point, so radius 10 at (50,
    // 50) fills 40..60 on both axes.
    juce::Path circle (juce::Point<float> centre, float radius)
    {
        juce::Path p;
        p.addEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        return p;
    }
} // namespace

// Every subpath is left open, so the glyph is only stroked, never filled; callers scale it with
// getTransformToScaleToFit, so only its proportions matter, not its absolute size.
juce::Path makeEarGlyph()
{
    // Outer rim of the ear from the lobe up over the top and down the back, then the inner fold.
    juce::Path p;
    p.startNewSubPath (33.0f, 44.0f);
    p.cubicTo (33.0f, 25.0f, 45.0f, 13.0f, 59.0f, 13.0f);
    p.cubicTo (73.0f, 13.0f, 83.0f, 25.0f, 83.0f, 40.0f);
    p.cubicTo (83.0f, 53.0f, 75.0f, 59.0f, 69.0f, 65.0f);
    p.cubicTo (63.0f, 71.0f, 64.0f, 80.0f, 57.0f, 86.0f);
    p.cubicTo (51.0f, 91.0f, 41.0f, 88.0f, 39.0f, 79.0f);

    p.startNewSubPath (47.0f, 44.0f);
    p.cubicTo (47.0f, 34.0f, 52.0f, 27.0f, 59.5f, 27.0f);
    p.cubicTo (66.0f, 27.0f, 70.0f, 33.0f, 70.0f, 40.0f);
    p.cubicTo (70.0f, 47.0f, 64.0f, 49.0f, 60.5f, 53.5f);
    p.cubicTo (58.5f, 56.0f, 57.5f, 59.0f, 56.0f, 61.0f);

    // Two short arcs in front of the ear: listening.
    p.startNewSubPath (22.0f, 30.0f);
    p.quadraticTo (14.0f, 42.0f, 22.0f, 54.0f);
    p.startNewSubPath (13.0f, 22.0f);
    p.quadraticTo (1.0f, 42.0f, 13.0f, 62.0f);
    return p;
}

//==============================================================================
// Knobs. The cap rotates, so its shading is round about its centre; the light from above, the
// shadow and the scale belong to the still back image.

void drawKnobFront (juce::Graphics& g, int width, int, const FontSet&)
{
    // Only the width is read, so the image is assumed square; at width 64 the cap radius is 64 *
    // 0.36 = 23.04.
    const float size = static_cast<float> (width);
    const juce::Point<float> c (size * 0.5f, size * 0.5f);
    const float r = size * knobCapFraction;

    // The radial gradient (last argument true) runs from light at the centre to dark at radius r,
    // so rotating the image leaves the shading in place; the stop at 0.7, 45% of the way toward
    // dark, softens the fall-off near the rim.
    juce::ColourGradient body (palette::capLight, c.x, c.y, palette::capDark, c.x + r, c.y, true);
    body.addColour (0.7, palette::capLight.interpolatedWith (palette::capDark, 0.45f));
    g.setGradientFill (body);
    g.fillPath (circle (c, r));

    // Knurled rim.
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // Sixty ticks, one every 6 degrees, each running from r - 4.5 to r - 1 at low-alpha white.
    for (int i = 0; i < 60; ++i)
    {
        const float a = twoPi * static_cast<float> (i) / 60.0f;
        juce::Path tick;
        tick.startNewSubPath (onCircle (c, r - 4.5f, a));
        tick.lineTo (onCircle (c, r - 1.0f, a));
        g.strokePath (tick, juce::PathStrokeType (1.3f));
    }

    // A dark ring just inside the knurl and a light ring at the very edge give the rim a bevel.
    g.setColour (juce::Colours::black.withAlpha (0.30f));
    g.strokePath (circle (c, r - 5.5f), juce::PathStrokeType (1.4f));
    g.setColour (juce::Colours::white.withAlpha (0.13f));
    g.strokePath (circle (c, r - 0.8f), juce::PathStrokeType (1.6f));

    // Pointer, pointing up at the middle of the range.
    juce::Path pointer;
    // The pointer runs at angle 0 from r - 9 in to 0.38 * r; at r = 23.04 that is from 14.04 to
    // about 8.76 pixels above the centre. The wide faint stroke is drawn first so the narrow solid
    // stroke lies on top of its glow.
    pointer.startNewSubPath (onCircle (c, r - 9.0f, 0.0f));
    pointer.lineTo (onCircle (c, r * 0.38f, 0.0f));
    g.setColour (palette::accent.withAlpha (0.18f));
    g.strokePath (pointer, juce::PathStrokeType (10.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (palette::accent);
    g.strokePath (pointer, juce::PathStrokeType (4.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

namespace
{
    // knobSize: the knob's width in background pixels; lift: the editor's upward offset for this
    // back image, which the drawing puts back so that the scale stays centred on the knob.
    void drawKnobBack (juce::Graphics& g, int width, int height, float knobSize, float lift)
    {
        const juce::Point<float> c (static_cast<float> (width) * 0.5f, static_cast<float> (height) * 0.5f + lift);
        // The knob's size is passed in rather than taken from the image, so the image can be
        // larger than the knob and leave room for the scale and the shadow.
        const float d = knobSize;
        const float r = d * knobCapFraction;

        // Recess the cap sits in, lit at its lower edge.
        const float wellRadius = r + d * 0.04f;
        // Shadow blur is 10% of the knob's width and its drop 3%; at d = 128 that rounds to a blur
        // of 13 and an offset of 4 pixels down.
        juce::DropShadow (juce::Colours::black.withAlpha (0.55f), juce::roundToInt (d * 0.10f),
                          { 0, juce::roundToInt (d * 0.03f) })
            .drawForPath (g, circle (c, r));
        // The well reaches 4% of d past the cap; at d = 128, r = 46.08 and the well radius is
        // 51.2.
        g.setColour (palette::well.withAlpha (0.55f));
        g.fillPath (circle (c, wellRadius));
        // The vertical gradient runs from dark at the well's top to faint white at its bottom, so
        // the stroked rim reads as lit only at its lower edge.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.5f), 0.0f, c.y - wellRadius,
                                                 juce::Colours::white.withAlpha (0.11f), 0.0f, c.y + wellRadius, false));
        g.strokePath (circle (c, wellRadius), juce::PathStrokeType (1.5f));

        // Scale: eleven ticks over the rotation range, the ends and the middle longer.
        const float inner = r + d * 0.075f;
        // i runs 0..10 inclusive, giving angles from -range to +range in steps of range / 5, with
        // i = 5 upright at 0.
        for (int i = 0; i <= 10; ++i)
        {
            const bool major = (i == 0 || i == 5 || i == 10);
            const float a = -knobRotationRange + 2.0f * knobRotationRange * static_cast<float> (i) / 10.0f;
            // At d = 128 each tick starts at 55.68; minor ticks end at 60.16 and major ones at
            // 63.36.
            const float outer = r + d * (major ? 0.135f : 0.11f);
            juce::Path tick;
            tick.startNewSubPath (onCircle (c, inner, a));
            tick.lineTo (onCircle (c, outer, a));
            g.setColour (palette::text.withAlpha (major ? 0.55f : 0.26f));
            // Stroke width grows with the knob but never drops below 1.6; d = 128 gives 2.176.
            g.strokePath (tick, juce::PathStrokeType (juce::jmax (1.6f, d * 0.017f), juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
        }
    }
} // namespace

// clang-format off
void drawKnobBackMedium (juce::Graphics& g, int w, int h, const FontSet&) { drawKnobBack (g, w, h, 128.0f, 6.0f); }
// The same back drawing at smaller knob sizes; the lift the editor applies shrinks along with the
// knob.
void drawKnobBackSmall (juce::Graphics& g, int w, int h, const FontSet&) { drawKnobBack (g, w, h, 96.0f, 4.0f); }
void drawKnobBackExtraSmall (juce::Graphics& g, int w, int h, const FontSet&) { drawKnobBack (g, w, h, 80.0f, 2.0f); }
// clang-format on

void drawHighPassLabel (juce::Graphics& g, int, int, const FontSet&)
{
    // Fixed coordinates, with width and height ignored: the curve rises from the lower left and
    // runs flat to the right.
    juce::Path p;
    p.startNewSubPath (3.0f, 21.0f);
    p.cubicTo (11.0f, 21.0f, 12.0f, 5.5f, 21.0f, 5.5f);
    p.lineTo (37.0f, 5.5f);
    g.setColour (palette::text.withAlpha (0.72f));
    g.strokePath (p, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
namespace
{
    void drawSwitch (juce::Graphics& g, int width, int height, bool on)
    {
        const float w = static_cast<float> (width);
        const float h = static_cast<float> (height);
        // The track spans the width less 6 pixels at a fixed height of 20, so its corner radius of
        // 10 makes both ends fully round.
        const auto track = juce::Rectangle<float> (w - 6.0f, 20.0f).withCentre ({ w * 0.5f, h * 0.5f });
        const float radius = track.getHeight() * 0.5f;

        if (on)
        {
            g.setGradientFill (
                juce::ColourGradient (palette::accent, 0.0f, track.getY(), palette::accentDeep, 0.0f, track.getBottom(), false));
            g.fillRoundedRectangle (track, radius);
        }
        else
        {
            g.setColour (juce::Colours::black.withAlpha (0.38f));
            g.fillRoundedRectangle (track, radius);
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, track.getY(),
                                                     juce::Colours::white.withAlpha (0.14f), 0.0f, track.getBottom(), false));
            // When off, the track is a dark fill with an outline whose gradient goes from dark at
            // the top to light at the bottom, so it reads as sunk into the panel.
            g.drawRoundedRectangle (track.reduced (0.5f), radius, 1.5f);
        }

        // The thumb sits at the right end when on and the left end when off, inset by the radius
        // so it is concentric with that round end.
        const juce::Point<float> knob (on ? track.getRight() - radius : track.getX() + radius, track.getCentreY());
        // Thumb radius is 10 - 2.5 = 7.5, leaving a 2.5-pixel band of track around it.
        const auto thumb = juce::Rectangle<float> (2.0f * (radius - 2.5f), 2.0f * (radius - 2.5f)).withCentre (knob);
        juce::Path thumbPath;
        thumbPath.addEllipse (thumb);
        // The shadow is drawn before the thumb's fill so the thumb covers its own shadow.
        juce::DropShadow (juce::Colours::black.withAlpha (0.45f), 3, { 0, 1 }).drawForPath (g, thumbPath);
        g.setGradientFill (juce::ColourGradient (on ? juce::Colour (0xfff7f8f6) : juce::Colour (0xffc3c7cd), 0.0f, thumb.getY(),
                                                 on ? juce::Colour (0xffdfe3e1) : juce::Colour (0xff8f959e), 0.0f,
                                                 thumb.getBottom(), false));
        g.fillPath (thumbPath);
    }
} // namespace

// clang-format off
void drawSwitchOn (juce::Graphics& g, int w, int h, const FontSet&) { drawSwitch (g, w, h, true); }
void drawSwitchOff (juce::Graphics& g, int w, int h, const FontSet&) { drawSwitch (g, w, h, false); }
// clang-format on

//==============================================================================
// Learn button layers, each 200 x 200 for the button's central 100 x 100 square. The face
// (ear) lies inside radius 84; the turning ring lies between 86 and 97 around it.

namespace
{
    constexpr float faceRadius = 82.0f;

    void drawEarFace (juce::Graphics& g, int width, int height, bool active)
    {
        const juce::Point<float> c (static_cast<float> (width) * 0.5f, static_cast<float> (height) * 0.5f);
        const auto face = circle (c, faceRadius);

        if (active)
            g.setGradientFill (juce::ColourGradient (palette::accent.brighter (0.15f), 0.0f, c.y - faceRadius,
                                                     palette::accentDeep, 0.0f, c.y + faceRadius, false));
        else
            g.setGradientFill (juce::ColourGradient (palette::capLight, 0.0f, c.y - faceRadius, palette::capDark, 0.0f,
                                                     c.y + faceRadius, false));
        g.fillPath (face);

        // Lit rim; at rest a faint accent edge marks the button as the one to press.
        const auto rim = active ? juce::Colours::white : palette::accent;
        // The rim gradient fades from top to bottom: active, white from 0.45 down to 0.02; at
        // rest, accent from 0.42 down to 0.10.
        g.setGradientFill (juce::ColourGradient (rim.withAlpha (active ? 0.45f : 0.42f), 0.0f, c.y - faceRadius,
                                                 rim.withAlpha (active ? 0.02f : 0.10f), 0.0f, c.y + faceRadius, false));
        g.strokePath (circle (c, faceRadius - 1.0f), juce::PathStrokeType (2.0f));

        const auto glyph = makeEarGlyph();
        // The glyph is scaled, keeping its proportions, into a 96 x 96 box centred 2 pixels right
        // of the face's centre.
        const auto area = juce::Rectangle<float> (96.0f, 96.0f).withCentre (c.translated (2.0f, 0.0f));
        // The active face is bright accent, so the glyph is drawn in dark ink; at rest it uses the
        // text colour.
        g.setColour (active ? juce::Colour (0xff0e2c26) : palette::text.withAlpha (0.88f));
        g.strokePath (glyph, juce::PathStrokeType (6.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      glyph.getTransformToScaleToFit (area, true));
    }

    void drawRing (juce::Graphics& g, int width, int height, juce::Colour tickColour, juce::Colour tailColour,
                   juce::Colour headColour)
    {
        const juce::Point<float> c (static_cast<float> (width) * 0.5f, static_cast<float> (height) * 0.5f);

        g.setColour (tickColour);
        // Seventy-two ticks, one every 5 degrees, from radius 89 to 95.
        for (int i = 0; i < 72; ++i)
        {
            const float a = twoPi * static_cast<float> (i) / 72.0f;
            juce::Path tick;
            tick.startNewSubPath (onCircle (c, 89.0f, a));
            tick.lineTo (onCircle (c, 95.0f, a));
            g.strokePath (tick, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // A short comet on the ring, so that its slow turn can be seen.
        const int segments = 48;
        // The tail covers 0.55 * pi, about 99 degrees, and ends at the top (angle 0), where the
        // head dot sits.
        const float sweep = pi * 0.55f;
        for (int i = 0; i < segments; ++i)
        {
            const float t0 = static_cast<float> (i) / static_cast<float> (segments);
            const float t1 = static_cast<float> (i + 1) / static_cast<float> (segments);
            juce::Path arc;
            // Arc angles start at 12 o'clock and grow clockwise, so the tail lies
            // counter-clockwise of the head. Each segment reaches 0.01 radians into the next to
            // leave no hairline gaps.
            arc.addCentredArc (c.x, c.y, 92.0f, 92.0f, 0.0f, -sweep + sweep * t0, -sweep + sweep * t1 + 0.01f, true);
            // Alpha grows with t1 squared, so the first segment is nearly invisible (about 0.0004
            // of the tail colour) and the last is at full strength.
            g.setColour (tailColour.withMultipliedAlpha (t1 * t1));
            g.strokePath (arc, juce::PathStrokeType (3.0f));
        }
        g.setColour (headColour);
        g.fillPath (circle (onCircle (c, 92.0f, 0.0f), 3.6f));
    }
} // namespace

// clang-format off
void drawEar (juce::Graphics& g, int w, int h, const FontSet&) { drawEarFace (g, w, h, false); }
void drawEarActive (juce::Graphics& g, int w, int h, const FontSet&) { drawEarFace (g, w, h, true); }
// clang-format on

void drawEarRing (juce::Graphics& g, int w, int h, const FontSet&)
{
    // At rest the ticks are faint white and the comet is accent.
    drawRing (g, w, h, juce::Colours::white.withAlpha (0.11f), palette::accent.withAlpha (0.5f), palette::accent);
}

void drawEarRingActive (juce::Graphics& g, int w, int h, const FontSet&)
{
    // When active the ticks take the accent colour and the comet's head turns white.
    drawRing (g, w, h, palette::accent.withAlpha (0.30f), palette::accent, juce::Colours::white);
}

void drawLearnFilmstrip (juce::Graphics& g, int width, int height, const FontSet&)
{
    // Frames loop seamlessly: three ripples leave the face every 60 frames, each growing from the
    // face's edge to the ring just inside the button and fading as it goes.
    const int frameSize = width;
    // Frames are square, width x width, stacked top to bottom; integer division drops any leftover
    // rows below the last whole frame.
    const int frames = height / width;
    const float size = static_cast<float> (frameSize);

    for (int f = 0; f < frames; ++f)
    {
        // Saving state per frame restores the origin and clip before the next frame moves them.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, f * frameSize);
        g.reduceClipRegion (0, 0, frameSize, frameSize);

        const juce::Point<float> c (size * 0.5f, size * 0.5f);
        // t runs from 0 up to (frames - 1) / frames and never reaches 1, so the frame after the
        // last would equal the first.
        const float t = static_cast<float> (f) / static_cast<float> (frames);

        // A radial glow fills the face circle of radius 82, strongest at the centre and clear at
        // the edge.
        juce::ColourGradient glow (palette::accent.withAlpha (0.34f), c.x, c.y, palette::accent.withAlpha (0.0f), c.x + 82.0f,
                                   c.y, true);
        glow.addColour (0.55, palette::accent.withAlpha (0.16f));
        g.setGradientFill (glow);
        g.fillPath (circle (c, 82.0f));

        for (int k = 0; k < 3; ++k)
        {
            // The three ripples are a third of a cycle apart, each with its phase p in [0, 1).
            const float p = std::fmod (t + static_cast<float> (k) / 3.0f, 1.0f);
            // Ease-out: the radius grows fast at first and then slows; p = 0.5 gives eased = 0.75
            // and radius 49 + 30 = 79.
            const float eased = 1.0f - (1.0f - p) * (1.0f - p);
            const float radius = 49.0f + 40.0f * eased;
            // (1 - p)^1.5 fades each ripple out, and the jmin term fades it in over the first
            // eighth of its life; p = 0.5 gives about 0.28 and p = 0.05 about 0.30.
            const float alpha = 0.8f * std::pow (1.0f - p, 1.5f) * juce::jmin (1.0f, p * 8.0f);
            g.setColour (palette::accent.withAlpha (alpha));
            // The stroke thins from 2.4 at birth to 1.1 as p nears 1.
            g.strokePath (circle (c, radius), juce::PathStrokeType (2.4f - 1.3f * p));
        }
    }
}

} // namespace makeassets
