// The still artwork: window background, rules, preset buttons, tab icons and logos.

#include "Artwork.h"

namespace makeassets
{

namespace
{
    // Converts window pixels to layer pixels, so {16, 88, 360, 232} becomes {32, 176, 720, 464}.
    juce::Rectangle<float> doubled (juce::Rectangle<int> r)
    {
        return (r * 2).toFloat();
    }

    // A fine, fixed grain keeps the large gradients from banding on 8-bit displays.
    void addGrain (juce::Image& image, float amount, juce::int64 seed)
    {
        // A fixed seed gives the same noise for the same image size on every run.
        juce::Random random (seed);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < pixels.height; ++y)
        {
            for (int x = 0; x < pixels.width; ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                // Each pixel gets a single offset shared by its three colour channels, uniform in
                // ±amount / 2; amount 2.2 shifts a pixel by at most about one level.
                const float n = (random.nextFloat() - 0.5f) * amount;
                // clang-format off
                const auto shift = [n] (juce::uint8 v)
                {
                    // The result is clamped to 0..255; alpha is left as it was.
                    return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (v) + n)));
                };
                // clang-format on
                pixels.setPixelColour (
                    x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
            }
        }
    }

    // A recessed area: darker floor, shade under its upper edge, a faint lit lower edge.
    void drawRecess (juce::Graphics& g, const juce::Path& shape, float depth)
    {
        const auto bounds = shape.getBounds();

        g.setColour (palette::well.withAlpha (0.42f));
        g.fillPath (shape);

        {
            // Clipping to the shape keeps the top shade inside it; the scope restores the clip
            // before the edge is stroked.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (shape);
            // The shade fades from dark at the top edge to clear `depth` pixels below it.
            juce::ColourGradient shade (juce::Colours::black.withAlpha (0.38f), 0.0f, bounds.getY(),
                                        juce::Colours::transparentBlack, 0.0f, bounds.getY() + depth, false);
            g.setGradientFill (shade);
            g.fillRect (bounds);
        }

        // The outline goes from dark at the top to faint white at the bottom, which lights the
        // lower edge.
        juce::ColourGradient edge (juce::Colours::black.withAlpha (0.45f), 0.0f, bounds.getY(),
                                   juce::Colours::white.withAlpha (0.09f), 0.0f, bounds.getBottom(), false);
        g.setGradientFill (edge);
        g.strokePath (shape, juce::PathStrokeType (1.5f));
    }

    juce::Image renderBackgroundWithoutGrain (int width, int height)
    {
        // The image starts out cleared to transparent (last argument true).
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const float w = static_cast<float> (width);
        const float h = static_cast<float> (height);

        g.setGradientFill (juce::ColourGradient (palette::backgroundTop, 0.0f, 0.0f, palette::backgroundBottom, 0.0f, h, false));
        g.fillAll();

        // Soft light from above the middle of the window.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.055f), w * 0.5f, -h * 0.25f,
                                                 juce::Colours::white.withAlpha (0.0f), w * 0.5f, h * 0.95f, true));
        g.fillAll();

        // Edges fall off into shadow.
        const float edge = w * 0.12f;
        // Side shadows are 12% of the width, dark at each outer edge and clear inward; a third
        // fill darkens the bottom 30% of the height.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.22f), 0.0f, 0.0f,
                                                 juce::Colours::transparentBlack, edge, 0.0f, false));
        g.fillRect (0.0f, 0.0f, edge, h);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.22f), w, 0.0f, juce::Colours::transparentBlack,
                                                 w - edge, 0.0f, false));
        g.fillRect (w - edge, 0.0f, edge, h);
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, h * 0.7f,
                                                 juce::Colours::black.withAlpha (0.18f), 0.0f, h, false));
        g.fillRect (0.0f, h * 0.7f, w, h * 0.3f);

        // For window coordinates drawn through doubled(), the effective scale is w / 1024. At
        // width 2048 the transform is 1, so doubled coordinates are used as they are; at width
        // 1024 it is 0.5, so x = 32 lands at 16.
        const float scale = w / 1024.0f;
        g.addTransform (juce::AffineTransform::scale (scale / 2.0f)); // layer pixels at 1024 x 335

        // The editor lays faint plates over these places: give them a soft shadow outside and a
        // lit upper edge, as if they stood slightly off the panel.
        for (const auto& plate : { layout::envelopePlate, layout::learnPlate, layout::knobPlate, layout::headerPlate })
        {
            const auto area = doubled (plate);
            {
                juce::Graphics::ScopedSaveState state (g);
                // Excluding the plate's own area limits the shadow to outside it; the scope
                // restores the clip afterwards.
                g.excludeClipRegion (area.toNearestInt());
                juce::Path shape;
                shape.addRoundedRectangle (area, 2.0f);
                juce::DropShadow (juce::Colours::black.withAlpha (0.30f), 28, { 0, 8 }).drawForPath (g, shape);
            }

            // The gradient is transparent at both ends and peaks at 0.07 in the middle. It is
            // drawn as a 1.5-pixel strip along the top edge, inset 2 pixels at each end to match
            // the corner radius.
            juce::ColourGradient lit (juce::Colours::white.withAlpha (0.0f), area.getX(), 0.0f,
                                      juce::Colours::white.withAlpha (0.0f), area.getRight(), 0.0f, false);
            lit.addColour (0.5, juce::Colours::white.withAlpha (0.07f));
            g.setGradientFill (lit);
            g.fillRect (area.getX() + 2.0f, area.getY(), area.getWidth() - 4.0f, 1.5f);
        }

        // Envelope display: a screen recessed into the first plate, with a faint grid on the
        // envelope's own drawing area (the control keeps 15 pixels inside its edges).
        {
            // Window rectangle {40, 122, 312, 168}, doubled to layer pixels.
            const auto screen = doubled ({ 40, 122, 312, 168 });
            juce::Path shape;
            shape.addRoundedRectangle (screen, 12.0f);
            drawRecess (g, shape, 28.0f);

            // The envelope reduced by 15 is {48, 143, 296, 137} in window pixels, doubled here.
            const auto area = doubled (layout::envelope.reduced (15));
            g.setColour (juce::Colours::white.withAlpha (0.035f));
            // Three horizontal lines at quarter heights, then vertical lines at 40% and 60% of the
            // width, each 1.5 pixels wide and centred on its position.
            for (int i = 1; i < 4; ++i)
            {
                const float y = area.getY() + area.getHeight() * static_cast<float> (i) / 4.0f;
                g.fillRect (area.getX(), y - 0.75f, area.getWidth(), 1.5f);
            }
            for (const float f : { 0.4f, 0.6f })
            {
                const float x = area.getX() + area.getWidth() * f;
                g.fillRect (x - 0.75f, area.getY(), 1.5f, area.getHeight());
            }
            // A slightly brighter baseline is drawn along the bottom of the drawing area.
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRect (area.getX(), area.getBottom() - 0.75f, area.getWidth(), 1.5f);
        }

        // Learn: a round recess under the button's face; the learn ripples spread from it.
        {
            // The button's centre (500, 204) becomes (1000, 408); the recess radius of 58 layer
            // pixels is 29 in window pixels.
            const auto centre = doubled (layout::learnButton).getCentre();
            juce::Path shape;
            shape.addEllipse (juce::Rectangle<float> (2.0f * 58.0f, 2.0f * 58.0f).withCentre (centre));
            drawRecess (g, shape, 60.0f);
        }

        return image;
    }
} // namespace

void drawBackground (juce::Graphics& g, int width, int height, const FontSet&)
{
    auto image = renderBackgroundWithoutGrain (width, height);
    // Grain is added only after every layer is drawn, so it covers the whole image once.
    addGrain (image, 2.2f, 0x4855534c);
    g.drawImageAt (image, 0, 0);
}

void drawDivider (juce::Graphics& g, int width, int height, const FontSet&)
{
    // Joins the centres of the three 64-pixel knobs: its left end sits under SMOOTH, its middle
    // under SC HPF and its right end under TREBLE.
    const float w = static_cast<float> (width);
    const float y = static_cast<float> (height) * 0.5f;
    // The end dots have radius 2.5 and are centred 3 pixels in, so they stay inside the image.
    const float inset = 3.0f;

    // The line is 2 pixels high; its alpha goes from 0.05 at the ends to 0.13 at the middle.
    juce::ColourGradient line (juce::Colours::white.withAlpha (0.05f), inset, y, juce::Colours::white.withAlpha (0.05f),
                               w - inset, y, false);
    line.addColour (0.5, juce::Colours::white.withAlpha (0.13f));
    g.setGradientFill (line);
    g.fillRect (inset, y - 1.0f, w - 2.0f * inset, 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.22f));
    for (const float x : { inset, w * 0.5f, w - inset })
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ x, y }));
}

void drawLoadSaveBackdrop (juce::Graphics& g, int width, int height, const FontSet&)
{
    // Insetting by 1 keeps the 1.5-pixel outline inside the image.
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)).reduced (1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.34f), 0.0f, area.getY(),
                                             juce::Colours::black.withAlpha (0.22f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 14.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, area.getY(),
                                             juce::Colours::white.withAlpha (0.12f), 0.0f, area.getBottom(), false));
    g.drawRoundedRectangle (area, 14.0f, 1.5f);

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // The centre rule between the two halves is inset 14 pixels top and bottom to clear the corner
    // radius.
    g.fillRect (area.getCentreX() - 0.75f, area.getY() + 14.0f, 1.5f, area.getHeight() - 28.0f);
}

namespace
{
    enum class ButtonState
    {
        normal,
        hover,
        active
    };

    // The load and save buttons each cover one half of the backdrop, so their hover and pressed
    // fills are the backdrop's halves.
    void drawPresetButton (juce::Graphics& g, int width, int height, bool leftHalf, ButtonState state, const juce::Path& icon)
    {
        const float w = static_cast<float> (width);
        const float h = static_cast<float> (height);
        juce::Path half;
        // The left half runs from x = 1 to w and the right half from 0 to w - 1, matching the
        // backdrop's 1-pixel inset. Only the outer corners are rounded: left and bottom-left for
        // the load button, right and bottom-right for save.
        half.addRoundedRectangle (leftHalf ? 1.0f : 0.0f, 1.0f, w - 1.0f, h - 2.0f, 14.0f, 14.0f, leftHalf, ! leftHalf, leftHalf,
                                  ! leftHalf);

        // In the normal state no fill is drawn and the icon stays dim.
        juce::Colour iconColour = palette::text.withAlpha (0.62f);

        if (state == ButtonState::hover)
        {
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillPath (half);
            iconColour = palette::text;
        }
        else if (state == ButtonState::active)
        {
            g.setColour (palette::accent.withAlpha (0.20f));
            g.fillPath (half);
            iconColour = palette::accent;
        }

        // The icon paths use 0..30 x 0..26 coordinates, so translating them to this box's origin
        // centres them without scaling.
        const auto iconArea = juce::Rectangle<float> (30.0f, 26.0f).withCentre ({ w * 0.5f, h * 0.5f });
        g.setColour (iconColour);
        g.strokePath (icon, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (iconArea.getX(), iconArea.getY()));
    }

    // The first point starts the subpath and each later point adds a line; an empty list gives an
    // empty path.
    juce::Path polyline (std::initializer_list<juce::Point<float>> points, bool closed)
    {
        juce::Path p;
        bool first = true;
        for (const auto& point : points)
        {
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
        if (closed)
            p.closeSubPath();
        return p;
    }

    // 30 x 26 icon outlines.
    juce::Path folderIcon()
    {
        // A closed folder outline with a tab at the upper left, plus an open line across at y =
        // 11; corners are rounded to 2.5.
        auto p = polyline (
            { { 1.5f, 24.5f }, { 1.5f, 2.5f }, { 11.0f, 2.5f }, { 14.0f, 6.5f }, { 28.5f, 6.5f }, { 28.5f, 24.5f } }, true);
        p.addPath (polyline ({ { 1.5f, 11.0f }, { 28.5f, 11.0f } }, false));
        return p.createPathWithRoundedCorners (2.5f);
    }

    juce::Path diskIcon()
    {
        // The closed body has its top-right corner cut off; an open shutter hangs from the top
        // edge, and a rounded label box sits in the lower half.
        auto p = polyline ({ { 3.0f, 0.5f }, { 21.5f, 0.5f }, { 27.0f, 6.0f }, { 27.0f, 25.0f }, { 3.0f, 25.0f } }, true)
                     .createPathWithRoundedCorners (2.5f);
        p.addPath (polyline ({ { 8.5f, 0.5f }, { 8.5f, 7.5f }, { 18.5f, 7.5f }, { 18.5f, 0.5f } }, false));
        p.addRoundedRectangle (8.0f, 14.5f, 14.0f, 10.5f, 1.5f);
        return p;
    }
} // namespace

// clang-format off
void drawLoadDefault (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, true, ButtonState::normal, folderIcon()); }
void drawLoadHover (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, true, ButtonState::hover, folderIcon()); }
void drawLoadActive (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, true, ButtonState::active, folderIcon()); }
void drawSaveDefault (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, false, ButtonState::normal, diskIcon()); }
void drawSaveHover (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, false, ButtonState::hover, diskIcon()); }
void drawSaveActive (juce::Graphics& g, int w, int h, const FontSet&) { drawPresetButton (g, w, h, false, ButtonState::active, diskIcon()); }
// clang-format on

namespace
{
    void strokeIcon (juce::Graphics& g, const juce::Path& path, int width, int height, float margin, float thickness)
    {
        // The path is scaled to fit the image less the margin, keeping its proportions, so its
        // source coordinates can be any size.
        const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)).reduced (margin);
        g.setColour (palette::text.withAlpha (0.9f));
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      path.getTransformToScaleToFit (area, true));
    }
} // namespace

void drawTabLearn (juce::Graphics& g, int width, int height, const FontSet&)
{
    strokeIcon (g, makeEarGlyph(), width, height, 7.0f, 3.0f);
}

void drawTabEnvelope (juce::Graphics& g, int width, int height, const FontSet&)
{
    juce::Path p;
    // In a 32 x 30 space the curve rises from the bottom left, runs flat, then falls to the bottom
    // right; strokeIcon scales it to the image.
    p.startNewSubPath (0.0f, 30.0f);
    p.quadraticTo (2.0f, 4.0f, 10.0f, 2.0f);
    p.lineTo (22.0f, 2.0f);
    p.quadraticTo (30.0f, 4.0f, 32.0f, 30.0f);
    strokeIcon (g, p, width, height, 8.0f, 3.0f);
}

void drawTabSettings (juce::Graphics& g, int width, int height, const FontSet&)
{
    const juce::Point<float> centre (static_cast<float> (width) * 0.5f, static_cast<float> (height) * 0.5f);
    const float outer = static_cast<float> (width) * 0.38f;
    const float inner = outer * 0.76f;
    const int teeth = 8;

    juce::Path gear;
    // Thirty-two points, four per tooth: positions 1 and 2 of each group lie on the outer radius
    // and form the tooth's top, while 0 and 3 lie on the inner radius. The half-step shift of
    // 5.625 degrees centres each tooth.
    for (int i = 0; i < teeth * 4; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / static_cast<float> (teeth * 4);
        const float r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const auto p = centre.getPointOnCircumference (r, a - juce::MathConstants<float>::pi / static_cast<float> (teeth * 4));
        if (i == 0)
            gear.startNewSubPath (p);
        else
            gear.lineTo (p);
    }
    gear.closeSubPath();
    gear = gear.createPathWithRoundedCorners (1.2f);
    // The hole's radius is 0.4 * outer.
    gear.addEllipse (juce::Rectangle<float> (outer * 0.8f, outer * 0.8f).withCentre (centre));
    // Even-odd filling turns the inner ellipse into a hole instead of filling it.
    gear.setUsingNonZeroWinding (false);

    g.setColour (palette::text.withAlpha (0.9f));
    g.fillPath (gear);
}

void drawProductLogo (juce::Graphics& g, int, int, const FontSet& fonts)
{
    // The mark: a wave that settles into a flat line, inside a ring. The lower left corner stays
    // free for the version label that the editor writes there.
    const juce::Point<float> centre (30.0f, 30.0f);
    const float radius = 26.0f;

    g.setColour (palette::accent);
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 3.0f);

    juce::Path wave;
    // The wave spans x = 13 to 47, 9 pixels inside the ring on each side.
    const float x0 = centre.x - radius + 9.0f;
    const float x1 = centre.x + radius - 9.0f;
    for (int i = 0; i <= 64; ++i)
    {
        const float t = static_cast<float> (i) / 64.0f;
        // Amplitude decays from 13 to 0 as (1 - t)^1.6 over 2.25 cycles drawn with 65 points;
        // subtracting the sine makes the first swing go upward.
        const float amplitude = 13.0f * std::pow (1.0f - t, 1.6f);
        const float y = centre.y - amplitude * std::sin (t * juce::MathConstants<float>::twoPi * 2.25f);
        const float x = x0 + (x1 - x0) * t;
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    g.setColour (palette::text);
    g.strokePath (wave, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (palette::text);
    // The wordmark starts at x = 70, right of the ring, in the label font at 56.
    g.setFont (fonts.get (FontRole::label, 56.0f));
    g.drawText ("hushlon", juce::Rectangle<float> (70.0f, 0.0f, 242.0f, 58.0f), juce::Justification::centredLeft, false);
}

void drawMakerLogo (juce::Graphics& g, int width, int height, const FontSet& fonts)
{
    g.setColour (juce::Colours::white.withAlpha (0.78f));
    // The maker's name is drawn in widely spaced label type centred in the whole image.
    g.setFont (fonts.get (FontRole::label, 15.0f).withExtraKerningFactor (0.22f));
    g.drawText ("ORMWICK", juce::Rectangle<int> (width, height).toFloat(), juce::Justification::centred, false);
}

} // namespace makeassets
