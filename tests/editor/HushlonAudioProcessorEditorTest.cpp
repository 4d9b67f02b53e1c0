/*
 * Exercises the Hushlon editor against a real processor: its layout, the composed background,
 * picture and font loading from the build's archive, the timer's reading of host values, gesture
 * bracketing, the information panel, the Learn button's phases, preset load and save, and what
 * happens when the window or the processor goes first. EditorTest skips every test when the
 * build's archive is missing and opens the first editor on it, so the assets that every editor
 * shares are fixed before any test runs. Each test builds an EditorUnderTest, reaches private
 * members through its probe, drives widgets with SyntheticMouse and calls timerCallback by hand as
 * one tick. HostRecorder, attached after any ticks the test does not want to watch, shows exactly
 * what reaches the host.
 */
#include "editor/HushlonAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "editor/PresetFile.h"
#include "editor/assets/AssetArchive.h"
#include "editor/widgets/SyntheticMouse.h"
#include "editor/widgets/WidgetSheet.h"
#include "processor/LearnState.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

namespace
{
using Event = HostRecorder::Event;
using Kind = HostRecorder::Kind;

// True only for identical images: the bounds and pixel format must match, then every row's pixel
// bytes must match.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // A different format fails even when the colours would look alike, so callers that mix formats
    // convert both sides to ARGB first.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    // Rows are compared one at a time through getLinePointer, and only width times pixelStride
    // bytes of each, so any padding after a row's last pixel plays no part; one pixelStride serves
    // both images because their formats already match.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), static_cast<size_t> (a.getWidth() * da.pixelStride)) != 0)
            return false;

    return true;
}

// Pixels of area (in background pixels) that differ between two images of the same size.
int countDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Compares whole ARGB colours with getPixelAt, so a change in alpha alone counts. The area
    // must lie inside both images; the tests pass window rectangles doubled into layer pixels.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

// The bounds of the pixels that differ between two images of the same size (empty when none do).
juce::Rectangle<int> differenceBounds (const juce::Image& a, const juce::Image& b)
{
    // The first differing pixel seeds a 1 x 1 rectangle and each later one widens it by union;
    // differing pixels at (3, 5) and (7, 2) give (3, 2, 5, 4).
    juce::Rectangle<int> bounds;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// The bounds of an image's pixels whose alpha is above a level.
juce::Rectangle<int> inkBounds (const juce::Image& image, int alphaAbove)
{
    // Same growth as differenceBounds, but tested against one image's alpha. A level of 0 takes
    // every pixel with any ink, 64 only clearly visible ink, so the two calls give an outer and an
    // inner bound.
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > alphaAbove)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// A stand-in for the preset dialogs: records what each one asked for, and answers with a file,
// after running whatever the test lets happen while the dialog is open.
struct DialogStandIn
{
    // One dialog request, kept as the editor passed it.
    struct Call
    {
        juce::String title, patterns;
        int flags;
    };

    void installIn (HushlonAudioProcessorEditor& editor)
    {
        // Replaces the editor's chooseFile with a lambda that captures this, so the DialogStandIn
        // must outlive every click that can open a dialog.
        editor.chooseFile = [this] (const juce::String& title, const juce::String& patterns, int flags)
        {
            calls.push_back ({ title, patterns, flags });
            // Runs before the answer is returned, so a test can close the window or the processor
            // while the editor is still waiting inside its dialog call.
            if (whileOpen != nullptr)
                whileOpen();
            // An empty File is what the tests use as a cancelled dialog.
            return answer;
        };
    }

    // Every request in the order the editor made it, cancelled ones included.
    std::vector<Call> calls;
    juce::File answer;
    std::function<void()> whileOpen;
};

// An empty folder for preset files, removed with everything in it at the end of the test.
struct TempFolder
{
    // The member initialiser has already picked a fresh temporary path by the time this body runs;
    // createDirectory turns that path into the folder.
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    // createTempFile only names a path in the temporary folder; nothing exists there until the
    // constructor creates the directory.
    juce::File folder = juce::File::createTempFile ("presets");
};

// Base fixture for every test here; it holds no root of its own.
class EditorTest : public ::testing::Test
{
protected:
    // GTEST_SKIP in SetUp skips the test body too, so no test runs against a build without its
    // archive.
    void SetUp() override
    {
        if (! TestAssetRoot::buildArchive().existsAsFile())
            GTEST_SKIP() << "the build's asset archive is missing: " << HUSHLON_TEST_ASSET_ARCHIVE;

        // Done once per process by the static inside it; it nests its own root with the archive
        // and, on leaving, restores the root that the derived fixture put in force.
        openFirstEditorWithArchive();
    }
};

// The fixture's member is built before SetUp runs, so its root is already in force when the first
// editor opens and stays in force for every editor the test builds.
class EditorWithAssets : public EditorTest
{
protected:
    TestAssetRoot assets { true };
};

// A root with no archive, so editors built in the test find nothing to load and fall back on their
// plain drawing.
class EditorWithoutAssets : public EditorTest
{
protected:
    TestAssetRoot assets { false };
};
} // namespace

// --- construction and layout ---------------------------------------------------------------------

TEST_F (EditorWithAssets, ChildrenSitWhereTheLayoutPutsThem)
{
    // Checks that the copy of the build's archive into the private root worked, so the rest of the
    // test sees real assets.
    ASSERT_TRUE (assets.hasArchive());
    EditorUnderTest t;
    ASSERT_NE (t.editor, nullptr);
    auto p = t.probe();

    // The editor opens at 1024 x 335 and starts its timer at 16 ms.
    EXPECT_EQ (t.editor->getWidth(), 1024);
    EXPECT_EQ (t.editor->getHeight(), 335);
    EXPECT_TRUE (t.editor->isTimerRunning());
    EXPECT_EQ (t.editor->getTimerInterval(), 16);

    // A child with the bounds it must have at the default size.
    struct Row
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };

    // clang-format off
    const Row rows[] {
        { &p.envelopePlate(), { 16, 88, 360, 232 } },  { &p.learnPlate(), { 392, 88, 216, 232 } },
        { &p.knobPlate(), { 624, 88, 384, 232 } },     { &p.headerPlate(), { 212, 16, 684, 56 } },
        { &p.atkRelThres(), { 33, 128, 326, 167 } },   { &p.smoothKnob(), { 652, 172, 64, 64 } },
        { &p.scHpfKnob(), { 740, 172, 64, 64 } },      { &p.trebleKnob(), { 828, 172, 64, 64 } },
        { &p.gainKnob(), { 924, 136, 48, 48 } },       { &p.mixKnob(), { 924, 216, 48, 48 } },
        { &p.lookaheadSwitch(), { 336, 104, 24, 16 } }, { &p.learnButton(), { 400, 104, 200, 200 } },
        { &p.logoView(), { 24, 24, 156, 44 } },        { &p.makerLogoView(), { 940, 64, 40, 8 } },
        { &p.loadButton(), { 912, 16, 48, 32 } },      { &p.saveButton(), { 960, 16, 48, 32 } },
        { &p.infoView(), { 212, 16, 684, 56 } },
    };
    // clang-format on

    // Children are stacked in the order of the table above, each visible.
    ASSERT_EQ (t.editor->getNumChildComponents(), static_cast<int> (std::size (rows)));
    // The index is the child's place in the editor's child list, so the test also fixes the
    // stacking: infoView comes last and covers headerPlate, whose bounds it shares.
    for (int i = 0; i < static_cast<int> (std::size (rows)); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (i);
        EXPECT_EQ (t.editor->getChildComponent (i), row.child);
        EXPECT_EQ (row.child->getBounds(), row.bounds);
        EXPECT_TRUE (row.child->isVisible());
    }

    // The envelope control binds parameters 1, 2 and 0 in that order; a later test shows its
    // threshold handle driving index 0.
    EXPECT_EQ (p.atkRelThres().parameterIndices, (std::array<int32_t, 3> { { 1, 2, 0 } }));
    EXPECT_EQ (p.atkRelThres().textStyle.textOffset, juce::Point<float> (0.0f, 4.0f));
    EXPECT_EQ (p.atkRelThres().text, "ATTACK - THRESHOLD - RELEASE");
    EXPECT_EQ (p.lookaheadSwitch().getParameterIndex(), 6);
    EXPECT_EQ (p.lookaheadSwitch().text, "LOOKAHEAD");
    EXPECT_EQ (p.lookaheadSwitch().textStyle.placement, TextPlacement::left);
    EXPECT_EQ (p.lookaheadSwitch().textStyle.textOffset, juce::Point<float> (-10.0f, 0.0f));
    EXPECT_EQ (p.learnButton().getParameterIndex(), 8);
    EXPECT_EQ (p.learnButton().text, "LEARN");
    EXPECT_EQ (p.learnButton().textStyle.textOffset, juce::Point<float> (0.0f, -14.0f));
    EXPECT_EQ (p.logoView().text, "v1.2.2");
    EXPECT_EQ (p.logoView().textStyle.placement, TextPlacement::belowLeft);
    EXPECT_EQ (p.logoView().textStyle.textOffset, juce::Point<float> (0.0f, -20.0f));
    EXPECT_EQ (p.logoView().textStyle.textColour, 0xffeaeaebu);

    // The panel's three fonts, each the archive's face at its own height.
    AssetArchive archive (TestAssetRoot::buildArchive().getFullPathName());
    // Each panel font with the archive file it must come from and the height it must have.
    const std::tuple<const juce::Font*, const char*, float> fonts[] {
        { &p.infoView().titleFont, "fonts/Overpass-Light.ttf", 24.0f },
        { &p.infoView().valueFont, "fonts/Overpass-Bold.ttf", 24.0f },
        { &p.infoView().descriptionFont, "fonts/Overpass-Regular.ttf", 14.0f },
    };
    for (const auto& [font, name, height] : fonts)
    {
        SCOPED_TRACE (name);
        const auto expected = archive.loadFont (name);
        // Guards the check below: if the archive's font came back as the default face, matching
        // names would prove nothing.
        ASSERT_NE (expected.getTypefaceName(), juce::Font().getTypefaceName());
        EXPECT_EQ (font->getTypefaceName(), expected.getTypefaceName());
        EXPECT_EQ (font->getTypefaceStyle(), expected.getTypefaceStyle());
        EXPECT_EQ (font->getHeight(), height);
    }

    // Each knob with the parameter index it must drive; the order here does not follow the
    // indices.
    const std::pair<HushlonKnob*, int32_t> knobs[] {
        { &p.smoothKnob(), 3 }, { &p.scHpfKnob(), 5 }, { &p.trebleKnob(), 4 }, { &p.gainKnob(), 9 }, { &p.mixKnob(), 7 }
    };
    for (const auto& [knob, index] : knobs)
    {
        EXPECT_EQ (knob->getParameterIndex(), index);
        // All five knobs share one rotation range and the same back-image offset.
        EXPECT_EQ (knob->getRotationRange(), 2.4033184f);
        EXPECT_TRUE (knob->frontImage.isValid());
        EXPECT_TRUE (knob->backImages[0].isValid());
        EXPECT_EQ (knob->backOffsets[1], juce::Point<float> (0.0f, -4.0f));
    }
    EXPECT_TRUE (p.scHpfKnob().extraLabelImage.isValid());

    // The tab bar is built with its images but never shown.
    EXPECT_EQ (p.tabBar().getParentComponent(), nullptr);
    // The tab bar has no parent, yet each of its images must still be loaded.
    for (const auto& image : p.tabBar().tabImages)
        EXPECT_TRUE (image.isValid());
}

// The layout is what shows the Learn button's label: a button whose label was hidden gets it back
// with the next layout, in the background.
TEST_F (EditorWithAssets, TheLayoutShowsTheLearnLabel)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& button = p.learnButton();

    // Hidden by hand and the background rebuilt without a layout, so the image below has no label
    // at all.
    button.showLabel = false;
    p.background().rebuild (*t.editor, 1024.0f, 335.0f);
    const auto without = p.background().getImage().createCopy();

    // A layout sets showLabel again and rebuilds the background, which now carries the label.
    t.editor->resized();
    EXPECT_TRUE (button.showLabel);
    const auto with = p.background().getImage().createCopy();

    // "LEARN" above the button's centre: the label box below the button, raised by 14 layer pixels.
    const juce::Rectangle<int> labelArea (2 * 440, 2 * 304 - 14, 2 * 120, 60);
    // More than 200 changed pixels means the label really was drawn, not a speck.
    EXPECT_GT (countDifferences (without, with, labelArea), 200);
    // The intersection equals the whole difference only when every changed pixel lies inside the
    // label box, so nothing else in the background moves.
    EXPECT_EQ (differenceBounds (without, with).getIntersection (labelArea), differenceBounds (without, with));
}

// Resizes the window and checks that the whole layout moves as one block around the centre.
TEST_F (EditorWithAssets, OtherSizesCentreTheContent)
{
    EditorUnderTest t;
    auto p = t.probe();

    // The origin is (size - content) / 2 truncated toward zero.
    const std::tuple<int, int, int, int> cases[] {
        { 1026, 337, 1, 1 }, { 1025, 336, 0, 0 }, { 1023, 334, 0, 0 }, { 1022, 333, -1, -1 }, { 1124, 435, 50, 50 }
    };

    // For 1023 the origin is (1023 - 1024) / 2, which truncates to 0 rather than rounding down to
    // -1; 1022 gives -2 / 2 = -1 and 1124 gives 100 / 2 = 50.
    for (const auto& [w, h, x0, y0] : cases)
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        t.editor->setSize (w, h);
        EXPECT_EQ (p.envelopePlate().getBounds(), juce::Rectangle<int> (x0 + 16, y0 + 88, 360, 232));
        EXPECT_EQ (p.atkRelThres().getPosition(), juce::Point<int> (x0 + 33, y0 + 128));
        EXPECT_EQ (p.infoView().getBounds(), p.headerPlate().getBounds());
        EXPECT_EQ (p.saveButton().getBounds(), p.loadButton().getBounds().translated (48, 0));
        // The background layer always has twice the window's pixels in each direction.
        EXPECT_EQ (p.background().getImage().getBounds(), juce::Rectangle<int> (2 * w, 2 * h));
    }

    // Back at the default size, a second layout must produce the same image bit for bit, so
    // composition depends only on the size and the assets.
    t.editor->setSize (1024, 335);
    const auto first = p.background().getImage().createCopy();
    t.editor->resized();
    EXPECT_TRUE (sameImage (first, p.background().getImage()));
}

TEST_F (EditorWithAssets, BackgroundHoldsPlatesLabelsDividerAndBackdrop)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& background = p.background();

    const auto composed = background.getImage().createCopy();
    // 2048 x 670 is the default window doubled.
    ASSERT_EQ (composed.getBounds(), juce::Rectangle<int> (2048, 670));

    // The divider under SMOOTH: its corner at (684, 260) window pixels, drawn at half size.
    const auto divider = p.dividerImage();
    ASSERT_TRUE (divider.isValid());
    // The divider is placed by its window corner doubled, and sized by its own pixels, which makes
    // it half size in the window.
    const juce::Rectangle<int> dividerArea (2 * 684, 2 * 260, divider.getWidth(), divider.getHeight());

    // The load/save backdrop spans both buttons: (912, 16, 96, 32).
    ASSERT_TRUE (p.loadSaveBackdrop().isValid());
    const juce::Rectangle<int> backdropArea (2 * 912, 2 * 16, 2 * 96, 2 * 32);

    // Without the divider, or without the backdrop, exactly the pixels under its picture change:
    // the divider's corner at (684, 260) window pixels and the backdrop's at (912, 16), each
    // drawn one picture pixel to one layer pixel.
    const std::tuple<const char*, juce::Image*, juce::Point<int>> extras[] {
        { "divider", &p.dividerImage(), { 2 * 684, 2 * 260 } },
        { "backdrop", &p.loadSaveBackdrop(), { 2 * 912, 2 * 16 } },
    };
    for (const auto& [what, picture, corner] : extras)
    {
        SCOPED_TRACE (what);
        // A copy of the handle to restore afterwards; assigning an empty Image makes the picture
        // invalid so the rebuild leaves it out.
        const auto kept = *picture;
        *picture = {};
        background.rebuild (*t.editor, 1024.0f, 335.0f);
        const auto changed = differenceBounds (composed, background.getImage());
        *picture = kept;

        // Every changed pixel lies within the picture's ink: nothing outside it moves when it is
        // dropped.
        EXPECT_TRUE (inkBounds (kept, 0).translated (corner.x, corner.y).contains (changed)) << changed.toString();
        // And all clearly visible ink changes; the inner bound uses alpha above 64, because faint
        // edge pixels may blend to the same colour with or without the picture.
        EXPECT_TRUE (changed.contains (inkBounds (kept, 64).translated (corner.x, corner.y))) << changed.toString();
    }
    // With both pictures restored, a rebuild must give back the first composition exactly, which
    // proves the loop left no trace.
    background.rebuild (*t.editor, 1024.0f, 335.0f);
    ASSERT_TRUE (sameImage (composed, background.getImage()));

    // Compose again without the extras, a plate and a label: exactly their areas change.
    p.dividerImage() = {};
    p.loadSaveBackdrop() = {};
    p.smoothKnob().text = {};
    p.learnPlate().setVisible (false);
    background.rebuild (*t.editor, 1024.0f, 335.0f);
    const auto stripped = background.getImage().createCopy();

    // More than one row's worth of changed pixels in each area.
    EXPECT_GT (countDifferences (composed, stripped, dividerArea), dividerArea.getWidth());
    EXPECT_GT (countDifferences (composed, stripped, backdropArea), backdropArea.getWidth());

    const juce::Rectangle<int> learnPlateArea (2 * 392, 2 * 88, 2 * 216, 2 * 232);
    // Shrunk by 40 layer pixels on each side so only the plate's inside is counted.
    EXPECT_GT (countDifferences (composed, stripped, learnPlateArea.reduced (40)), 1000);

    // SMOOTH is written below its knob (652, 172, 64, 64) in the label colour.
    const juce::Rectangle<int> smoothLabelArea (2 * 640, 2 * 240, 2 * 88, 2 * 24);
    EXPECT_GT (countDifferences (composed, stripped, smoothLabelArea), 200);
    int labelPixels = 0;
    // Counts bright pixels in the composition with the label: the label colour is bright against
    // the plate.
    for (int y = smoothLabelArea.getY(); y < smoothLabelArea.getBottom(); ++y)
        for (int x = smoothLabelArea.getX(); x < smoothLabelArea.getRight(); ++x)
            if (composed.getPixelAt (x, y).getBrightness() > 0.85f)
                ++labelPixels;
    EXPECT_GT (labelPixels, 100);

    // Everything else stays: e.g. the envelope plate and the MIX knob's back.
    const juce::Rectangle<int> untouched (2 * 16, 2 * 88, 2 * 360, 2 * 232);
    EXPECT_EQ (countDifferences (composed, stripped, untouched), 0);
    EXPECT_EQ (countDifferences (composed, stripped, { 2 * 924, 2 * 216, 96, 96 }), 0);

    // The window paints the composed image at half scale.
    const auto snapshot = t.editor->createComponentSnapshot (t.editor->getLocalBounds(), false, 2.0f);
    background.rebuild (*t.editor, 1024.0f, 335.0f);
    EXPECT_EQ (snapshot.getPixelAt (2 * 100, 2 * 100), composed.getPixelAt (2 * 100, 2 * 100));
}

TEST_F (EditorWithAssets, KnobsOpenAtTheHostValuesAndTheRestFollowOnTheFirstTick)
{
    // Parameter values set before the editor exists, so construction alone must pick them up.
    auto processor = std::make_unique<HushlonAudioProcessor>();
    // Indices 6 and 8, the switch and Learn, stay at 0.
    const float values[] { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.0f, 0.8f, 0.0f, 0.9f };
    for (int i = 0; i < 10; ++i)
        processor->getParameters()[i]->setValue (values[i]);

    EditorUnderTest t (std::move (processor));
    auto p = t.probe();

    // Exactly the parameters' values (a range other than 0 to 1 rounds the stored value).
    EXPECT_EQ (p.smoothKnob().getValue(), t.parameter (3).getValue());
    EXPECT_EQ (p.scHpfKnob().getValue(), t.parameter (5).getValue());
    EXPECT_EQ (p.trebleKnob().getValue(), t.parameter (4).getValue());
    EXPECT_EQ (p.gainKnob().getValue(), t.parameter (9).getValue());
    EXPECT_EQ (p.mixKnob().getValue(), t.parameter (7).getValue());
    EXPECT_FLOAT_EQ (p.gainKnob().getValue(), 0.9f);

    // Attached after construction, so the check below covers only the first tick.
    HostRecorder host (*t.processor);
    // The switch and the envelope control take their values on this tick, not at construction.
    t.editor->timerCallback();

    EXPECT_EQ (p.lookaheadSwitch().getValue(), 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.atkRelThres().getParameterValue (i), t.parameter (i).getValue());
    EXPECT_FLOAT_EQ (p.atkRelThres().getParameterValue (0), 0.1f);
    // Reading host values on the tick sends nothing back to the host.
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, LearnButtonOpensInTheProcessorsPhase)
{
    // Stored states below 5 open the button Idle, and 5 and 6 open it in Processing.
    for (const int state : { 0, 1, 2, 4, 5, 6 })
    {
        SCOPED_TRACE (state);
        auto processor = std::make_unique<HushlonAudioProcessor>();
        processor->learnState.store (state);

        // Listening from before the editor opens.
        HostRecorder host (*processor);
        EditorUnderTest t (std::move (processor));
        EXPECT_EQ (t.probe().learnButton().getPhase(), state >= 5 ? LearnPhase::Processing : LearnPhase::Idle);
        EXPECT_TRUE (host.events.empty());
        // The recorder is declared before t and so outlives it, and t owns the processor;
        // detaching now keeps its destructor from removing itself from a processor that is already
        // gone.
        host.detach();
    }
}

TEST_F (EditorWithAssets, InputActivityStartsFromTheHostsPlayingFlag)
{
    for (const bool playing : { false, true })
    {
        auto processor = std::make_unique<HushlonAudioProcessor>();
        // The initial input-activity flag is copied from the processor at construction, before any
        // tick.
        processor->hostIsPlaying.store (playing);
        EditorUnderTest t (std::move (processor));
        EXPECT_EQ (t.probe().inputActive(), playing);
    }
}

TEST_F (EditorWithAssets, ASecondWindowSharesTheFirstWindowsKnobImages)
{
    // The first window opens with the fixture's archive, so the shared knob images come from it.
    EditorUnderTest first;
    const auto front = first.probe().smoothKnob().frontImage;

    // Declared after the first window, so only the second one opens without an archive.
    TestAssetRoot noArchive (false);
    EditorUnderTest second;
    // The second window gets the same shared knob images, while the divider, which each window
    // loads for itself, stays missing.
    EXPECT_EQ (second.probe().smoothKnob().frontImage, front);
    EXPECT_EQ (second.probe().mixKnob().backImages[1], first.probe().mixKnob().backImages[1]);
    EXPECT_FALSE (second.probe().dividerImage().isValid());
}

// Every picture the editor asks for comes out of the build's archive through the editor's own
// loading, the Learn filmstrip with all its 60 frames.
TEST_F (EditorWithAssets, EveryPictureLoadsFromTheBuildsArchive)
{
    EditorUnderTest t;
    auto p = t.probe();

    // Each archive path beside the image the editor holds for it.
    const std::pair<const char*, juce::Image> pictures[] {
        { "bg_l@2x.png", p.background().backgroundImage },
        { "divider_A@2x.png", p.dividerImage() },
        { "btn_load-save_default@2x.png", p.loadSaveBackdrop() },
        { "knob_m_front@2x.png", p.smoothKnob().frontImage },
        { "knob_m_back_combo@2x.png", p.smoothKnob().backImages[0] },
        { "knob_s_back_combo@2x.png", p.smoothKnob().backImages[1] },
        { "knob_xs_back_combo@2x.png", p.smoothKnob().backImages[2] },
        { "lbl_hpf@2x.png", p.scHpfKnob().extraLabelImage },
        { "switch_on@2x.png", p.lookaheadSwitch().onImage },
        { "switch_off@2x.png", p.lookaheadSwitch().offImage },
        { "learn/ear_a@2x.png", p.learnButton().earA },
        { "learn/ear_inv_a@2x.png", p.learnButton().earInvA },
        { "learn/ear_b@2x.png", p.learnButton().earB },
        { "learn/ear_inv_b@2x.png", p.learnButton().earInvB },
        { "learn/learn.png", p.learnButton().learnImage },
        { "hushlon_logo@2x.png", p.logoView().image },
        { "ormwck-logo-rounded-white copy@2x.png", p.makerLogoView().image },
        { "btn_load_default.png", p.loadButton().getNormalImage() },
        { "btn_load_hover.png", p.loadButton().getOverImage() },
        { "btn_load_active.png", p.loadButton().getDownImage() },
        { "btn_save_default.png", p.saveButton().getNormalImage() },
        { "btn_save_hover.png", p.saveButton().getOverImage() },
        { "btn_save_active.png", p.saveButton().getDownImage() },
        { "btn_tab_learn@2x.png", p.tabBar().tabImages[0] },
        { "btn_tab_adsr@2x.png", p.tabBar().tabImages[1] },
        { "btn_tab_settings@2x.png", p.tabBar().tabImages[2] },
    };

    AssetArchive archive (TestAssetRoot::buildArchive().getFullPathName());
    for (const auto& [name, picture] : pictures)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (picture.isValid());
        const auto fromArchive = archive.loadImage (name);
        EXPECT_EQ (picture.getBounds(), fromArchive.getBounds());
        // Both sides converted to ARGB, because sameImage fails on a format difference alone.
        EXPECT_TRUE (
            sameImage (picture.convertedToFormat (juce::Image::ARGB), fromArchive.convertedToFormat (juce::Image::ARGB)));
    }

    auto& button = p.learnButton();
    // A strip 200 wide and 12000 tall holds 12000 / 200 = 60 square frames of 200 x 200.
    EXPECT_EQ (button.learnImage.getBounds(), juce::Rectangle<int> (200, 12000));
    EXPECT_EQ (button.getFrameWidth(), 200);
    EXPECT_EQ (button.getFrameHeight(), 200);
    EXPECT_EQ (button.getNumFrames(), 60);
}

TEST_F (EditorWithoutAssets, OpensInFullWithoutTheArchive)
{
    EditorUnderTest t;
    auto p = t.probe();

    EXPECT_EQ (t.editor->getBounds(), juce::Rectangle<int> (1024, 335));
    // The same 17 children as with the archive; only the pictures and fonts are missing.
    EXPECT_EQ (t.editor->getNumChildComponents(), 17);
    EXPECT_EQ (p.atkRelThres().getBounds(), juce::Rectangle<int> (33, 128, 326, 167));
    EXPECT_FALSE (p.background().backgroundImage.isValid());
    EXPECT_FALSE (p.dividerImage().isValid());
    EXPECT_FALSE (p.learnButton().learnImage.isValid());
    EXPECT_EQ (p.learnButton().getNumFrames(), 0);
    EXPECT_FALSE (p.lookaheadSwitch().onImage.isValid());
    EXPECT_FALSE (p.scHpfKnob().extraLabelImage.isValid());
    // Without the archive the panel's title font is the default face.
    EXPECT_EQ (p.infoView().titleFont.getTypefaceName(), juce::Font().getTypefaceName());

    // The background is the plain fill with the plates and labels; it still paints.
    const auto& composed = p.background().getImage();
    ASSERT_TRUE (composed.isValid());
    // Layer pixel (4, 4) shows the plain background colour, since no picture lies over it.
    EXPECT_EQ (composed.getPixelAt (4, 4), juce::Colour (p.background().colour));

    const auto snapshot = t.editor->createComponentSnapshot (t.editor->getLocalBounds());
    // At scale 1 the snapshot's pixel (2, 2) is the window's, and it shows the same fill.
    EXPECT_EQ (snapshot.getPixelAt (2, 2), juce::Colour (p.background().colour));
    // A tick without any assets must run without failing.
    t.editor->timerCallback();
}

// --- host values, gestures and information ---------------------------------------------------------

TEST_F (EditorWithAssets, HostAutomationReachesEveryWidgetInOneTickWithNothingSentBack)
{
    EditorUnderTest t;
    auto p = t.probe();
    // A first tick brings every widget up to date before the recorder starts listening.
    t.editor->timerCallback();

    HostRecorder host (*t.processor);

    // The host writes the values directly, as its automation does; the processor has seen Learn.
    const float values[] { 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.0f, 0.75f, 1.0f, 0.85f };
    for (int i = 0; i < 10; ++i)
        t.parameter (i).setValue (values[i]);
    // The processor's learn state, not Learn's parameter value, is what gives the button its
    // phase.
    t.processor->learnState.store (learnLearning);

    t.editor->timerCallback();

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.atkRelThres().getParameterValue (i), t.parameter (i).getValue());
    EXPECT_EQ (p.smoothKnob().getValue(), t.parameter (3).getValue());
    EXPECT_EQ (p.trebleKnob().getValue(), t.parameter (4).getValue());
    EXPECT_EQ (p.scHpfKnob().getValue(), t.parameter (5).getValue());
    EXPECT_EQ (p.lookaheadSwitch().getValue(), 0.0f);
    EXPECT_EQ (p.mixKnob().getValue(), t.parameter (7).getValue());
    EXPECT_EQ (p.gainKnob().getValue(), t.parameter (9).getValue());
    EXPECT_FLOAT_EQ (p.mixKnob().getValue(), 0.75f);
    // Learn's value comes from its parameter (1) and its phase from learnState (Learning), both in
    // the same tick.
    EXPECT_EQ (p.learnButton().getValue(), 1.0f);
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Learning);
    // Values read from the processor on a tick are never reported back, so the host sees no echo
    // of its own automation.
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, UserChangesReachTheHostInsideGestures)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    {
        // Dragging 4 pixels up from the knob's centre raises MIX by some amount inside a single
        // gesture.
        SyntheticMouse mouse (p.mixKnob());
        mouse.press (24.0f, 24.0f);
        mouse.drag (24.0f, 20.0f);
        mouse.release (24.0f, 20.0f);
    }
    // Exactly begin, one change, end: the value the host got is both the parameter's and the
    // knob's.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0], (Event { Kind::begin, 7, 0.0f }));
    EXPECT_EQ (host.events[1].kind, Kind::change);
    EXPECT_EQ (host.events[1].index, 7);
    EXPECT_EQ (host.events[1].value, t.parameter (7).getValue());
    EXPECT_EQ (host.events[1].value, p.mixKnob().getValue());
    EXPECT_EQ (host.events[2], (Event { Kind::end, 7, 0.0f }));

    // The switch: one complete gesture at the release.
    host.events.clear();
    {
        SyntheticMouse mouse (p.lookaheadSwitch());
        mouse.press (10.0f, 8.0f);
        mouse.release (10.0f, 8.0f);
    }
    // Lookahead's default is 1, so the click toggles it to 0, with begin, change and end all sent
    // at the release.
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 6, 0.0f }, { Kind::change, 6, 0.0f }, { Kind::end, 6, 0.0f } }));

    // The Learn button holds its gesture from press to release.
    host.events.clear();
    {
        SyntheticMouse mouse (p.learnButton());
        mouse.press (100.0f, 100.0f);
        // While the button is held, Learn's parameter is already 1; the release sets it back to 0
        // inside the same gesture.
        EXPECT_EQ (t.parameter (8).getValue(), 1.0f);
        mouse.release (100.0f, 100.0f);
    }
    EXPECT_EQ (host.events,
               (std::vector<Event> {
                   { Kind::begin, 8, 0.0f }, { Kind::change, 8, 1.0f }, { Kind::change, 8, 0.0f }, { Kind::end, 8, 0.0f } }));

    // The envelope control's threshold handle drives Threshold.
    host.events.clear();
    {
        auto& control = p.atkRelThres();
        // The handle's centre in the control's coordinates, so the press lands on the threshold
        // handle itself.
        const auto handle = control.getHandleCentre (OWAtkRelThres::thresholdHandle);
        SyntheticMouse mouse (control);
        mouse.press (handle.x, handle.y);
        mouse.drag (handle.x, handle.y - 10.0f);
        mouse.release (handle.x, handle.y - 10.0f);
    }
    // A drag may send more than one change, so only the gesture's ends and the first change's
    // index are fixed.
    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), (Event { Kind::begin, 0, 0.0f }));
    EXPECT_EQ (host.events.back(), (Event { Kind::end, 0, 0.0f }));
    EXPECT_EQ (host.events[1].index, 0);
    // Threshold's default is 0.5, so any other value shows the drag moved it.
    EXPECT_NE (t.parameter (0).getValue(), 0.5f);
}

TEST_F (EditorWithAssets, DoubleClicksReachTheHostAsGesturesThatDoNotOverlap)
{
    EditorUnderTest t;
    auto p = t.probe();
    // SMOOTH starts at 0.7 against its default of 0, so the double-click's reset shows in both the
    // value and the change event.
    t.parameter (3).setValue (0.7f);
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    // As this framework delivers it (the double-click after the second release): three gestures
    // one after the other.
    SyntheticMouse (p.smoothKnob()).doubleClick (30.0f, 30.0f);
    // clang-format off
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::change, 3, 0.0f },
                                                   { Kind::end, 3, 0.0f } }));
    // clang-format on
    EXPECT_EQ (t.parameter (3).getValue(), 0.0f);

    // With the double-click before the second release the knob sends begin, end, begin, begin,
    // change, end, end; the host sees the reset as a gesture of its own, the click's gesture
    // closed before it, and the click's late end dropped.
    t.parameter (3).setValue (0.7f);
    t.editor->timerCallback();
    host.events.clear();
    {
        SyntheticMouse mouse (p.smoothKnob());
        mouse.press (30.0f, 30.0f);
        mouse.release (30.0f, 30.0f);
        // The press carries a click count of 2, as the second press of a double-click does.
        mouse.press (30.0f, 30.0f, {}, 2);
        // Delivered by hand before the second release, so the reset starts while the click's own
        // gesture is still open; the host must still see the same seven events as in the first
        // order.
        p.smoothKnob().mouseDoubleClick (mouse.event (30.0f, 30.0f, {}, 2));
        mouse.release (30.0f, 30.0f, {}, 2);
    }
    // clang-format off
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::change, 3, 0.0f },
                                                   { Kind::end, 3, 0.0f } }));
    // clang-format on
    EXPECT_EQ (t.parameter (3).getValue(), 0.0f);

    // Unbalanced ends and unbound indices never reach the host.
    host.events.clear();
    // An end with no open gesture is dropped, and indices -1 and 10 lie outside the 10 parameters,
    // so none of these calls reaches the host.
    t.editor->endGesture (nullptr, 3);
    t.editor->beginGesture (nullptr, -1);
    t.editor->endGesture (nullptr, -1);
    t.editor->beginGesture (nullptr, 10);
    EXPECT_TRUE (host.events.empty());

    // A matched pair on a bound index still passes straight through after the dropped calls, so
    // they left nothing open.
    t.editor->beginGesture (nullptr, 3);
    t.editor->endGesture (nullptr, 3);
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f } }));
}

// A press whose release never arrives (the control was disabled in between) leaves a gesture
// open; the next drag still reaches the host as a gesture of its own, the open one closed first.
TEST_F (EditorWithAssets, AGestureLeftOpenLosesNoLaterGesture)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    auto& knob = p.mixKnob();
    SyntheticMouse mouse (knob);
    mouse.press (24.0f, 24.0f);
    // Disabled between press and release, so the knob never sees the release and the press's
    // gesture stays open.
    knob.setEnabled (false);
    mouse.release (24.0f, 24.0f);
    knob.setEnabled (true);

    // The new press first closes the open gesture (begin, end), then runs its own begin, change,
    // end.
    mouse.press (24.0f, 24.0f);
    mouse.drag (24.0f, 28.0f);
    mouse.release (24.0f, 28.0f);

    const auto dragged = t.parameter (7).getValue();
    // MIX defaults to 1, so a drag 4 pixels down must lower it.
    EXPECT_LT (dragged, 1.0f);
    // clang-format off
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 7, 0.0f }, { Kind::end, 7, 0.0f },
                                                   { Kind::begin, 7, 0.0f }, { Kind::change, 7, dragged },
                                                   { Kind::end, 7, 0.0f } }));
    // clang-format on

    // And a later drag again.
    host.events.clear();
    // Exactly three events again: nothing was left over from the unbalanced gesture.
    mouse.press (24.0f, 28.0f);
    mouse.drag (24.0f, 24.0f);
    mouse.release (24.0f, 24.0f);
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), (Event { Kind::begin, 7, 0.0f }));
    EXPECT_EQ (host.events.back(), (Event { Kind::end, 7, 0.0f }));
}

// A window closed in the middle of a drag still ends the gesture it began.
TEST_F (EditorWithAssets, ClosingTheWindowMidDragEndsItsGesture)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    SyntheticMouse mouse (p.gainKnob());
    mouse.press (24.0f, 24.0f);
    mouse.drag (24.0f, 20.0f);
    // closeEditor tells the processor its editor is going before destroying it, and the still-open
    // GAIN drag sends its end at that point.
    t.closeEditor();

    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0], (Event { Kind::begin, 9, 0.0f }));
    EXPECT_EQ (host.events[1].kind, Kind::change);
    EXPECT_EQ (host.events[2], (Event { Kind::end, 9, 0.0f }));
}

TEST_F (EditorWithAssets, DelegateQueriesAnswerFromTheTableAndTheParameters)
{
    EditorUnderTest t;
    auto& editor = *t.editor;

    // The normalised defaults of all 10 parameters in index order; EXPECT_FLOAT_EQ allows for
    // rounding from converting a range.
    const float defaults[] { 0.5f, 0.01237655f, 0.1239049f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f, 0.0f, 0.5f };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ (editor.getDefaultValue (i), defaults[i]) << i;
        // Names come straight from parameterTable, so the editor and the table cannot disagree.
        EXPECT_EQ (editor.getParameterName (i), parameterTable[static_cast<size_t> (i)].name);
    }

    t.parameter (9).setValue (0.125f);
    EXPECT_EQ (editor.getValue (9), 0.125f);
    // An index out of range gives 0 for values and defaults and an empty name, rather than
    // failing.
    EXPECT_EQ (editor.getValue (-1), 0.0f);
    EXPECT_EQ (editor.getDefaultValue (-1), 0.0f);
    EXPECT_EQ (editor.getParameterName (-1), "");
    EXPECT_EQ (editor.getParameterText(), "strVal");
}

TEST_F (EditorWithAssets, ThePanelExplainsTheControlUnderTheMouse)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& info = p.infoView();
    // A fresh stamp makes audio count as arriving, so the Learn text later starts from the "with
    // input" case.
    t.processor->lastProcessTimeMs.store (juce::Time::currentTimeMillis());
    t.editor->timerCallback();

    t.parameter (3).setValue (0.375f);
    t.editor->timerCallback();
    SyntheticMouse (p.smoothKnob()).enter (30.0f, 30.0f);
    EXPECT_EQ (info.getShownIndex(), 3);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Smooth:");
    // 0.375 is 37.5 %, shown rounded to "38%"; the widest text, "100%", is kept as well, and the
    // bar gets the raw value.
    EXPECT_EQ (InfoViewTexts::getValueText (info), "38%");
    EXPECT_EQ (InfoViewTexts::getWidestValueText (info), "100%");
    EXPECT_EQ (InfoViewTexts::getBarValue (info), 0.375f);

    // A change rewrites the panel with the value just set.
    t.editor->parameterChanged (&p.gainKnob(), 9, 0.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Gain:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "-12.0dB");

    // Hiding for the shown control leaves no index shown.
    t.editor->hideInfo (&p.gainKnob(), 9);
    EXPECT_EQ (info.getShownIndex(), -1);

    // The Learn button: its phase, and whether audio arrives.
    SyntheticMouse (p.learnButton()).enter (100.0f, 100.0f);
    EXPECT_EQ (info.getShownIndex(), 8);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Idle:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "Hold to create noise profile");

    // A block 600 ms old is past the 500 ms limit, so the panel switches to "No input" on the next
    // tick.
    t.processor->lastProcessTimeMs.store (juce::Time::currentTimeMillis() - 600);
    t.editor->timerCallback();
    EXPECT_EQ (InfoViewTexts::getValueText (info), "No input");

    t.processor->lastProcessTimeMs.store (juce::Time::currentTimeMillis());
    t.editor->timerCallback();
    EXPECT_EQ (InfoViewTexts::getValueText (info), "Hold to create noise profile");

    // Pressing reports index 8: the panel follows the phase.
    t.processor->learnState.store (learnLearning);
    SyntheticMouse mouse (p.learnButton());
    mouse.press (100.0f, 100.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Learning:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "Release to stop");
    // Processing is stored before the release, and the release's report shows it.
    t.processor->learnState.store (learnProcessing);
    mouse.release (100.0f, 100.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Processing:");
}

// Audio counts as arriving while the last processed block is at most 500 ms old (a stamp in the
// future counts too); the panel over the Learn button follows each change.
TEST_F (EditorWithAssets, AudioCountsAsArrivingUpTo500MsAfterTheLastBlock)
{
    EditorUnderTest t;
    auto p = t.probe();
    SyntheticMouse (p.learnButton()).enter (100.0f, 100.0f);

    // clang-format off
    const std::pair<juce::int64, bool> cases[] { { 0, true },     { 501, false }, { 500, true },  { 5000, false },
                                                 { -1000, true }, { 501, false }, { 499, true } };
    // clang-format on

    for (const auto& [age, active] : cases)
    {
        SCOPED_TRACE (age);

        // The block's age as the tick sees it: tried again when the clock moved during the tick.
        for (;;)
        {
            const auto now = juce::Time::currentTimeMillis();
            t.processor->lastProcessTimeMs.store (now - age);
            t.editor->timerCallback();
            if (juce::Time::currentTimeMillis() == now)
                break;
        }

        EXPECT_EQ (p.inputActive(), active);
        EXPECT_EQ (InfoViewTexts::getValueText (p.infoView()), active ? "Hold to create noise profile" : "No input");
    }
}

// While the Learn button is held the processor may not have seen Learn in a block yet (or gets
// no audio at all): its state is still "no profile", but the button goes on learning.
TEST_F (EditorWithAssets, HeldLearnButtonLearnsWhileTheProcessorHasNoProfileYet)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& button = p.learnButton();
    // Each tick also refreshes the stamp, so audio counts as arriving while no block runs.
    const auto tick = [&]
    {
        t.processor->lastProcessTimeMs.store (juce::Time::currentTimeMillis());
        t.editor->timerCallback();
    };
    tick();

    SyntheticMouse mouse (button);
    mouse.enter (100.0f, 100.0f);
    mouse.press (100.0f, 100.0f);
    for (int i = 0; i < 5; ++i)
        tick();

    // No block has run, so the processor never saw Learn and still has no profile.
    ASSERT_EQ (t.processor->learnState.load(), learnNoProfile);
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);
    // Entering again refreshes the panel from the button's current phase.
    mouse.enter (100.0f, 100.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (p.infoView()), "Learning:");
    EXPECT_EQ (InfoViewTexts::getValueText (p.infoView()), "Release to stop");

    // Released with still no profile: the next tick sends it back to idle.
    mouse.release (100.0f, 100.0f);
    // A release shows Processing at once, before the processor has answered.
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    tick();
    // The next tick finds no profile and sends the button back to Idle.
    EXPECT_EQ (button.getPhase(), LearnPhase::Idle);
}

TEST_F (EditorWithAssets, LearningThroughTheWindow)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.processor->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // A fixed seed makes the noise, and so the run, the same every time.
    juce::Random random (7);
    const auto processNoise = [&]
    {
        // Noise in -0.05 to 0.05 on both channels of each 512-sample block.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.1f * (random.nextFloat() - 0.5f));
        t.processor->processBlock (buffer, midi);
    };

    SyntheticMouse mouse (p.learnButton());
    mouse.press (100.0f, 100.0f);
    // Each block is followed by a tick, as the host's audio and the window's timer would
    // interleave.
    for (int block = 0; block < 20; ++block)
    {
        processNoise();
        t.editor->timerCallback();
    }
    EXPECT_EQ (t.processor->learnState.load(), learnLearning);
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Learning);

    // The processor sees the release only in the blocks that follow; the tick after them finds
    // learnProcessing.
    mouse.release (100.0f, 100.0f);
    processNoise();
    processNoise();
    t.editor->timerCallback();
    EXPECT_EQ (t.processor->learnState.load(), learnProcessing);
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Processing);
}

// The window built with the build's archive, its processor learning: the Learn button shows the
// filmstrip's frame of the moment around its face, one frame further on each tick.
TEST_F (EditorWithAssets, LearningShowsTheFilmstripOnTheLearnButton)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& button = p.learnButton();
    ASSERT_EQ (button.getNumFrames(), 60);

    // The host holds Learn; the processor learns from its blocks and the window follows by ticks.
    t.processor->prepareToPlay (44100.0, 512);
    // Learn is set by the host directly, not through the button.
    t.parameter (8).setValue (1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto tick = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.1f * (random.nextFloat() - 0.5f));
        t.processor->processBlock (buffer, midi);
        t.editor->timerCallback();
    };

    for (int i = 0; i < 40; ++i)
        tick();

    ASSERT_EQ (t.processor->learnState.load(), learnLearning);
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);
    // While learning, the button's filmstrip plays.
    EXPECT_EQ (button.getState(), FilmstripState::Playing);

    // What the window shows over the button, and what it shows there with the button hidden.
    const auto area = button.getBounds();
    // The window's pixels over the button, with it shown and then hidden; the button is made
    // visible again so later ticks still draw it.
    const auto snapshots = [&]
    {
        const auto shown = t.editor->createComponentSnapshot (area);
        button.setVisible (false);
        const auto hidden = t.editor->createComponentSnapshot (area);
        button.setVisible (true);
        return std::make_pair (shown, hidden);
    };

    // Compared outside the face and its turning ring (radius 52 about the centre), where only the
    // filmstrip draws: the current frame at full opacity over the window.
    const auto expectFrame = [&] (const juce::Image& shown, const juce::Image& hidden, int frame)
    {
        // What the window must show: the hidden view with the frame's 200 x 200 square, taken from
        // rows 200 * frame onwards of the strip, drawn over it.
        auto expected = hidden.createCopy();
        {
            juce::Graphics g (expected);
            g.drawImage (button.learnImage, 0, 0, 200, 200, 0, 200 * frame, 200, 200);
        }

        int compared = 0, inked = 0, mismatched = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
            {
                // Skips pixels within 52 of the centre, where the face and its ring also draw.
                if (juce::Point<int> (x, y).getDistanceFrom ({ 100, 100 }) <= 52)
                    continue;
                ++compared;
                inked += expected.getPixelAt (x, y) != hidden.getPixelAt (x, y) ? 1 : 0;
                mismatched += shown.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            }

        // At least a tenth of the compared pixels must be inked by the frame, so a blank or
        // missing frame cannot pass.
        EXPECT_GT (inked, compared / 10);
        // Every compared pixel must match the frame drawn at full opacity.
        EXPECT_EQ (mismatched, 0);
    };

    const auto first = button.getCurrentFrame();
    const auto [shown, hidden] = snapshots();
    expectFrame (shown, hidden, first);

    tick();
    // One frame forward per tick, wrapping at 60, so frame 59 is followed by frame 0.
    ASSERT_EQ (button.getCurrentFrame(), (first + 1) % 60);
    const auto [next, nextHidden] = snapshots();
    expectFrame (next, nextHidden, button.getCurrentFrame());
    // Two following frames must look different on screen.
    EXPECT_FALSE (sameImage (shown, next));
}

TEST_F (EditorWithAssets, TheTimerSendsTheLearnButtonBackToIdleWhenTheProfileIsGone)
{
    auto processor = std::make_unique<HushlonAudioProcessor>();
    // Opens in Processing, so the next tick has a phase to leave.
    processor->learnState.store (learnProcessing);
    EditorUnderTest t (std::move (processor));
    auto p = t.probe();
    HostRecorder host (*t.processor);

    t.editor->timerCallback();
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Processing);

    t.processor->learnState.store (learnNoProfile);
    t.editor->timerCallback();
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Idle);
    // Going back to Idle also leaves no control shown in the panel.
    EXPECT_EQ (p.infoView().getShownIndex(), -1);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, AfterTheProcessorIsDestroyedTheTimerDoesNothing)
{
    EditorUnderTest t;
    auto* editor = t.editor.get();
    ASSERT_TRUE (editor->isTimerRunning());

    // Destroys the processor while the editor lives on, as a host may do.
    t.closeProcessorFirst();

    // The processor's going stops the editor's timer and sets processorGone, both before the
    // editor is destroyed.
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_TRUE (editor->processorGone.load());

    // The processor's memory is gone: a tick that read it would be caught by the sanitizers.
    editor->timerCallback();
    editor->timerCallback();
    // closeEditor skips editorBeingDeleted, since the processor pointer is now null, and only
    // destroys the editor.
    t.closeEditor();
}

// Once the processor is gone nothing the user does reaches it: every control and both preset
// buttons (the sanitizers see any read of its memory).
TEST_F (EditorWithAssets, AfterTheProcessorIsDestroyedNoControlReachesIt)
{
    EditorUnderTest t;
    auto p = t.probe();
    auto& editor = *t.editor;
    const TempFolder temp;
    const auto file = temp.folder.getChildFile ("a.hlnpreset");
    // A valid preset to offer if a dialog were ever opened.
    ASSERT_TRUE (PresetFile::write (file, juce::MemoryBlock (166, true)));

    DialogStandIn dialogs;
    dialogs.answer = file;
    dialogs.installIn (editor);

    t.closeProcessorFirst();

    // Each knob gets every kind of input: enter, drag, wheel, double-click and exit.
    for (auto* knob :
         std::initializer_list<HushlonKnob*> { &p.smoothKnob(), &p.scHpfKnob(), &p.trebleKnob(), &p.gainKnob(), &p.mixKnob() })
    {
        SyntheticMouse mouse (*knob);
        mouse.enter (20.0f, 20.0f);
        mouse.press (20.0f, 20.0f);
        mouse.drag (20.0f, 10.0f);
        mouse.release (20.0f, 10.0f);
        mouse.wheel (20.0f, 20.0f, 0.25f);
        mouse.doubleClick (20.0f, 20.0f);
        mouse.exit (-1.0f, -1.0f);
    }

    {
        SyntheticMouse mouse (p.lookaheadSwitch());
        mouse.enter (10.0f, 8.0f);
        mouse.press (10.0f, 8.0f);
        mouse.release (10.0f, 8.0f);
        mouse.exit (-1.0f, -1.0f);
    }

    {
        SyntheticMouse mouse (p.learnButton());
        mouse.enter (100.0f, 100.0f);
        mouse.press (100.0f, 100.0f);
        mouse.release (100.0f, 100.0f);
        mouse.exit (-1.0f, -1.0f);
    }

    auto& control = p.atkRelThres();
    // All three handles, each pressed, dragged, released, double-clicked and left.
    for (const auto handle : { OWAtkRelThres::attackHandle, OWAtkRelThres::releaseHandle, OWAtkRelThres::thresholdHandle })
    {
        const auto at = control.getHandleCentre (handle);
        SyntheticMouse mouse (control);
        mouse.enter (at.x, at.y);
        mouse.press (at.x, at.y);
        mouse.drag (at.x + 5.0f, at.y - 5.0f);
        mouse.release (at.x + 5.0f, at.y - 5.0f);
        mouse.doubleClick (at.x + 5.0f, at.y - 5.0f);
        mouse.exit (-1.0f, -1.0f);
    }

    // With no processor, values read back as 0.
    EXPECT_EQ (editor.getValue (3), 0.0f);

    p.loadButton().onClick();
    p.saveButton().onClick();
    // Neither button opens a dialog once the processor is gone.
    EXPECT_TRUE (dialogs.calls.empty());
    // Direct load and save calls fail without an alert: there is nothing to load into or save
    // from.
    EXPECT_FALSE (editor.loadPresetFile (file));
    EXPECT_FALSE (editor.savePresetFile (file));
    EXPECT_TRUE (t.alerts.empty());

    editor.timerCallback();
    t.closeEditor();
}

// --- presets -----------------------------------------------------------------------------------

// Load asks for a file to open, Save for one to save to, each with its own title; a cancelled
// dialog does nothing.
TEST_F (EditorWithAssets, EachPresetButtonOpensItsOwnDialog)
{
    EditorUnderTest t;
    auto p = t.probe();
    const TempFolder temp;
    const auto file = temp.folder.getChildFile ("chosen.hlnpreset");

    DialogStandIn dialogs;
    dialogs.answer = file;
    dialogs.installIn (*t.editor);

    // A value away from GAIN's default, so the later load visibly restores it.
    t.parameter (9).setValue (0.9f);
    p.saveButton().onClick();
    ASSERT_EQ (dialogs.calls.size(), 1u);
    EXPECT_EQ (dialogs.calls[0].title, "Save Preset");
    EXPECT_EQ (dialogs.calls[0].patterns, "*.hlnpreset");
    EXPECT_EQ (dialogs.calls[0].flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                           | juce::FileBrowserComponent::warnAboutOverwriting);
    // The same flags as their raw sum, 2 + 4 + 128, so a change to the requested flags shows as a
    // different number.
    EXPECT_EQ (dialogs.calls[0].flags, 134);
    // The save wrote 182 bytes to the chosen file before the click returned.
    EXPECT_EQ (file.getSize(), 182);

    // Changed before loading, so getting 0.9 back proves the load read the file just saved.
    t.parameter (9).setValue (0.1f);
    p.loadButton().onClick();
    ASSERT_EQ (dialogs.calls.size(), 2u);
    EXPECT_EQ (dialogs.calls[1].title, "Load Preset");
    EXPECT_EQ (dialogs.calls[1].patterns, "*.hlnpreset");
    EXPECT_EQ (dialogs.calls[1].flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_EQ (dialogs.calls[1].flags, 5);
    EXPECT_FLOAT_EQ (t.parameter (9).getValue(), 0.9f);

    // Cancelled, both ways.
    dialogs.answer = juce::File();
    HostRecorder host (*t.processor);
    p.loadButton().onClick();
    p.saveButton().onClick();
    // Both cancelled dialogs were still asked for, two calls each time.
    EXPECT_EQ (dialogs.calls.size(), 4u);
    EXPECT_TRUE (host.events.empty());
    EXPECT_TRUE (t.alerts.empty());
    // Only the file saved earlier is in the folder: the cancelled save wrote nothing.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// The host keeps running while a dialog is open: when it closes the window or destroys the
// processor meanwhile, the chosen file is neither written nor loaded, and nothing dead is touched.
TEST_F (EditorWithAssets, NothingHappensWhenTheWindowOrTheProcessorGoesWhileADialogIsOpen)
{
    // One run: save or load, and whether the processor or only the window goes while the dialog is
    // open.
    struct Case
    {
        const char* what;
        bool save;
        bool processorGoes;
    };

    const Case cases[] { { "save, window closed", true, false },
                         { "save, processor destroyed", true, true },
                         { "load, window closed", false, false },
                         { "load, processor destroyed", false, true } };

    // A state with GAIN at 0.9, so a load that got through would show in parameter 9.
    juce::MemoryBlock changed;
    {
        HushlonAudioProcessor source;
        source.getParameters()[9]->setValue (0.9f);
        source.getStateInformation (changed);
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const TempFolder temp;
        const auto file = temp.folder.getChildFile ("chosen.hlnpreset");
        if (! c.save)
        {
            // Load cases need the file already there; save cases start with no file.
            ASSERT_TRUE (PresetFile::write (file, changed));
        }

        EditorUnderTest t;
        auto p = t.probe();
        HostRecorder host (*t.processor);

        DialogStandIn dialogs;
        dialogs.answer = file;
        dialogs.whileOpen = [&]
        {
            if (c.processorGoes)
            {
                // Detached before the processor is destroyed, since the recorder still points at
                // it.
                host.detach();
                t.closeProcessorFirst();
            }
            else
            {
                t.closeEditor();
            }
        };
        dialogs.installIn (*t.editor);

        (c.save ? p.saveButton() : p.loadButton()).onClick();

        EXPECT_EQ (dialogs.calls.size(), 1u);
        // True only in the load cases, where the file was written before: no save created it.
        EXPECT_EQ (file.existsAsFile(), ! c.save);
        EXPECT_TRUE (t.alerts.empty());
        // When only the window went, the processor survives with GAIN still at its default 0.5 and
        // no event sent.
        if (t.processor != nullptr)
        {
            EXPECT_TRUE (host.events.empty());
            EXPECT_EQ (t.parameter (9).getValue(), 0.5f);
        }
    }
}

TEST_F (EditorWithAssets, SavedPresetIsTheProcessorsBlobBehindTheHeader)
{
    EditorUnderTest t;
    const TempFolder temp;
    const auto& folder = temp.folder;
    const auto file = folder.getChildFile ("a.hlnpreset");
    // An older, longer file must be replaced whole, not overwritten in part.
    file.replaceWithText ("an older and much longer preset that the new one replaces whole");

    ASSERT_TRUE (t.editor->savePresetFile (file));
    EXPECT_TRUE (t.alerts.empty());

    juce::MemoryBlock blob;
    t.processor->getStateInformation (blob);
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    // The file is makeFileData's header followed by the processor's own blob.
    EXPECT_EQ (data, PresetFile::makeFileData (blob));
    // 182 bytes, which the 166-byte default blob shown later leaves as 16 bytes of header.
    EXPECT_EQ (data.getSize(), 182u);

    // A save that cannot be written tells the user and leaves the old file.
    EXPECT_FALSE (t.editor->savePresetFile (folder.getChildFile ("missing/b.hlnpreset")));
    EXPECT_FALSE (t.editor->savePresetFile (folder));
    ASSERT_EQ (t.alerts.size(), 2u);
    EXPECT_EQ (t.alerts[0].title, "Saving failed");
    // The failed save did not replace the folder with a file.
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (EditorWithAssets, InvalidPresetsAreRefusedWithAnAlertAndChangeNothing)
{
    EditorUnderTest t;
    const TempFolder temp;
    const auto& folder = temp.folder;

    juce::MemoryBlock good (166, true);
    // Byte 12 set to 183 while the file really holds 182 bytes; the case name calls this field
    // totalSize.
    auto badSize = PresetFile::makeFileData (good);
    badSize[12] = static_cast<char> (183);
    juce::MemoryBlock nan (166, true);
    const uint32_t nanBits = 0x7fc00000;
    // The bits named nanBits written at byte 1 of the blob, so the preset carries a non-finite
    // float.
    std::memcpy (static_cast<char*> (nan.getData()) + 1, &nanBits, 4);

    // A preset of another processor's state, made longer than any preset file may be.
    juce::MemoryBlock oversize;
    {
        HushlonAudioProcessor source;
        source.getParameters()[9]->setValue (0.9f);
        source.getStateInformation (oversize);
        // Padded with zeros so the whole file is exactly one byte over maxFileSize.
        oversize.setSize (PresetFile::maxFileSize + 1 - PresetHeader::size, true);
    }

    const std::pair<const char*, juce::MemoryBlock> files[] {
        { "empty", {} },
        { "over the size limit", PresetFile::makeFileData (oversize) },
        { "header only", PresetFile::makeFileData ({}) },
        { "totalSize 183", badSize },
        { "short blob", PresetFile::makeFileData (juce::MemoryBlock (100, true)) },
        { "non-finite", PresetFile::makeFileData (nan) },
    };

    HostRecorder host (*t.processor);
    for (const auto& [what, data] : files)
    {
        SCOPED_TRACE (what);
        const auto file = folder.getChildFile ("bad.hlnpreset");
        // Each case overwrites the same file before loading it.
        file.replaceWithData (data.getData(), data.getSize());
        // Cleared each round, so every case must raise exactly one alert of its own.
        t.alerts.clear();

        EXPECT_FALSE (t.editor->loadPresetFile (file));
        ASSERT_EQ (t.alerts.size(), 1u);
        EXPECT_EQ (t.alerts[0].title, "Loading failed");
        EXPECT_EQ (t.alerts[0].message, "The preset is invalid.");
    }

    // A missing file and a folder both fail; their alerts are not checked here.
    EXPECT_FALSE (t.editor->loadPresetFile (folder.getChildFile ("missing.hlnpreset")));
    EXPECT_FALSE (t.editor->loadPresetFile (folder));
    // No refused load reached the host or changed any parameter, which are all still at the
    // table's defaults.
    EXPECT_TRUE (host.events.empty());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (t.parameter (i).getValue(), parameterTable[static_cast<size_t> (i)].normalisedDefault());
}

TEST_F (EditorWithAssets, LoadingAPresetReportsEveryParameterToTheHost)
{
    // A preset saved from one processor ...
    EditorUnderTest source;
    const float values[] { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.0f, 0.8f, 0.0f, 0.9f };
    for (int i = 0; i < 10; ++i)
        source.parameter (i).setValue (values[i]);

    // Deleted when the test ends.
    const juce::TemporaryFile file ("hlnpreset");
    ASSERT_TRUE (source.editor->savePresetFile (file.getFile()));

    // ... loaded into another: every parameter reaches the host, and the widgets follow.
    EditorUnderTest t;
    HostRecorder host (*t.processor);
    ASSERT_TRUE (t.editor->loadPresetFile (file.getFile()));
    EXPECT_TRUE (t.alerts.empty());

    // Change events only; the indices may come inside gestures or in any order, so each one is
    // looked up rather than matched by position.
    std::vector<int> reported;
    for (const auto& event : host.events)
        if (event.kind == Kind::change)
            reported.push_back (event.index);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NE (std::find (reported.begin(), reported.end(), i), reported.end()) << i;
        EXPECT_EQ (t.parameter (i).getValue(), source.parameter (i).getValue()) << i;
    }

    // The knobs follow a load on the next tick, like any host change.
    t.editor->timerCallback();
    EXPECT_EQ (t.probe().gainKnob().getValue(), source.parameter (9).getValue());
    EXPECT_FLOAT_EQ (t.probe().gainKnob().getValue(), 0.9f);
}

TEST_F (EditorWithAssets, LoadedProfilesMoveTheLearnButtonOnlyTowardsIdle)
{
    juce::MemoryBlock blob;
    HushlonAudioProcessor().getStateInformation (blob);
    // The default processor's state is 166 bytes.
    ASSERT_EQ (blob.getSize(), 166u);

    const TempFolder temp;
    const auto withoutProfile = temp.folder.getChildFile ("without.hlnpreset");
    const auto withProfile = temp.folder.getChildFile ("with.hlnpreset");
    ASSERT_TRUE (PresetFile::write (withoutProfile, blob));
    // Byte 0 set to 1, which the test treats as the blob carrying a learned profile.
    static_cast<char*> (blob.getData())[0] = 1;
    ASSERT_TRUE (PresetFile::write (withProfile, blob));

    {
        auto processor = std::make_unique<HushlonAudioProcessor>();
        processor->learnState.store (learnProcessing);
        EditorUnderTest t (std::move (processor));
        ASSERT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Processing);

        // A preset without a profile takes a Processing button back to Idle on the next tick.
        ASSERT_TRUE (t.editor->loadPresetFile (withoutProfile));
        t.editor->timerCallback();
        EXPECT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Idle);
    }

    EditorUnderTest t;
    ASSERT_TRUE (t.editor->loadPresetFile (withProfile));
    t.editor->timerCallback();
    // Loading a profile gives the processor a learned state, but the button stays Idle: a load
    // never moves it on towards Processing.
    EXPECT_TRUE (hasLearnedProfile (t.processor->learnState.load()));
    EXPECT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Idle);
}

// --- a picture for people ------------------------------------------------------------------------

TEST_F (EditorWithAssets, WritesTheEditorSnapshot)
{
    EditorUnderTest t;
    // A first tick brings the widgets up to the processor's values before the picture is taken.
    t.editor->timerCallback();
    const auto snapshot = t.editor->createComponentSnapshot (t.editor->getLocalBounds());
    const auto file = WidgetSheet::outputDirectory().getChildFile ("editor-snapshot.png");
    // Removed first because FileOutputStream writes onto the end of an existing file; a fresh file
    // gives a clean PNG.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, stream));
}
