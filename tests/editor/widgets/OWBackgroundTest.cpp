/*
 * Tests the background layer, which paints into a bitmap at twice the window size.
 * OWBackground::rebuild fills that bitmap with its colour or stretches its backgroundImage over
 * it, and hands the delegate the unscaled window size for extras. It then walks the editor's
 * visible components and lets each background element draw itself into a doubled area. Each
 * element draws in three phases, image, extras and text, and getTextBounds places the label box
 * around the area by placement. TestElement records each phase and its arguments while still
 * calling the base drawing, so tests can check both pixels and geometry.
 */
#include "editor/widgets/OWBackground.h"
#include "editor/BlockFont.h"
#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWBackgroundLayer.h"
#include "editor/widgets/TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A component that is also a background element. Each override records what it was asked to do and
// then defers to the base class, so the recorded calls and the painted pixels come from the same
// run.
struct TestElement : public juce::Component,
                     public OWBackgroundElement
{
    // The log is borrowed and may be null; several elements can share one log so the walk order
    // across them shows in a single vector.
    explicit TestElement (std::string elementName, std::vector<std::string>* drawLog = nullptr)
        : name (std::move (elementName)),
          log (drawLog)
    {
    }

    void renderInto (juce::Component& component, OWDynamicImage& dynamicImage, float x, float y) override
    {
        // Coordinates are cast to int before formatting, so the walk test compares whole layer
        // pixels such as "a@20,20".
        if (log != nullptr)
            log->push_back (name + "@" + std::to_string (static_cast<int> (x)) + "," + std::to_string (static_cast<int> (y)));
        OWBackgroundElement::renderInto (component, dynamicImage, x, y);
    }

    void drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override
    {
        // Steps collect the phase order; an element with nothing to draw still goes through all
        // three phases.
        steps.push_back ("image");
        lastArea = area;
        lastOrigin = origin;
        OWBackgroundElement::drawImage (g, area, origin);
    }

    void drawExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override
    {
        steps.push_back ("extras");
        OWBackgroundElement::drawExtras (g, area, origin);
    }

    void drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override
    {
        steps.push_back ("text");
        // Computed from the same area and origin the base drawText receives, so it is the box the
        // label actually stood in.
        lastTextBounds = getTextBounds (area, origin);
        OWBackgroundElement::drawText (g, area, origin);
    }

    std::string name;
    std::vector<std::string>* log;
    std::vector<std::string> steps;
    juce::Rectangle<float> lastArea, lastTextBounds;
    juce::Point<float> lastOrigin;
};

// Marked as a layer only; the walk skips everything below such a component.
struct TestLayer : public juce::Component,
                   public OWBackgroundLayer
{
};

// Both an element and a layer: the walk draws it but not its children. Takes TestElement's
// constructors so it can log under a name.
struct TestLayerElement : public TestElement,
                          public OWBackgroundLayer
{
    using TestElement::TestElement;
};

// Counts its calls, keeps the size it was given and paints one green rectangle in window
// coordinates, so the test can see how rebuild scales it.
struct ExtrasDelegate : public OWBackground::Delegate
{
    void paintBackgroundExtras (juce::Graphics& g, float width, float height) override
    {
        ++calls;
        gotWidth = width;
        gotHeight = height;
        g.setColour (juce::Colour (0xff00ff00));
        g.fillRect (1, 1, 2, 1); // window pixels: layer pixels (2, 2) to (5, 3)
    }

    int calls = 0;
    float gotWidth = 0.0f, gotHeight = 0.0f;
};

uint32_t pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// Stops at the first mismatch.
bool allPixelsAre (const juce::Image& image, uint32_t argb)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixelAt (image, x, y) != argb)
                return false;
    return true;
}

// The same value OWBackground starts with as its colour, so untouched pixels read as this.
constexpr uint32_t fill = 0xff7f7f7f;
} // namespace

TEST (OWBackgroundElement, StartsWithTheDefaultStyleAndNothingToDraw)
{
    TestElement element ("e");
    EXPECT_EQ (element.textStyle.placement, TextPlacement::below);
    EXPECT_EQ (element.textStyle.textColour, 0xff020202u);
    EXPECT_EQ (element.textStyle.colour2, 0xff020202u);
    EXPECT_EQ (element.textStyle.colour3, 0xff020202u);
    EXPECT_EQ (element.textStyle.extraWord1, 0u);
    EXPECT_EQ (element.textStyle.extraWord2, 0u);
    EXPECT_EQ (element.textStyle.extraOffset, juce::Point<float> (0.0f, 3.0f));
    EXPECT_EQ (element.textStyle.textOffset, juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (element.textStyle.font.getHeight(), 18.0f);
    EXPECT_EQ (element.textStyle.font.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (element.textStyle.textHeight, 18.0f);
    EXPECT_FALSE (element.image.isValid());
    EXPECT_TRUE (element.text.isEmpty());
    EXPECT_EQ (element.imageOffset, juce::Point<float> (0.0f, 0.0f));
    // With empty text the label box is an empty rectangle, whatever the area and origin.
    EXPECT_EQ (element.getTextBounds ({ 10.0f, 10.0f, 50.0f, 50.0f }, { 20.0f, 20.0f }), juce::Rectangle<float>());
}

TEST (OWBackgroundElement, SetupTakesImageTextAndEveryStyleField)
{
    TestElement element ("e");
    OWTextStyle style;
    style.placement = TextPlacement::aboveRight;
    style.textColour = 0xff112233;
    style.colour2 = 1;
    style.colour3 = 2;
    style.extraWord1 = 3;
    style.extraWord2 = 4;
    style.extraOffset = { 5.0f, 6.0f };
    style.textOffset = { 7.0f, 8.0f };
    style.font = makeBlockFont (20.0f);
    style.textHeight = 30.0f;

    // Setup copies the image's size into drawSize; clearing the image later sets it back to zero.
    element.setup (testimages::solid (12, 7, juce::Colours::red), "Label", style);

    EXPECT_EQ (element.drawSize, juce::Point<float> (12.0f, 7.0f));
    EXPECT_EQ (element.text, juce::String ("Label"));
    EXPECT_EQ (element.textStyle.placement, TextPlacement::aboveRight);
    EXPECT_EQ (element.textStyle.textColour, 0xff112233u);
    EXPECT_EQ (element.textStyle.colour2, 1u);
    EXPECT_EQ (element.textStyle.colour3, 2u);
    EXPECT_EQ (element.textStyle.extraWord1, 3u);
    EXPECT_EQ (element.textStyle.extraWord2, 4u);
    EXPECT_EQ (element.textStyle.extraOffset, juce::Point<float> (5.0f, 6.0f));
    EXPECT_EQ (element.textStyle.textOffset, juce::Point<float> (7.0f, 8.0f));
    EXPECT_EQ (element.textStyle.font.getTypefaceName(), juce::String ("Block"));
    EXPECT_EQ (element.textStyle.textHeight, 30.0f);

    element.setImage ({});
    EXPECT_EQ (element.drawSize, juce::Point<float> (0.0f, 0.0f));
}

// A 64 x 64 element at window (100, 50): area 128 x 128 layer pixels at origin (200, 100); the
// label "abc" is 30 layer pixels wide and the box 22 + 5 high.
TEST (OWBackgroundElement, LabelBoxForEveryPlacement)
{
    // One placement value with the label box and justification it must give.
    struct Case
    {
        int32_t placement;
        juce::Rectangle<float> box;
        juce::Justification justification;
    };

    // Worked with a box 30 wide (text width) and 27 high (textHeight 22 plus 5), shifted down by
    // the y text offset of 14. Placement 2: x = 200 + 64 - 15 = 249, y = 100 + 128 + 14 = 242.
    // Placement 1 starts at the right edge 328 and centres vertically on 164; placement 3 ends at
    // the left edge, 200 - 30 = 170; placement 5 ends at the right edge, 328 - 30 = 298.
    const Case cases[] = {
        { 0, { 249.0f, 100.0f - 27.0f + 14.0f, 30.0f, 27.0f }, juce::Justification::centredBottom },
        { 1, { 328.0f, 164.0f - 13.5f + 14.0f, 30.0f, 27.0f }, juce::Justification::centredLeft },
        { 2, { 249.0f, 242.0f, 30.0f, 27.0f }, juce::Justification::centredTop },
        { 3, { 170.0f, 164.0f - 13.5f + 14.0f, 30.0f, 27.0f }, juce::Justification::centredRight },
        { 4, { 200.0f, 73.0f + 14.0f, 30.0f, 27.0f }, juce::Justification::bottomLeft },
        { 5, { 298.0f, 73.0f + 14.0f, 30.0f, 27.0f }, juce::Justification::bottomRight },
        { 6, { 200.0f, 228.0f + 14.0f, 30.0f, 27.0f }, juce::Justification::topLeft },
        { 7, { 298.0f, 228.0f + 14.0f, 30.0f, 27.0f }, juce::Justification::topRight },
        { 8, { 249.0f, 150.5f + 14.0f, 30.0f, 27.0f }, juce::Justification::centred },
        // Out of range: the box starts at the text offset itself.
        { 9, { 0.0f, 14.0f, 30.0f, 27.0f }, juce::Justification::centred },
        { -1, { 0.0f, 14.0f, 30.0f, 27.0f }, juce::Justification::centred },
        { 1000, { 0.0f, 14.0f, 30.0f, 27.0f }, juce::Justification::centred },
    };

    TestElement element ("e");
    element.setBounds (100, 50, 64, 64);
    element.text = "abc";
    element.textStyle.font = makeBlockFont (20.0f);
    element.textStyle.textHeight = 22.0f;
    element.textStyle.textOffset = { 0.0f, 14.0f };
    // Every box width in the table rests on this block font measuring 10 per character at height
    // 20.
    ASSERT_EQ (element.textStyle.font.getStringWidthFloat ("abc"), 30.0f);

    const juce::Rectangle<float> area (200.0f, 100.0f, 128.0f, 128.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.placement);
        element.textStyle.placement = static_cast<TextPlacement> (c.placement);
        // Cast straight from the integer, so values outside the enum reach getTextBounds and
        // getJustification unchanged.
        EXPECT_EQ (element.getTextBounds (area, { 200.0f, 100.0f }), c.box);
        EXPECT_EQ (OWBackgroundElement::getJustification (element.textStyle.placement), c.justification);
    }
}

// Only the area's size matters, not its position. Below the area: x = 10 + 100 / 2 - 40 / 2 = 40,
// y = 20 + 60 = 80, height 10 + 5 = 15.
TEST (OWBackgroundElement, LabelBoxUsesOnlyTheAreaSizeAndTheOrigin)
{
    TestElement element ("e");
    element.text = "abcd"; // 40 wide at height 20
    element.textStyle.font = makeBlockFont (20.0f);
    element.textStyle.textHeight = 10.0f;

    element.textStyle.placement = TextPlacement::below;
    EXPECT_EQ (element.getTextBounds ({ 999.0f, 999.0f, 100.0f, 60.0f }, { 10.0f, 20.0f }),
               juce::Rectangle<float> (40.0f, 80.0f, 40.0f, 15.0f));
}

// The label box is exactly as wide as its text but may be taller: the placement's justification
// decides where in the box the text stands.
TEST (OWBackgroundElement, LabelStandsInItsBoxAsThePlacementJustifiesIt)
{
    // Where the 20 inked rows should start inside the box.
    enum Row
    {
        top,
        middle,
        bottom
    };

    // clang-format off
    const std::pair<int32_t, Row> cases[] { { 0, bottom }, { 1, middle }, { 2, top },    { 3, middle }, { 4, bottom },
                                            { 5, bottom }, { 6, top },    { 7, top },    { 8, middle }, { 9, middle } };
    // clang-format on

    TestElement element ("e");
    element.text = "abc"; // 30 x 20 at height 20
    element.textStyle.font = makeBlockFont (20.0f);
    // The box is 60 high for text 20 high, leaving 40 rows for the justification to distribute.
    element.textStyle.textHeight = 55.0f; // a box of 60
    element.textStyle.textColour = 0xffffffff;

    const juce::Rectangle<float> area (100.0f, 100.0f, 60.0f, 60.0f);
    for (const auto& [placement, row] : cases)
    {
        SCOPED_TRACE (placement);
        element.textStyle.placement = static_cast<TextPlacement> (placement);
        // Rounded so the box's edges line up with whole pixel rows for the scan below.
        const auto box = element.getTextBounds (area, area.getPosition()).toNearestInt();

        juce::Image image (juce::Image::ARGB, 300, 300, true);
        {
            juce::Graphics g (image);
            // Qualified call, so only the base drawing runs and nothing is recorded on the
            // element.
            element.OWBackgroundElement::drawText (g, area, area.getPosition());
        }

        // The rows of the box that carry ink.
        int first = -1, last = -1;
        // Scans the box's centre column and treats alpha above half as ink, bounding the glyphs
        // from above and below.
        for (int y = box.getY(); y < box.getBottom(); ++y)
            if (image.getPixelAt (box.getCentreX(), y).getAlpha() > 128)
            {
                first = first < 0 ? y : first;
                last = y;
            }

        ASSERT_GE (first, 0);
        EXPECT_EQ (last - first + 1, 20);
        // Top starts at the box's top, bottom ends 20 rows above its bottom, and middle splits the
        // 40 spare rows evenly, starting 20 down.
        const auto expectedFirst = row == top ? box.getY() : row == bottom ? box.getBottom() - 20 : box.getY() + 20;
        EXPECT_EQ (first, expectedFirst);
    }
}

TEST (OWBackground, HasNoImageBeforeTheFirstRebuild)
{
    OWBackground background;
    EXPECT_FALSE (background.getImage().isValid());
    EXPECT_EQ (background.colour, 0xff7f7f7fu);
    EXPECT_EQ (background.delegate, nullptr);
}

TEST (OWBackground, RebuildFillsAtTwiceTheSizeAndCallsTheDelegateScaled)
{
    juce::Component editor;
    editor.setSize (30, 20);
    OWBackground background;
    ExtrasDelegate extras;
    background.delegate = &extras;

    // Height 20.5 doubles to 41 pixel rows, while the delegate still receives the fractional
    // window size as given.
    background.rebuild (editor, 30.0f, 20.5f);

    const auto& image = background.getImage();
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 60);
    EXPECT_EQ (image.getHeight(), 41);
    EXPECT_EQ (extras.calls, 1);
    EXPECT_EQ (extras.gotWidth, 30.0f);
    EXPECT_EQ (extras.gotHeight, 20.5f);

    // The delegate's window rectangle (1, 1, 2, 1) covers layer pixels x 2..5, y 2..3.
    EXPECT_EQ (pixelAt (image, 2, 2), 0xff00ff00u);
    EXPECT_EQ (pixelAt (image, 5, 3), 0xff00ff00u);
    EXPECT_EQ (pixelAt (image, 6, 2), fill);
    EXPECT_EQ (pixelAt (image, 2, 4), fill);
    // The far corner holds the fill colour, so the delegate's drawing covers nothing beyond its
    // own rectangle.
    EXPECT_EQ (pixelAt (image, 59, 40), fill);
}

TEST (OWBackground, RebuildWithoutDelegateStretchesThePictureOverTheBitmap)
{
    // A 2 x 1 picture, red left and blue right, over a 40 x 20 bitmap.
    juce::Image picture (juce::Image::ARGB, 2, 1, false);
    picture.setPixelAt (0, 0, juce::Colours::red);
    picture.setPixelAt (1, 0, juce::Colours::blue);

    juce::Component editor;
    OWBackground background;
    // With no delegate set, this picture is drawn over the whole bitmap instead of the plain
    // colour.
    background.backgroundImage = picture;
    background.rebuild (editor, 20.0f, 10.0f);

    const auto& image = background.getImage();
    ASSERT_EQ (image.getWidth(), 40);
    ASSERT_EQ (image.getHeight(), 20);

    // Smoothing blends a little at the seam and the edges; away from the seam each half is its colour.
    const auto near = [&image] (int x, int y, juce::Colour expected)
    {
        const auto got = image.getPixelAt (x, y);
        return std::abs (got.getRed() - expected.getRed()) <= 2 && std::abs (got.getGreen() - expected.getGreen()) <= 2
               && std::abs (got.getBlue() - expected.getBlue()) <= 2 && got.getAlpha() == 0xff;
    };
    for (int y : { 0, 10, 19 })
    {
        EXPECT_TRUE (near (0, y, juce::Colours::red)) << y;
        // Probes stay several pixels away from the seam at x = 20, where smoothing mixes the two
        // colours.
        EXPECT_TRUE (near (8, y, juce::Colours::red)) << y;
        EXPECT_TRUE (near (31, y, juce::Colours::blue)) << y;
        EXPECT_TRUE (near (39, y, juce::Colours::blue)) << y;
    }
}

TEST (OWBackground, EmptyElementDrawsNothingAndAnEmptySizeGivesNoImage)
{
    juce::Component editor;
    TestElement element ("e");
    element.setBounds (2, 2, 5, 5);
    editor.addAndMakeVisible (element);

    OWBackground background;
    background.colour = 0xff123456;
    background.rebuild (editor, 10.0f, 10.0f);
    EXPECT_TRUE (allPixelsAre (background.getImage(), 0xff123456u));
    // An element with no image and no text still goes through every phase, in this order, and
    // paints nothing.
    EXPECT_EQ (element.steps, (std::vector<std::string> { "image", "extras", "text" }));

    // A zero width leaves no image at all, not an empty one.
    background.rebuild (editor, 0.0f, 10.0f);
    EXPECT_FALSE (background.getImage().isValid());
}

TEST (OWBackground, ElementImageIsCentredOnTheElementAndTheTextIsDrawn)
{
    juce::Component editor;
    TestElement element ("e");
    element.setBounds (5, 5, 10, 10); // layer area 20 x 20 at (10, 10)
    // The 20 x 20 area is the 10 x 10 bounds doubled; the 8 x 6 image keeps its own pixel size and
    // is centred, at offsets (20 - 8) / 2 = 6 and (20 - 6) / 2 = 7.
    element.setup (testimages::solid (8, 6, juce::Colours::red), "abc", OWTextStyle());
    element.textStyle.font = makeBlockFont (20.0f);
    element.textStyle.textColour = 0xff0000ff;
    editor.addAndMakeVisible (element);

    OWBackground background;
    background.rebuild (editor, 40.0f, 40.0f);
    const auto& image = background.getImage();

    // Image at (10 + 6, 10 + 7), 8 x 6.
    EXPECT_EQ (pixelAt (image, 16, 17), 0xffff0000u);
    EXPECT_EQ (pixelAt (image, 23, 22), 0xffff0000u);
    EXPECT_EQ (pixelAt (image, 15, 17), fill);
    EXPECT_EQ (pixelAt (image, 24, 22), fill);
    EXPECT_EQ (pixelAt (image, 16, 16), fill);
    EXPECT_EQ (pixelAt (image, 16, 23), fill);

    // Label box below the element: (20 - 15, 30, 30, 23); the glyphs are solid blocks.
    EXPECT_EQ (element.lastTextBounds, juce::Rectangle<float> (5.0f, 30.0f, 30.0f, 23.0f));
    int blue = 0;
    for (int y = 30; y < 53; ++y)
        for (int x = 5; x < 35; ++x)
            blue += pixelAt (image, x, y) == 0xff0000ffu ? 1 : 0;
    EXPECT_GT (blue, 100);
}

TEST (OWBackground, WorkedLabelExampleThroughTheWalk)
{
    juce::Component editor;
    editor.setSize (400, 200);
    TestElement element ("e");
    element.setBounds (100, 50, 64, 64);
    element.text = "abc";
    element.textStyle.font = makeBlockFont (20.0f);
    element.textStyle.textHeight = 22.0f;
    element.textStyle.textOffset = { 0.0f, 14.0f };
    editor.addAndMakeVisible (element);

    OWBackground background;
    background.rebuild (editor, 400.0f, 200.0f);

    // The element's window bounds doubled, and the origin is the area's own top-left.
    EXPECT_EQ (element.lastArea, juce::Rectangle<float> (200.0f, 100.0f, 128.0f, 128.0f));
    EXPECT_EQ (element.lastOrigin, juce::Point<float> (200.0f, 100.0f));
    EXPECT_EQ (element.lastTextBounds, juce::Rectangle<float> (249.0f, 242.0f, 30.0f, 27.0f));
}

// Offsets add up through the parents and are then doubled: nested sits at (100 + 7, 40 + 3), drawn
// at (214, 86). A parent element is drawn before its child, in the editor's child order.
TEST (OWBackground, WalkSkipsInvisibleSubtreesAndLayerChildrenAndAddsParentOffsets)
{
    std::vector<std::string> log;
    juce::Component editor;

    // clang-format off
    TestElement a ("a", &log);              // visible element with a child
    TestElement aChild ("aChild", &log);
    juce::Component plain;                  // visible non-element with a nested element
    TestElement nested ("nested", &log);
    TestElement hidden ("hidden", &log);    // invisible element: nor it, nor its child
    TestElement hiddenChild ("hiddenChild", &log);
    juce::Component hiddenPlain;            // invisible non-element: its visible child is skipped
    TestElement underHiddenPlain ("underHiddenPlain", &log);
    TestLayer layer;                        // layer: its subtree is skipped
    TestElement underLayer ("underLayer", &log);
    TestLayerElement layerElement ("layerElement", &log); // drawn itself, its child not
    TestElement underLayerElement ("underLayerElement", &log);
    TestElement last ("last", &log);
    // clang-format on

    // In the editor in this order; each child the only one of its parent.
    struct Placement
    {
        juce::Component& parent;
        juce::Component& child;
        juce::Rectangle<int> bounds;
        bool visible;
    };

    // clang-format off
    const Placement placements[] = {
        { editor, a, { 10, 10, 20, 20 }, true },          { a, aChild, { 1, 2, 5, 5 }, true },
        { editor, plain, { 100, 40, 50, 50 }, true },     { plain, nested, { 7, 3, 10, 10 }, true },
        { editor, hidden, { 0, 0, 5, 5 }, false },        { hidden, hiddenChild, { 0, 0, 2, 2 }, true },
        { editor, hiddenPlain, { 0, 0, 5, 5 }, false },   { hiddenPlain, underHiddenPlain, { 0, 0, 2, 2 }, true },
        { editor, layer, { 50, 50, 10, 10 }, true },      { layer, underLayer, { 1, 1, 2, 2 }, true },
        { editor, layerElement, { 60, 60, 10, 10 }, true }, { layerElement, underLayerElement, { 1, 1, 2, 2 }, true },
        { editor, last, { 3, 4, 5, 5 }, true },
    };
    // clang-format on

    for (const auto& p : placements)
    {
        p.child.setBounds (p.bounds);
        // Added without being made visible, so visibility comes only from the setVisible that
        // follows.
        p.parent.addChildComponent (p.child);
        p.child.setVisible (p.visible);
    }

    OWBackground background;
    background.rebuild (editor, 200.0f, 200.0f);

    // Only five names: hidden subtrees and everything under a layer are absent, and layerElement
    // appears without its child.
    const std::vector<std::string> expected { "a@20,20", "aChild@22,24", "nested@214,86", "layerElement@120,120", "last@6,8" };
    EXPECT_EQ (log, expected);
}

TEST (OWBackground, InvisibleElementLeavesNoPixels)
{
    juce::Component editor;
    TestElement element ("e");
    element.setBounds (0, 0, 10, 10);
    element.setup (testimages::solid (20, 20, juce::Colours::red), "abc", OWTextStyle());
    TestElement child ("child");
    child.setBounds (0, 0, 10, 10);
    child.setup (testimages::solid (20, 20, juce::Colours::blue), {}, OWTextStyle());
    element.addAndMakeVisible (child);
    // Added but left invisible, so neither it nor its visible child may be drawn or even asked to
    // draw.
    editor.addChildComponent (element);

    OWBackground background;
    background.rebuild (editor, 20.0f, 20.0f);
    EXPECT_TRUE (allPixelsAre (background.getImage(), fill));
    EXPECT_TRUE (element.steps.empty());
    EXPECT_TRUE (child.steps.empty());
}

TEST (OWBackground, RebuildReplacesTheBitmapWhileOldHoldersKeepTheirPixels)
{
    juce::Component editor;
    OWBackground background;
    background.colour = 0xff0000ff;
    background.rebuild (editor, 4.0f, 4.0f);
    // Kept as a separate handle to the first bitmap; if rebuild painted into that same bitmap,
    // this copy would turn red as well.
    const juce::Image first = background.getImage();

    background.colour = 0xffff0000;
    background.rebuild (editor, 6.0f, 5.0f);

    // Window size 6 x 5 doubled.
    EXPECT_EQ (background.getImage().getWidth(), 12);
    EXPECT_EQ (background.getImage().getHeight(), 10);
    EXPECT_TRUE (allPixelsAre (background.getImage(), 0xffff0000u));
    EXPECT_FALSE (first == background.getImage());
    ASSERT_TRUE (first.isValid());
    EXPECT_TRUE (allPixelsAre (first, 0xff0000ffu));
}
