/*
 * Renders two review images from the drawn assets: a double-size mock of the editor, and a tall
 * contact sheet of every table entry. renderEditorPreview layers the background, plates, labels
 * and knobs in doubled pixels. It then switches to a 2x transform and paints the self-drawn
 * widgets in window pixels. renderContactSheet walks assetTable() to gather the image tiles and
 * flows them into rows to find the sheet height. It then paints the title, the preview, the tiles,
 * sampled filmstrip frames, composed Learn buttons and one specimen per font. Images are looked up
 * by entry name, so a missing one only leaves a gap or a red frame.
 */
#include "ContactSheet.h"
#include "Artwork.h"

namespace makeassets
{

namespace
{
    // Shared by the knob labels, the preview labels, the information panel and the sheet captions.
    const juce::Colour labelColour { 0xffeeedeb };

    // Returns an invalid juce::Image when the name is not in the set, so callers can test isValid
    // instead of handling a lookup failure.
    juce::Image imageNamed (const ImageSet& images, const char* name)
    {
        const auto found = images.find (name);
        return found != images.end() ? found->second : juce::Image();
    }

    // Maps window pixels to preview pixels. For example, {652, 172, 64, 64} becomes {1304, 344,
    // 128, 128}.
    juce::Rectangle<float> doubled (juce::Rectangle<int> r)
    {
        return (r * 2).toFloat();
    }

    enum class Placement
    {
        below,
        left,
        belowLeft
    };

    // Labels as the editor places them in its background: a box as wide as the text and 5 pixels
    // taller than the font, beside the element, shifted by the style's offset.
    void drawLabel (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour, Placement placement,
                    juce::Rectangle<float> element, juce::Point<float> offset)
    {
        // The box is exactly as wide as the text, so justification only decides the vertical
        // position and, for the side placement, which edge the text hugs.
        const float tw = font.getStringWidthFloat (text);
        const float bh = font.getHeight() + 5.0f;
        juce::Rectangle<float> box;
        auto justification = juce::Justification::centredTop;

        switch (placement)
        {
            case Placement::below:
                // Below: the box is centred under the element, with its top on the element's
                // bottom edge.
                box = { element.getCentreX() - tw / 2.0f, element.getBottom(), tw, bh };
                break;
            case Placement::left:
                // Left: the box ends at the element's left edge and is centred vertically. Right
                // justification keeps the text against the element.
                box = { element.getX() - tw, element.getCentreY() - bh / 2.0f, tw, bh };
                justification = juce::Justification::centredRight;
                break;
            case Placement::belowLeft:
                // Below-left: the box starts at the element's left edge, under its bottom.
                box = { element.getX(), element.getBottom(), tw, bh };
                justification = juce::Justification::topLeft;
                break;
        }

        g.setFont (font);
        g.setColour (colour);
        // The offset is added after placement, so a style shifts the label without changing which
        // side it sits on.
        g.drawText (text, box + offset, justification, true);
    }

    void drawRotated (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float angle)
    {
        if (! image.isValid())
            return;

        // The scale comes from the width alone, so a square image and area are assumed. Rotation
        // is about the image's own centre before scaling and translating, so the image turns in
        // place. For example, a 128-pixel cap in the 128-wide doubled area of a 64-pixel knob
        // gives k = 1.
        const float iw = static_cast<float> (image.getWidth());
        const float ih = static_cast<float> (image.getHeight());
        const float k = area.getWidth() / iw;
        g.drawImageTransformed (
            image,
            juce::AffineTransform::rotation (angle, iw / 2.0f, ih / 2.0f).scaled (k, k).translated (area.getX(), area.getY()));
    }

    void drawKnob (juce::Graphics& g, const ImageSet& images, const FontSet& fonts, juce::Rectangle<int> bounds,
                   const juce::String& label, float value, bool highPassSign)
    {
        // The back image and its lift are picked from the window width. A width of 64 gives the
        // medium back raised 6, 48 gives the small back raised 4, and smaller widths give the
        // extra-small back raised 2, all in doubled pixels.
        const auto area = doubled (bounds);
        const int size = bounds.getWidth();
        const char* backName = size >= 64   ? "knob_m_back_combo@2x.png"
                               : size >= 48 ? "knob_s_back_combo@2x.png"
                                            : "knob_xs_back_combo@2x.png";
        const float lift = size >= 64 ? 6.0f : size >= 48 ? 4.0f : 2.0f;
        const auto back = imageNamed (images, backName);

        // Centres the back image on the knob, then raises it. For example, a 160-pixel back around
        // a 128-pixel area starts 16 pixels left of and above the area, then moves up 6 more.
        if (back.isValid())
            g.drawImageAt (
                back, juce::roundToInt (area.getX() + (area.getWidth() - static_cast<float> (back.getWidth())) / 2.0f),
                juce::roundToInt (area.getY() + (area.getHeight() - static_cast<float> (back.getHeight())) / 2.0f - lift));

        const auto font = fonts.get (FontRole::label, 22.0f);
        // The label sits 14 doubled pixels under the knob area.
        drawLabel (g, label, font, labelColour, Placement::below, area, { 0.0f, 14.0f });

        if (highPassSign)
        {
            const auto sign = imageNamed (images, "lbl_hpf@2x.png");
            const float tw = font.getStringWidthFloat (label);
            // Rebuilds the label box that drawLabel used for this label: the same width, the same
            // 14 offset, and a height of 22 + 5 = 27. The sign then goes 6 pixels right of the
            // text, centred on the box and raised 4.
            const juce::Rectangle<float> box (area.getCentreX() - tw / 2.0f, area.getBottom() + 14.0f, tw, 27.0f);
            g.drawImageAt (
                sign, juce::roundToInt (box.getRight() + 6.0f),
                juce::roundToInt (box.getY() + (box.getHeight() - static_cast<float> (sign.getHeight())) / 2.0f - 4.0f));
        }

        // Maps a value in 0..1 to -range..+range. A value of 0.5 leaves the cap upright, 0 turns
        // it fully one way and 1 fully the other.
        drawRotated (g, imageNamed (images, "knob_m_front@2x.png"), area, knobRotationRange * (2.0f * value - 1.0f));
    }

    // The attack-threshold-release envelope, in window pixels, with the control's own colours.
    void drawEnvelope (juce::Graphics& g, juce::Rectangle<int> bounds, float attack, float release, float threshold)
    {
        // Restores the transform when the function returns, so the translation does not leak into
        // later drawing.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (bounds.getPosition().toFloat()));

        // r is the handle radius and m the margin, 2r = 15. The inner width loses 4r = 30, so a
        // 200-wide control would give wi = 170.
        const float r = 7.5f;
        const float m = 2.0f * r;
        const float wi = static_cast<float> (bounds.getWidth()) - 4.0f * r;
        const float hi = static_cast<float> (bounds.getHeight()) - 4.0f * r;
        // Attack moves the top-left corner right by up to 40% of wi, and release moves the
        // top-right corner left the same way. With wi = 170, an attack of 0.25 puts xA at 15 + 17
        // = 32.
        const float xA = m + attack * 0.4f * wi;
        const float xR = m + wi - release * 0.4f * wi;
        const float xE = m + wi;
        const float yB = m + hi;
        // A threshold of 1 puts the line at the top margin, and 0 puts it one pixel above the
        // baseline.
        const float yT = m + (1.0f - threshold) * (hi - 1.0f);

        juce::Path outline;
        outline.startNewSubPath (m, yB);
        outline.quadraticTo (m, m, xA, m);
        outline.lineTo (xR, m);
        outline.quadraticTo (xE, m, xE, yB);

        // A closed copy of the outline, used only as a clip. The threshold fill then follows the
        // curve, while the stroke below stays open with no baseline.
        juce::Path region (outline);
        region.closeSubPath();

        {
            juce::Graphics::ScopedSaveState clip (g);
            g.reduceClipRegion (region);
            g.setColour (juce::Colour (0x338ee5d1));
            // Fills from the threshold down to the baseline, then draws a 2-pixel line centred on
            // the threshold. The clip trims both to the envelope's shape.
            g.fillRect (juce::Rectangle<float> (m, yT, wi, yB - yT));
            g.setColour (juce::Colour (0xff50e3c2));
            g.fillRect (juce::Rectangle<float> (m, yT - 1.0f, wi, 2.0f));
        }

        g.setColour (juce::Colour (0xffeaeaeb));
        g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

        // The attack and release handles sit on the top edge, and the threshold handle sits
        // mid-width on its line. The first two share one colour pair and the third has its own.
        // Each handle is a 15-pixel disc with a 5-pixel dot.
        const juce::Point<float> handles[] = { { xA, m }, { xR, m }, { m + wi * 0.5f, yT } };
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (juce::Colour (i < 2 ? 0x80ffffffu : 0x5c50e3c2u));
            g.fillEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (handles[i]));
            g.setColour (juce::Colour (i < 2 ? 0xffeaeaebu : 0xff50e3c2u));
            g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (handles[i]));
        }
    }

    void drawInfoPanel (juce::Graphics& g, const FontSet& fonts)
    {
        // Runs after the preview's 2x transform, so this translation is in window pixels and
        // stacks on the scaling.
        juce::Graphics::ScopedSaveState state (g);
        const auto bounds = layout::headerPlate;
        g.addTransform (juce::AffineTransform::translation (bounds.getPosition().toFloat()));

        const auto titleFont = fonts.get (FontRole::light, 24.0f);
        const auto valueFont = fonts.get (FontRole::bold, 24.0f);
        const auto descriptionFont = fonts.get (FontRole::regular, 14.0f);
        const juce::String title ("Smooth:"), value ("35.0 %"), widest ("100.0 %");
        const float w = static_cast<float> (bounds.getWidth());

        // The title width is rounded up. The value box starts right after it and is sized for the
        // widest value, "100.0 %", plus 20. Right-justified values therefore keep their right edge
        // wherever the value changes.
        const float titleWidth = std::ceil (titleFont.getStringWidthFloat (title));
        const juce::Rectangle<float> valueBox (titleWidth, 11.0f, std::ceil (valueFont.getStringWidthFloat (widest)) + 20.0f,
                                               31.0f);
        // The description starts 10 pixels after the value box's right edge.
        const juce::Rectangle<int> descriptionBox (juce::roundToInt (valueBox.getRight()) + 10, 16, 468, 24);

        g.setColour (labelColour);
        g.setFont (titleFont);
        g.drawText (title, juce::Rectangle<float> (12.0f, 11.0f, titleWidth + 12.0f, 31.0f), juce::Justification::centredLeft,
                    true);
        g.setFont (valueFont);
        g.drawText (value, valueBox, juce::Justification::centredRight, true);
        g.setFont (descriptionFont);
        g.drawFittedText ("How quickly the reduction follows the signal in each band.", descriptionBox,
                          juce::Justification::centredLeft, 4, 1.0f);

        g.setColour (juce::Colour (0x1aeeedeb));
        // A full-width faint track 12 pixels in from each side, with a brighter part over 35% of
        // it to match the "35.0 %" value shown.
        g.fillRect (juce::Rectangle<float> (12.0f, 42.0f, w - 24.0f, 2.0f));
        g.setColour (juce::Colour (0xcceeedeb));
        g.fillRect (juce::Rectangle<float> (12.0f, 42.0f, 0.35f * (w - 24.0f), 2.0f));
    }
} // namespace

juce::Image renderEditorPreview (const ImageSet& images, const FontSet& fonts)
{
    // Twice the 1024 x 335 window, cleared to transparent. The grey fill shows under any
    // transparent parts of the stretched background.
    juce::Image preview (juce::Image::ARGB, 2048, 670, true);
    juce::Graphics g (preview);
    const auto labelFont = fonts.get (FontRole::label, 22.0f);

    g.fillAll (juce::Colour (0xff7f7f7f));
    g.drawImage (imageNamed (images, "bg_l@2x.png"), preview.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // Extras the editor draws into its background.
    {
        const auto divider = imageNamed (images, "divider_A@2x.png");
        // Placed in doubled pixels relative to the SMOOTH knob at (652, 172). This gives (2 * 684,
        // 2 * 260) = (1368, 520).
        g.drawImageAt (divider, 2 * (652 + 32), 2 * (172 + 64 + 24));
        // The load button's rectangle at twice its width, so the backdrop spans both the load and
        // save buttons.
        g.drawImage (imageNamed (images, "btn_load-save_default@2x.png"),
                     doubled (layout::loadButton.withWidth (2 * layout::loadButton.getWidth())),
                     juce::RectanglePlacement::stretchToFit);
    }

    // Faint translucent plates with 2-pixel corners, drawn before the labels and knobs so these
    // sit on top.
    for (const auto& plate : { layout::envelopePlate, layout::learnPlate, layout::knobPlate, layout::headerPlate })
    {
        g.setColour (juce::Colour (0x0dffffff));
        g.fillRoundedRectangle (doubled (plate), 2.0f);
    }

    // Labels are placed in doubled pixels, and each offset shifts its label from the plain
    // placement.
    drawLabel (g, "ATTACK - THRESHOLD - RELEASE", labelFont, labelColour, Placement::below, doubled (layout::envelope),
               { 0.0f, 4.0f });
    drawLabel (g, "LOOKAHEAD", labelFont, labelColour, Placement::left, doubled (layout::lookahead), { -10.0f, 0.0f });
    drawLabel (g, "LEARN", labelFont, labelColour, Placement::below, doubled (layout::learnButton), { 0.0f, -14.0f });
    drawLabel (g, "v1.2.2", fonts.get (FontRole::regular, 22.0f), juce::Colour (0xffeaeaeb), Placement::belowLeft,
               doubled (layout::logo), { 0.0f, -20.0f });

    // Knob bounds are given in window pixels, and drawKnob doubles them. The three 64-pixel knobs
    // get the medium back, and the two 48-pixel knobs get the small back.
    drawKnob (g, images, fonts, { 652, 172, 64, 64 }, "SMOOTH", 0.35f, false);
    drawKnob (g, images, fonts, { 740, 172, 64, 64 }, "SC HPF", 0.2f, true);
    drawKnob (g, images, fonts, { 828, 172, 64, 64 }, "TREBLE", 0.6f, false);
    drawKnob (g, images, fonts, { 924, 136, 48, 48 }, "GAIN", 0.5f, false);
    drawKnob (g, images, fonts, { 924, 216, 48, 48 }, "MIX", 1.0f, false);

    // Widgets that paint themselves, in window pixels.
    g.addTransform (juce::AffineTransform::scale (2.0f));

    // From here on, every rectangle is in window pixels because of the 2x scale just added.
    drawEnvelope (g, layout::envelope, 0.25f, 0.3f, 0.55f);
    g.drawImage (imageNamed (images, "switch_on@2x.png"), layout::lookahead.toFloat(), juce::RectanglePlacement::stretchToFit);

    // Learn button while learning: a filmstrip frame, the pulsing face and the turning ring.
    {
        // Draws frame 12 of the filmstrip, read from source y = 12 * 200 = 2400. It is 200 window
        // pixels square, so 400 in the preview. The face is the button's rectangle halved around
        // its centre.
        const auto strip = imageNamed (images, "learn/learn.png");
        const auto button = layout::learnButton.toFloat();
        const auto face = button.withSizeKeepingCentre (button.getWidth() / 2.0f, button.getHeight() / 2.0f);
        g.drawImage (strip, layout::learnButton.getX(), layout::learnButton.getY(), learnFrameSize, learnFrameSize, 0,
                     12 * learnFrameSize, learnFrameSize, learnFrameSize);
        // The face is drawn at 0.85 opacity. Opacity is reset before the ring so the ring is drawn
        // opaque.
        g.setOpacity (0.85f);
        g.drawImage (imageNamed (images, "learn/ear_inv_a@2x.png"), face, juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
        drawRotated (g, imageNamed (images, "learn/ear_inv_b@2x.png"), face, 0.6f);
    }

    // Each logo is centred in its rectangle and only ever reduced. For example, a 312 x 88 image
    // in a 156 x 44 rectangle drops to half, matching its doubled pixels under the 2x transform.
    g.drawImage (imageNamed (images, "hushlon_logo@2x.png"), layout::logo.toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    g.drawImage (imageNamed (images, "ormwck-logo-rounded-white copy@2x.png"), layout::makerLogo.toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    // Centred placement without onlyReduceInSize still scales to fit while keeping the aspect
    // ratio. The 96 x 64 images thus land at 48 x 32.
    g.drawImage (imageNamed (images, "btn_load_default.png"), layout::loadButton.toFloat(), juce::RectanglePlacement::centred);
    g.drawImage (imageNamed (images, "btn_save_hover.png"), layout::saveButton.toFloat(), juce::RectanglePlacement::centred);

    // Drawn last, so the panel text sits over the header plate.
    drawInfoPanel (g, fonts);
    return preview;
}

namespace
{
    // Sheet geometry in sheet pixels. Every tile takes at least 360 pixels of width and adds 84
    // pixels of caption under its image.
    constexpr int sheetWidth = 2240;
    constexpr int margin = 60;
    constexpr int gap = 40;
    constexpr int captionHeight = 84;
    constexpr int minTileWidth = 360;

    struct Tile
    {
        juce::String caption;
        juce::String detail;
        juce::Image image;
        float scale = 1.0f;
        // Filled in by the row flow before anything is painted.
        juce::Rectangle<int> bounds; // where the tile goes on the sheet
    };

    void drawChecker (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // 16-pixel squares. Each row after the first shifts by 16, and squares are clipped at the
        // area's edges.
        g.setColour (juce::Colour (0xff20252c));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff272d35));
        for (int y = area.getY(); y < area.getBottom(); y += 16)
            for (int x = area.getX() + ((y - area.getY()) / 16 % 2) * 16; x < area.getRight(); x += 32)
                g.fillRect (juce::Rectangle<int> (x, y, 16, 16).getIntersection (area));
    }

    void drawCaption (juce::Graphics& g, const FontSet& fonts, const juce::String& caption, const juce::String& detail,
                      juce::Rectangle<int> area)
    {
        g.setColour (labelColour);
        g.setFont (fonts.get (FontRole::bold, 20.0f));
        // The caption takes the top 28 pixels on one line and may squash to 0.8 width. The detail
        // fills the rest in up to three lines.
        g.drawFittedText (caption, area.removeFromTop (28), juce::Justification::topLeft, 1, 0.8f);
        g.setColour (labelColour.withAlpha (0.55f));
        g.setFont (fonts.get (FontRole::regular, 17.0f));
        g.drawFittedText (detail, area, juce::Justification::topLeft, 3, 1.0f);
    }

    // The Learn button's layers stacked as the button paints them, at window size.
    juce::Image composeLearnButton (const ImageSet& images, int frame, bool active, float faceOpacity, float rotation)
    {
        // One filmstrip frame in size, filled first with the background colour so the translucent
        // layers show as they would in the editor.
        juce::Image button (juce::Image::ARGB, learnFrameSize, learnFrameSize, true);
        juce::Graphics g (button);
        g.setColour (palette::backgroundTop);
        g.fillAll();

        // A negative frame leaves out the filmstrip layer, for the resting and processing states.
        if (frame >= 0)
            g.drawImage (imageNamed (images, "learn/learn.png"), 0, 0, learnFrameSize, learnFrameSize, 0, frame * learnFrameSize,
                         learnFrameSize, learnFrameSize);

        // The 100-pixel face is centred in the 200-pixel button.
        const juce::Rectangle<float> face (50.0f, 50.0f, 100.0f, 100.0f);
        g.setOpacity (faceOpacity);
        g.drawImage (imageNamed (images, active ? "learn/ear_inv_a@2x.png" : "learn/ear_a@2x.png"), face,
                     juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
        drawRotated (g, imageNamed (images, active ? "learn/ear_inv_b@2x.png" : "learn/ear_b@2x.png"), face, rotation);
        return button;
    }
} // namespace

// Tiles must be laid out before the sheet exists, because their rows decide where the later
// sections go and how tall the image is.
juce::Image renderContactSheet (const ImageSet& images, const FontSet& fonts)
{
    std::vector<Tile> tiles;
    const AssetInfo* filmstrip = nullptr;

    for (const auto& asset : assetTable())
    {
        // Font entries are skipped here. The filmstrip is recognised by its draw function and held
        // out of the tile rows; if two entries shared that function, the last one would be kept.
        if (asset.kind != AssetKind::image)
            continue;

        if (asset.draw == drawLearnFilmstrip)
        {
            filmstrip = &asset;
            continue;
        }

        // A detail reads, for example, "96 x 64: load preset button, mouse over". The background
        // tile is halved, so its 2048 pixels take 1024.
        tiles.push_back ({ asset.name,
                           juce::String (asset.width) + " x " + juce::String (asset.height) + ": " + asset.use,
                           imageNamed (images, asset.name),
                           asset.draw == drawBackground ? 0.5f : 1.0f,
                           {} });
    }

    // Flow the tiles into rows below the preview.
    const int previewTop = margin + 70;
    // The first row starts under the preview: previewTop = 130, so y = 130 + 670 + 80 = 880.
    int x = margin, y = previewTop + 670 + 80, rowHeight = 0;
    for (auto& tile : tiles)
    {
        const int w = juce::jmax (juce::roundToInt (static_cast<float> (tile.image.getWidth()) * tile.scale), minTileWidth);
        const int h = juce::roundToInt (static_cast<float> (tile.image.getHeight()) * tile.scale) + captionHeight;
        // Wraps once a tile would pass the right margin, but never on a row's first tile, so an
        // over-wide tile gets a row of its own. For example, the 1024-wide background ends at
        // 1084, and the 360-wide divider tile at x = 1124 still fits before 2180.
        if (x + w > sheetWidth - margin && x > margin)
        {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        tile.bounds = { x, y, w, h };
        x += w + gap;
        rowHeight = juce::jmax (rowHeight, h);
    }
    // Each later section is 60 pixels of caption plus one 200-pixel frame plus the gap. The fonts
    // get an extra gap.
    const int filmstripTop = y + rowHeight + gap;
    const int learnTop = filmstripTop + 60 + learnFrameSize + gap;
    const int fontsTop = learnTop + 60 + learnFrameSize + 2 * gap;

    int fontRows = 0;
    for (const auto& asset : assetTable())
        if (asset.kind == AssetKind::font)
            ++fontRows;

    // The height is fixed only now, at 150 pixels per font entry plus the bottom margin.
    juce::Image sheet (juce::Image::RGB, sheetWidth, fontsTop + fontRows * 150 + margin, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff15191f));

    g.setColour (labelColour);
    g.setFont (fonts.get (FontRole::bold, 40.0f));
    g.drawText ("Assets.vqa", margin, margin, 600, 50, juce::Justification::centredLeft);
    g.setFont (fonts.get (FontRole::regular, 24.0f));
    g.setColour (labelColour.withAlpha (0.6f));
    g.drawText ("the 1024 x 335 editor composed from these entries, at double size", margin + 260, margin, 1400, 50,
                juce::Justification::centredLeft);

    // Centred horizontally: (2240 - 2048) / 2 = 96.
    g.drawImageAt (renderEditorPreview (images, fonts), (sheetWidth - 2048) / 2, previewTop);

    for (const auto& tile : tiles)
    {
        // The image area uses the scaled image width, not the 360-pixel minimum, so small images
        // are not stretched.
        const auto imageArea = tile.bounds.withTrimmedBottom (captionHeight)
                                   .withWidth (juce::roundToInt (static_cast<float> (tile.image.getWidth()) * tile.scale));
        drawChecker (g, imageArea);
        // A missing image leaves a red frame over the checker.
        if (tile.image.isValid())
            g.drawImage (tile.image, imageArea.toFloat(), juce::RectanglePlacement::stretchToFit);
        else
        {
            g.setColour (juce::Colours::red);
            g.drawRect (imageArea, 3);
        }

        drawCaption (g, fonts, tile.caption, tile.detail, tile.bounds.withTop (imageArea.getBottom() + 8).withTrimmedRight (10));
    }

    if (filmstrip != nullptr)
    {
        drawCaption (g, fonts, filmstrip->name,
                     juce::String (filmstrip->width) + " x " + juce::String (filmstrip->height) + ": " + filmstrip->use
                         + "; frames 0, 6, 12 ... 54 shown",
                     { margin, filmstripTop, sheetWidth - 2 * margin, 56 });
        const auto strip = imageNamed (images, filmstrip->name);
        // Ten frames, every sixth one. The source y is 6 * i * 200, so i = 9 reads frame 54.
        for (int i = 0; i < 10; ++i)
        {
            const juce::Rectangle<int> area (margin + i * (learnFrameSize + 12), filmstripTop + 60, learnFrameSize,
                                             learnFrameSize);
            drawChecker (g, area);
            g.drawImage (strip, area.getX(), area.getY(), learnFrameSize, learnFrameSize, 0, 6 * i * learnFrameSize,
                         learnFrameSize, learnFrameSize);
        }
    }

    drawCaption (
        g, fonts, "Learn button as painted",
        "at rest; processing (ring turned); learning, three moments of the filmstrip with the face's pulse at 1.0, 0.65 and 0.3",
        { margin, learnTop, sheetWidth - 2 * margin, 56 });
    {
        // At rest; processing, with the ring turned 2 radians; then learning at frames 0, 20 and
        // 40 as the face fades from 1.0 to 0.3.
        const juce::Image buttons[] = { composeLearnButton (images, -1, false, 1.0f, 0.0f),
                                        composeLearnButton (images, -1, false, 1.0f, 2.0f),
                                        composeLearnButton (images, 0, true, 1.0f, 0.5f),
                                        composeLearnButton (images, 20, true, 0.65f, 0.52f),
                                        composeLearnButton (images, 40, true, 0.3f, 0.54f) };
        int bx = margin;
        for (const auto& button : buttons)
        {
            g.drawImageAt (button, bx, learnTop + 60);
            bx += learnFrameSize + 12;
        }
    }

    y = fontsTop;
    for (const auto& asset : assetTable())
    {
        if (asset.kind != AssetKind::font)
            continue;

        // A null typeface shows as "missing" in the caption. The specimen still draws, because
        // FontSet::get falls back to the default font.
        const auto& typeface = fonts.typefaces[static_cast<int> (asset.font)];
        drawCaption (g, fonts, asset.name,
                     (typeface != nullptr ? typeface->getName() + " " + typeface->getStyle() : juce::String ("missing")) + ": "
                         + asset.use,
                     { margin, y, sheetWidth - 2 * margin, 56 });
        g.setColour (labelColour);
        g.setFont (fonts.get (asset.font, 48.0f));
        // The label role shows the control labels, and the other roles show a sample line of the
        // information panel.
        g.drawText (asset.font == FontRole::label ? "SMOOTH  SC HPF  TREBLE  GAIN  MIX  LOOKAHEAD  LEARN"
                                                  : "Threshold: -32.5 dB  Release: 120 ms  Learning: hold to learn",
                    margin, y + 60, sheetWidth - 2 * margin, 64, juce::Justification::centredLeft, false);
        y += 150;
    }

    return sheet;
}

} // namespace makeassets
