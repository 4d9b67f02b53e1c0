#include "editor/widgets/HLNImageView.h"
#include "editor/widgets/HushlonPlate.h"
#include "editor/widgets/LogoView.h"
#include "editor/widgets/OWBackground.h"
#include "editor/widgets/TestImages.h"

#include <gtest/gtest.h>

namespace
{
// The background colour a plate leaves on black: white at 13 of 255.
bool isPlateGrey (juce::Colour c)
{
    return c.getRed() >= 12 && c.getRed() <= 14 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
}

juce::Image compose (juce::Component& window)
{
    OWBackground background;
    background.colour = 0xff000000;
    background.rebuild (window, static_cast<float> (window.getWidth()), static_cast<float> (window.getHeight()));
    return background.getImage().createCopy();
}

// Checks that exactly the rectangle r (layer pixels, corners of radius 2 aside) holds plate grey.
void expectPlateAt (const juce::Image& image, juce::Rectangle<int> r)
{
    const auto midX = r.getCentreX();
    const auto midY = r.getCentreY();

    EXPECT_TRUE (isPlateGrey (image.getPixelAt (midX, midY)));
    EXPECT_TRUE (isPlateGrey (image.getPixelAt (r.getX(), midY)));
    EXPECT_TRUE (isPlateGrey (image.getPixelAt (r.getRight() - 1, midY)));
    EXPECT_TRUE (isPlateGrey (image.getPixelAt (midX, r.getY())));
    EXPECT_TRUE (isPlateGrey (image.getPixelAt (midX, r.getBottom() - 1)));

    EXPECT_EQ (image.getPixelAt (r.getX() - 1, midY), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (r.getRight(), midY), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (midX, r.getY() - 1), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (midX, r.getBottom()), juce::Colours::black);

    // The rounded corner leaves its outermost pixel partly uncovered.
    EXPECT_LT (image.getPixelAt (r.getX(), r.getY()).getRed(), image.getPixelAt (midX, midY).getRed());
}
} // namespace

// On the window, as the editor places its plates: the doubled bounds.
TEST (HushlonPlate, AddsAFaintRoundedRectangleOfItsDoubledBounds)
{
    juce::Component window;
    window.setSize (400, 340);

    HushlonPlate plate;
    window.addAndMakeVisible (plate);
    plate.setBounds (16, 88, 360, 232);

    expectPlateAt (compose (window), { 32, 176, 720, 464 });
    window.removeChildComponent (&plate);
}

// The rectangle is the area it is handed (the plate's bounds in its parent, doubled); the origin
// does not move it.
TEST (HushlonPlate, FillsTheAreaWhateverTheOrigin)
{
    HushlonPlate plate;
    juce::Image image (juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        plate.drawImage (g, { 20.0f, 40.0f, 200.0f, 100.0f }, { 120.0f, 100.0f });
    }

    expectPlateAt (image, { 20, 40, 200, 100 });
    EXPECT_EQ (image.getPixelAt (250, 180), juce::Colours::black); // inside the rectangle at the origin
}

TEST (HushlonPlate, InvisiblePlateAddsNothingAndPaintsNothingLive)
{
    juce::Component window;
    window.setSize (100, 100);

    HushlonPlate plate;
    window.addChildComponent (plate);
    plate.setBounds (10, 10, 50, 50);

    const auto image = compose (window);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colours::black);

    const auto live = plate.createComponentSnapshot (plate.getLocalBounds());
    for (int y = 0; y < live.getHeight(); ++y)
        for (int x = 0; x < live.getWidth(); ++x)
            ASSERT_EQ (live.getPixelAt (x, y).getAlpha(), 0);

    window.removeChildComponent (&plate);
}

namespace
{
// Checks that a 40 x 8 view shows ink exactly in r: nearly opaque inside (scaled edges are
// resampled), clear everywhere else.
void expectInkOnlyIn (const juce::Image& snapshot, juce::Rectangle<int> r)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const auto alpha = snapshot.getPixelAt (x, y).getAlpha();
            if (r.contains (x, y))
                ASSERT_GT (alpha, 250) << x << ", " << y;
            else
                ASSERT_EQ (alpha, 0) << x << ", " << y;
        }
}
} // namespace

TEST (HLNImageView, ShowsTheImageCentredAndOnlyScaledDown)
{
    struct Case
    {
        int imageWidth;
        int imageHeight;
        juce::Rectangle<int> expected; // where the image lands in a 40 x 8 view
    };

    // clang-format off
    const Case cases[] = {
        { 80, 16, { 0, 0, 40, 8 } },  // halved: fills the view
        { 20, 4, { 10, 2, 20, 4 } },  // natural size, centred
        { 40, 40, { 16, 0, 8, 8 } },  // limited by the height
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.imageWidth << " x " << c.imageHeight);
        HLNImageView view;
        view.setBounds (0, 0, 40, 8);
        view.image = testimages::solid (c.imageWidth, c.imageHeight, juce::Colours::orange);

        expectInkOnlyIn (view.createComponentSnapshot (view.getLocalBounds()), c.expected);
    }
}

TEST (HLNImageView, WithoutImageDrawsNothing)
{
    HLNImageView view;
    view.setBounds (0, 0, 40, 8);
    expectInkOnlyIn (view.createComponentSnapshot (view.getLocalBounds()), {});
}

TEST (LogoView, ImageIsLiveWhileOnlyTheLabelGoesIntoTheBackground)
{
    juce::Component window;
    window.setSize (200, 80);

    LogoView logo;
    logo.image = testimages::solid (156, 44, juce::Colours::orange);
    OWTextStyle style;
    style.placement = TextPlacement::belowLeft;
    style.textColour = 0xffeaeaeb;
    style.textOffset = { 0.0f, -20.0f };
    logo.setup ({}, "v1.2.2", style);
    window.addAndMakeVisible (logo);
    logo.setBounds (24, 4, 156, 44);

    const auto live = logo.createComponentSnapshot (logo.getLocalBounds());
    EXPECT_EQ (live.getPixelAt (78, 22), juce::Colours::orange);

    const auto image = compose (window);
    const auto box = logo.getTextBounds ({ 48.0f, 8.0f, 312.0f, 88.0f }, { 48.0f, 8.0f });
    EXPECT_EQ (box.getX(), 48.0f);         // left edges aligned
    EXPECT_EQ (box.getY(), 96.0f - 20.0f); // below, raised by the text offset

    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            ASSERT_NE (c, juce::Colours::orange) << "the element itself has no image";
            if (c != juce::Colours::black)
            {
                ++lit;
                ASSERT_TRUE (box.expanded (1.0f).contains (static_cast<float> (x), static_cast<float> (y))) << x << ", " << y;
            }
        }

    EXPECT_GT (lit, 20);
    window.removeChildComponent (&logo);
}
