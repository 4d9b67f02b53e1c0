/*
 * Draws a set of widgets into one sheet, each in chosen states such as values, hover, a held press
 * and a pressed tab, then reads back pixels of the captured pictures to check each state, and
 * writes the sheet as a PNG and reloads it. Every pixel check is in layer pixels, twice the
 * window's, so window point (x, y) inside margin (mx, my) is layer pixel (2(mx + x), 2(my + y)).
 */
#include "editor/widgets/WidgetSheet.h"
#include "editor/widgets/HLNImageView.h"
#include "editor/widgets/HushlonKnob.h"
#include "editor/widgets/HushlonKnobSCHPF.h"
#include "editor/widgets/HushlonPlate.h"
#include "editor/widgets/LogoView.h"
#include "editor/widgets/ParamSwitchButton.h"
#include "editor/widgets/SyntheticMouse.h"
#include "editor/widgets/TestImages.h"
#include "editor/widgets/iOSTabBar.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
// Builds the label style every widget here shares, light text in a 22-pixel font, differing only
// in placement and offset.
OWTextStyle labelStyle (TextPlacement placement, juce::Point<float> offset)
{
    OWTextStyle style;
    style.placement = placement;
    style.textColour = 0xffeeedeb;
    style.font = juce::Font().withHeight (22.0f);
    style.textHeight = 22.0f;
    style.textOffset = offset;
    return style;
}

// A stand-in for a product logo: a rounded badge with a word on it.
juce::Image badge (int width, int height, const juce::String& word, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (colour);
    // The corner radius is a quarter of the height, e.g. 5.5 for the 40 x 22 SC badge; the text is
    // 0.6 of the height, and an empty word leaves just the coloured shape.
    g.fillRoundedRectangle (image.getBounds().toFloat().reduced (1.0f), static_cast<float> (height) / 4.0f);
    g.setColour (juce::Colours::white);
    g.setFont (static_cast<float> (height) * 0.6f);
    g.drawText (word, image.getBounds(), juce::Justification::centred);
    return image;
}

void dressKnob (HushlonKnob& knob, const juce::String& label, int size)
{
    knob.setBounds (0, 0, size, size);
    // 2.4033184 radians is the 137.7 degrees either way that the pointer checks below rely on.
    knob.setRotationRange (2.4033184f);
    knob.frontImage = testimages::knobFace (128);
    knob.setup (knob.frontImage, label, labelStyle (TextPlacement::below, { 0.0f, 0.0f }));
    knob.backImages = { testimages::ring (150, juce::Colour (0xff8a8f99)), testimages::ring (116, juce::Colour (0xff8a8f99)),
                        testimages::ring (96, juce::Colour (0xff8a8f99)) };
    knob.backOffsets = { juce::Point<float> (0.0f, -6.0f), { 0.0f, -4.0f }, { 0.0f, -2.0f } };
}
} // namespace

TEST (WidgetSheet, KnobsSwitchPlatesAndViews)
{
    WidgetSheet sheet ("Widget kit A: knobs, switch, plates and views (background at 2x)");

    HushlonKnob knob;
    dressKnob (knob, "SMOOTH", 64);

    // One knob gives three pictures because the sheet captures it at each addWidget call, so
    // pictures 0, 1 and 2 hold values 0, 0.5 and 1.
    for (const auto v : { 0.0f, 0.5f, 1.0f })
    {
        knob.setValue (v);
        sheet.addWidget ("knob 64 at " + juce::String (v, 1), knob);
    }

    SyntheticMouse (knob).enter (30.0f, 30.0f);
    knob.setValue (0.25f);
    sheet.addWidget ("knob hovered at 0.25", knob);
    SyntheticMouse (knob).exit (-1.0f, -1.0f);

    HushlonKnob fallback;
    dressKnob (fallback, "NO IMAGES", 64);
    // Clearing both image sets makes the knob draw its fallback; at 0.75 its dot is at knob pixels
    // (57.2, 22.2), which with the (40, 24) margin at 2x is layer pixel (194, 92) of picture 4.
    fallback.frontImage = {};
    fallback.backImages = {};
    fallback.setValue (0.75f);
    sheet.addWidget ("fallback at 0.75", fallback);

    HushlonKnob gain;
    dressKnob (gain, "GAIN", 48);
    gain.setValue (0.5f);
    sheet.addWidget ("knob 48 at 0.5", gain);

    HushlonKnob tiny;
    dressKnob (tiny, "XS", 40);
    tiny.setValue (0.9f);
    sheet.addWidget ("knob 40 at 0.9", tiny);

    HushlonKnobSCHPF hpf;
    dressKnob (hpf, "SC HPF", 64);
    hpf.extraLabelImage = badge (40, 22, "SC", juce::Colour (0xff3b7dd8));
    hpf.setValue (0.3f);
    sheet.addWidget ("SC HPF knob with label image", hpf);

    ParamSwitchButton lookahead;
    lookahead.setBounds (0, 0, 24, 16);
    lookahead.onImage = badge (48, 32, "ON", juce::Colour (0xff2fa84f));
    lookahead.offImage = badge (48, 32, "OFF", juce::Colour (0xff5a5e66));
    lookahead.setup ({}, "LOOKAHEAD", labelStyle (TextPlacement::left, { -10.0f, 0.0f }));

    for (const auto v : { 1.0f, 0.0f })
    {
        lookahead.setValue (v);
        // Pictures 8 and 9, on then off, each with a (70, 20) margin around the 24 x 16 switch.
        sheet.addWidget (v >= 0.5f ? "switch on" : "switch off", lookahead, { 70, 20 });
    }

    lookahead.setValue (1.0f);
    SyntheticMouse switchMouse (lookahead);
    switchMouse.press (5.0f, 5.0f);
    sheet.addWidget ("switch on, held", lookahead, { 70, 20 });
    switchMouse.release (50.0f, 50.0f); // released outside: stays on

    HushlonPlate plate;
    plate.setBounds (0, 0, 120, 70);
    sheet.addWidget ("plate 120 x 70", plate, { 10, 10 });

    LogoView logo;
    logo.setBounds (0, 0, 156, 44);
    logo.image = badge (200, 28, "LOGO", juce::Colour (0xffc0603a));
    logo.setup ({}, "v1.2.2", labelStyle (TextPlacement::belowLeft, { 0.0f, -20.0f }));
    sheet.addWidget ("logo view with version label", logo, { 8, 20 });

    HLNImageView maker;
    maker.setBounds (0, 0, 40, 8);
    maker.image = badge (80, 16, "maker", juce::Colour (0xff707070));
    sheet.addWidget ("image view 40 x 8", maker, { 20, 10 });

    iOSTabBar tabs;
    tabs.setBounds (0, 0, 150, 36);
    for (auto& icon : tabs.tabImages)
        icon = badge (40, 40, "", juce::Colour (0xffd0d0d0));
    // With three tabs across 150 pixels each is 50 wide, so x 120 falls in tab 2's span of 100 to
    // 150.
    SyntheticMouse (tabs).press (120.0f, 10.0f); // tab 2 pressed, tab 0 selected
    sheet.addWidget ("tab bar: 0 selected, 2 pressed", tabs, { 10, 10 });

    // The pictures show each state: checked at known pixels, in layer pixels (twice the window's).
    const auto pictures = sheet.pictures();
    // One picture per addWidget call: three knob values, hovered, fallback, 48, 40, SC HPF, three
    // switch states, plate, logo, image view and tab bar make 15.
    ASSERT_EQ (pictures.size(), 15u);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 90 && c.getBlue() < 90; };

    // A 64-pixel knob at margin (40, 24): its centre at (144, 112). The pointer stands up at 0.5
    // and turns 137.7 degrees either way at 0 and 1.
    EXPECT_TRUE (isRed (pictures[1].getPixelAt (144, 80))) << pictures[1].getPixelAt (144, 80).toString();
    EXPECT_FALSE (isRed (pictures[0].getPixelAt (144, 80)));
    // At 0 the pointer turns 137.7 degrees anticlockwise: (124, 134) is 20 left of and 22 below
    // the centre (144, 112), about 29.7 layer pixels out at that angle.
    EXPECT_TRUE (isRed (pictures[0].getPixelAt (124, 134))) << pictures[0].getPixelAt (124, 134).toString();
    EXPECT_TRUE (isRed (pictures[2].getPixelAt (164, 134))) << pictures[2].getPixelAt (164, 134).toString();
    EXPECT_FALSE (isRed (pictures[2].getPixelAt (124, 134)));

    // The fallback's dot at 0.75: knob pixels (57.2, 22.2).
    EXPECT_GT (pictures[4].getPixelAt (194, 92).getBrightness(), 0.85f) << pictures[4].getPixelAt (194, 92).toString();

    // The switch at margin (70, 20): on, off, and on drawn at 0.8 over the fill while held.
    const auto on = pictures[8].getPixelAt (145, 56);
    const auto off = pictures[9].getPixelAt (145, 56);
    const auto held = pictures[10].getPixelAt (145, 56);
    // (145, 56) halved, less the (70, 20) margin, is switch pixel (2.5, 8), on the badge fill away
    // from its word, so the exact badge colours show.
    EXPECT_EQ (on, juce::Colour (0xff2fa84f));
    EXPECT_EQ (off, juce::Colour (0xff5a5e66));
    // Held, the on badge at 0.8 over the 0xff2a2c30 fill: green 0.8 x 168 + 0.2 x 44 = 143.2 and
    // red 0.8 x 47 + 0.2 x 42 = 46, each within 2.
    EXPECT_NEAR (held.getGreen(), 0.8f * 0xa8 + 0.2f * 0x2c, 2.0f) << held.toString();
    EXPECT_NEAR (held.getRed(), 0.8f * 0x2f + 0.2f * 0x2a, 2.0f) << held.toString();

    // The plate at margin (10, 10) lightens its own area only.
    const auto fill = pictures[11].getPixelAt (5, 5);
    // (5, 5) lies in the margin; (140, 90) is window (70, 45), the plate's centre at (60, 35).
    const auto plateInside = pictures[11].getPixelAt (140, 90);
    EXPECT_EQ (fill, juce::Colour (0xff2a2c30));
    EXPECT_GT (plateInside.getRed(), fill.getRed() + 5);

    // The SC HPF knob's blue badge stands right of its label, below the knob.
    int badgePixels = 0;
    // With the (40, 24) margin at 2x, row 176 and column 144 are the knob's bottom edge and centre
    // line; only pixels of the exact badge colour count, not its blended edges or text.
    for (int y = 176; y < pictures[7].getHeight(); ++y)
        for (int x = 144; x < pictures[7].getWidth(); ++x)
            if (pictures[7].getPixelAt (x, y) == juce::Colour (0xff3b7dd8))
                ++badgePixels;
    EXPECT_GT (badgePixels, 100);

    // The tab bar at margin (10, 10), tabs 100 layer pixels wide: pressed brighter than
    // selected, selected brighter than the third; the selection bar along tab 0's bottom.
    const auto& tabsPicture = pictures[14];
    // Layer x 230, 30 and 130 are tab-local x 105, 5 and 55, so the pressed tab 2, the selected
    // tab 0 and tab 1; row 26 is 3 pixels into the bar.
    EXPECT_GT (tabsPicture.getPixelAt (230, 26).getBrightness(), tabsPicture.getPixelAt (30, 26).getBrightness());
    EXPECT_GT (tabsPicture.getPixelAt (30, 26).getBrightness(), tabsPicture.getPixelAt (130, 26).getBrightness());
    // Row 90 is window row 45, 35 pixels into the 36-high bar, where tab 0's selection bar lies.
    EXPECT_GT (tabsPicture.getPixelAt (30, 90).getBrightness(), tabsPicture.getPixelAt (130, 90).getBrightness() + 0.1f);

    // Writes the rendered sheet and reloads it, so the file must decode to the size render()
    // gives.
    const auto file = sheet.writePng ("widgets-a-sheet.png");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    const auto reread = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reread.isValid());
    EXPECT_EQ (reread.getWidth(), sheet.render().getWidth());
    EXPECT_EQ (reread.getHeight(), sheet.render().getHeight());
    std::cout << "widget sheet: " << file.getFullPathName() << std::endl;
}
