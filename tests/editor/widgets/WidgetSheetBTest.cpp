/*
 * Builds a rows-layout sheet in three passes, each row started with newRow(): seven control
 * settings, three Learn phases, then two panel variants. Every widget gets a fresh instance
 * sharing one RecordingDelegate, whose value table feeds the control before each picture. Widgets
 * are put into a state by the same inputs the editor delivers (synthetic presses and releases,
 * update() ticks, timer callbacks) rather than by setting internals, then painted on their own.
 * Finally every picture is checked for ink and the sheet is written as a PNG whose path is
 * printed.
 */
#include "editor/InfoView.h"
#include "editor/widgets/OWAtkRelThres.h"
#include "editor/widgets/OWLearnButton.h"
#include "editor/widgets/RecordingDelegate.h"
#include "editor/widgets/SyntheticMouse.h"
#include "editor/widgets/WidgetSheet.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <iostream>

// Renders the attack-threshold-release control, the Learn button and the information panel in
// their states onto one sheet, for a person to look at. The checks only make sure every cell got
// drawn; the pixel-level checks live in each widget's own tests.

namespace
{
// Paints the component and its children into a transparent image at its own size. Unlike
// WidgetSheet::addWidget, nothing is composed into a background, so only the live painting shows.
juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// Stops at the first pixel with any alpha; an image with no pixels, or a fully clear one, gives
// false.
bool hasInk (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}

// A made-up filmstrip: twelve frames of a ring with a bright arc going round.
juce::Image makeLearnStrip()
{
    // Frames are stacked vertically: the strip is 200 wide and 12 × 200 = 2400 tall.
    constexpr int side = 200;
    constexpr int frames = 12;
    juce::Image strip (juce::Image::ARGB, side, side * frames, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < frames; ++frame)
    {
        // The centre of the frame's square, e.g. frame 3 is centred at (100, 700).
        const auto centre = juce::Point<float> (side / 2.0f, static_cast<float> (frame * side) + side / 2.0f);
        g.setColour (juce::Colour (0x4050e3c2));
        g.drawEllipse (juce::Rectangle<float> (170.0f, 170.0f).withCentre (centre), 6.0f);

        juce::Path arc;
        // The arc's start advances by twoPi / 12 per frame and the arc spans 1.2 radians, so the
        // bright part goes once round over the strip.
        const auto start = juce::MathConstants<float>::twoPi * static_cast<float> (frame) / static_cast<float> (frames);
        arc.addCentredArc (centre.x, centre.y, 85.0f, 85.0f, 0.0f, start, start + 1.2f, true);
        g.setColour (juce::Colour (0xff50e3c2));
        g.strokePath (arc, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return strip;
}

// A made-up ear: a filled disc with a notch; the active one in the accent colour.
juce::Image makeEar (juce::Colour colour)
{
    juce::Image ear (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (ear);
    g.setColour (colour);
    g.fillEllipse (40.0f, 40.0f, 120.0f, 120.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (80.0f, 70.0f, 40.0f, 60.0f);
    return ear;
}

// A made-up turning image: a ring of ticks, one of them long, so the angle shows.
juce::Image makeDial (juce::Colour colour)
{
    juce::Image dial (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (dial);
    g.setColour (colour);
    for (int i = 0; i < 24; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 24.0f;
        // Tick 0 starts 60 from the centre instead of 84, making it the long one that shows the
        // angle.
        const auto inner = i == 0 ? 60.0f : 84.0f;
        const juce::Point<float> centre (100.0f, 100.0f);
        g.drawLine ({ centre.getPointOnCircumference (inner, angle), centre.getPointOnCircumference (96.0f, angle) }, 3.0f);
    }
    return dial;
}
} // namespace

TEST (WidgetSheetB, RendersTheControlsInTheirStates)
{
    auto sheet = WidgetSheet::inRows();
    RecordingDelegate delegate;

    // Attack-threshold-release control at the editor's size.
    struct Setting
    {
        const char* caption;
        float attack, release, threshold;
        int dragged; // handle held down, or noHandle
    };

    // The last three settings also press one handle, so the held state of each handle is pictured.
    const Setting settings[] = {
        { "ATR start values", 0.0125f, 0.125f, 0.5f, OWAtkRelThres::noHandle },
        { "ATR 0.5 / 0.5 / 0.25", 0.5f, 0.5f, 0.25f, OWAtkRelThres::noHandle },
        { "ATR threshold 1", 1.0f, 1.0f, 1.0f, OWAtkRelThres::noHandle },
        { "ATR threshold 0", 0.2f, 0.8f, 0.0f, OWAtkRelThres::noHandle },
        { "ATR attack held", 0.6f, 0.3f, 0.4f, OWAtkRelThres::attackHandle },
        { "ATR release held", 0.3f, 0.7f, 0.6f, OWAtkRelThres::releaseHandle },
        { "ATR threshold held", 0.3f, 0.3f, 0.75f, OWAtkRelThres::thresholdHandle },
    };

    int count = 0;
    for (const auto& setting : settings)
    {
        // Counts before incrementing, so the fifth setting starts the second row: four settings in
        // the first row, three in the second.
        if (count++ == 4)
            sheet.newRow();

        OWAtkRelThres control;
        control.setBounds (0, 0, 326, 167);
        control.parameterIndices = { { paramAttack, paramRelease, paramThreshold } };
        control.setDelegate (&delegate);
        delegate.values[paramAttack] = setting.attack;
        delegate.values[paramRelease] = setting.release;
        delegate.values[paramThreshold] = setting.threshold;
        // The first setting is painted without syncFromDelegate, showing whatever the control
        // holds when built; the others read attack, release and threshold from the delegate's
        // table.
        if (setting.attack != 0.0125f || setting.release != 0.125f || setting.threshold != 0.5f)
            control.syncFromDelegate (false);

        SyntheticMouse mouse (control);
        if (setting.dragged != OWAtkRelThres::noHandle)
        {
            // The handle is pressed at its own centre, after an enter, as the framework would
            // deliver a press there; no release follows, so it stays held while painted.
            const auto centre = control.getHandleCentre (setting.dragged);
            mouse.enter (centre.x, centre.y);
            mouse.press (centre.x, centre.y);
        }

        sheet.addImage (setting.caption, paintComponent (control));
    }

    // Learn button with made-up images in its three phases.
    sheet.newRow();
    const auto strip = makeLearnStrip();

    for (const auto phase : { LearnPhase::Idle, LearnPhase::Learning, LearnPhase::Processing })
    {
        OWLearnButton button;
        button.setBounds (0, 0, 200, 200);
        button.setParameterIndex (paramLearn);
        button.setDelegate (&delegate);
        button.earA = makeEar (juce::Colour (0xffeaeaeb));
        button.earInvA = makeEar (juce::Colour (0xff50e3c2));
        button.earB = makeDial (juce::Colour (0xffeaeaeb));
        button.earInvB = makeDial (juce::Colour (0xff50e3c2));
        button.learnImage = strip;
        // Calls the FilmstripComponent version of setImage, handing it the strip just stored in
        // learnImage.
        button.FilmstripComponent::setImage (button.learnImage);

        SyntheticMouse mouse (button);
        juce::String caption = "Learn: idle";

        if (phase != LearnPhase::Idle)
        {
            // A press held for 40 update() ticks is what reaches the learning phase.
            mouse.press (100.0f, 100.0f);
            for (int tick = 0; tick < 40; ++tick)
                button.update();
            caption = "Learn: learning (held, 40 ticks)";
        }

        if (phase == LearnPhase::Processing)
        {
            // Releasing and ticking 30 more times moves a learning button on to processing.
            mouse.release (100.0f, 100.0f);
            for (int tick = 0; tick < 30; ++tick)
                button.update();
            caption = "Learn: processing (fading out)";
        }

        // A few paints, so the pulse has moved as it would on screen.
        for (int paints = 0; paints < 8; ++paints)
            paintComponent (button);

        // Checks that the presses and ticks above led to the phase being pictured.
        EXPECT_EQ (button.getPhase(), phase);
        sheet.addImage (caption, paintComponent (button));
    }

    // Information panel at the header's size, fully faded in, with the editor's fonts' sizes.
    sheet.newRow();
    for (int variant = 0; variant < 2; ++variant)
    {
        InfoView panel;
        panel.setBounds (0, 0, 684, 56);
        panel.titleFont = juce::Font (24.0f);
        panel.valueFont = juce::Font (24.0f, juce::Font::bold);
        panel.descriptionFont = juce::Font (14.0f);

        // The first variant has a description, a second value text, a bar fraction of 0.35 and a
        // parameter index; the second leaves the description and second text empty with a zero
        // fraction.
        if (variant == 0)
            panel.setInfo ("Threshold:", "-20.0dB", "Level above the learned noise profile below which bands are reduced.",
                           "-100.0dB", 0.35f, paramThreshold);
        else
            panel.setInfo ("Learning:", "Release to stop", {}, {}, 0.0f, paramLearn);

        for (int tick = 0; tick < 8; ++tick)
            panel.timerCallback();

        sheet.addImage (variant == 0 ? "Info: parameter with value bar" : "Info: learn text", paintComponent (panel));
    }

    // Only proves every cell has some non-transparent pixel.
    for (const auto& picture : sheet.pictures())
        EXPECT_TRUE (hasInk (picture));

    // writePng gives back a default File when opening or writing fails, so the existsAsFile check
    // also catches a failed write.
    const auto file = sheet.writePng ("widget-sheet-b.png");
    ASSERT_TRUE (file.existsAsFile()) << "widget-sheet-b.png not written";
    // A rendered sheet of this many pictures is expected to exceed 1000 bytes; a smaller file
    // points to an empty or truncated image.
    EXPECT_GT (file.getSize(), 1000);
    std::cout << "widget sheet: " << file.getFullPathName() << std::endl;
}
