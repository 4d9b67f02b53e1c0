#include "editor/HushlonAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "editor/widgets/SyntheticMouse.h"
#include "editor/widgets/WidgetSheet.h"
#include "editor/PresetFile.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
using Event = HostRecorder::Event;
using Kind = HostRecorder::Kind;

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), static_cast<size_t> (a.getWidth() * da.pixelStride)) != 0)
            return false;

    return true;
}

// Pixels of area (in background pixels) that differ between two images of the same size.
int countDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

// An empty folder for preset files, removed with everything in it at the end of the test.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("presets");
};

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! TestAssetRoot::buildArchive().existsAsFile())
            GTEST_SKIP() << "the build's asset archive is missing: " << HUSHLON_TEST_ASSET_ARCHIVE;

        openFirstEditorWithArchive();
    }
};

class EditorWithAssets : public EditorTest
{
protected:
    TestAssetRoot assets { true };
};

class EditorWithoutAssets : public EditorTest
{
protected:
    TestAssetRoot assets { false };
};
} // namespace

// --- construction and layout ---------------------------------------------------------------------

TEST_F (EditorWithAssets, ChildrenSitWhereTheLayoutPutsThem)
{
    ASSERT_TRUE (assets.hasArchive());
    EditorUnderTest t;
    ASSERT_NE (t.editor, nullptr);
    auto p = t.probe();

    EXPECT_EQ (t.editor->getWidth(), 1024);
    EXPECT_EQ (t.editor->getHeight(), 335);
    EXPECT_TRUE (t.editor->isTimerRunning());
    EXPECT_EQ (t.editor->getTimerInterval(), 16);

    struct Row
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };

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

    // Children are stacked in the order of the table above, each visible.
    ASSERT_EQ (t.editor->getNumChildComponents(), static_cast<int> (std::size (rows)));
    for (int i = 0; i < static_cast<int> (std::size (rows)); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (i);
        EXPECT_EQ (t.editor->getChildComponent (i), row.child);
        EXPECT_EQ (row.child->getBounds(), row.bounds);
        EXPECT_TRUE (row.child->isVisible());
    }

    EXPECT_EQ (p.atkRelThres().parameterIndices, (std::array<int32_t, 3> { { 1, 2, 0 } }));
    EXPECT_EQ (p.atkRelThres().textStyle.textOffset, juce::Point<float> (0.0f, 4.0f));
    EXPECT_EQ (p.atkRelThres().text, "ATTACK - THRESHOLD - RELEASE");
    EXPECT_EQ (p.lookaheadSwitch().getParameterIndex(), 6);
    EXPECT_EQ (p.lookaheadSwitch().textStyle.placement, TextPlacement::left);
    EXPECT_EQ (p.learnButton().getParameterIndex(), 8);
    EXPECT_EQ (p.learnButton().textStyle.textOffset, juce::Point<float> (0.0f, -14.0f));
    EXPECT_TRUE (p.learnButton().showLabel);
    EXPECT_EQ (p.logoView().text, "v1.2.2");
    EXPECT_EQ (p.logoView().textStyle.placement, TextPlacement::belowLeft);

    const std::pair<HushlonKnob*, int32_t> knobs[] { { &p.smoothKnob(), 3 }, { &p.scHpfKnob(), 5 },
                                                     { &p.trebleKnob(), 4 }, { &p.gainKnob(), 9 },
                                                     { &p.mixKnob(), 7 } };
    for (const auto& [knob, index] : knobs)
    {
        EXPECT_EQ (knob->getParameterIndex(), index);
        EXPECT_EQ (knob->getRotationRange(), 2.4033184f);
        EXPECT_TRUE (knob->frontImage.isValid());
        EXPECT_TRUE (knob->backImages[0].isValid());
        EXPECT_EQ (knob->backOffsets[1], juce::Point<float> (0.0f, -4.0f));
    }
    EXPECT_TRUE (p.scHpfKnob().extraLabelImage.isValid());

    // The tab bar is built with its images but never shown.
    EXPECT_EQ (p.tabBar().getParentComponent(), nullptr);
    for (const auto& image : p.tabBar().tabImages)
        EXPECT_TRUE (image.isValid());
}

TEST_F (EditorWithAssets, OtherSizesCentreTheContent)
{
    EditorUnderTest t;
    auto p = t.probe();

    // The origin is (size - content) / 2 truncated toward zero.
    const std::tuple<int, int, int, int> cases[] { { 1026, 337, 1, 1 }, { 1025, 336, 0, 0 }, { 1023, 334, 0, 0 },
                                                   { 1022, 333, -1, -1 }, { 1124, 435, 50, 50 } };

    for (const auto& [w, h, x0, y0] : cases)
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        t.editor->setSize (w, h);
        EXPECT_EQ (p.envelopePlate().getBounds(), juce::Rectangle<int> (x0 + 16, y0 + 88, 360, 232));
        EXPECT_EQ (p.atkRelThres().getPosition(), juce::Point<int> (x0 + 33, y0 + 128));
        EXPECT_EQ (p.infoView().getBounds(), p.headerPlate().getBounds());
        EXPECT_EQ (p.saveButton().getBounds(), p.loadButton().getBounds().translated (48, 0));
        EXPECT_EQ (p.background().getImage().getBounds(), juce::Rectangle<int> (2 * w, 2 * h));
    }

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
    ASSERT_EQ (composed.getBounds(), juce::Rectangle<int> (2048, 670));

    // The divider under SMOOTH: its corner at (684, 260) window pixels, drawn at half size.
    const auto divider = p.dividerImage();
    ASSERT_TRUE (divider.isValid());
    const juce::Rectangle<int> dividerArea (2 * 684, 2 * 260, divider.getWidth(), divider.getHeight());

    // The load/save backdrop spans both buttons: (912, 16, 96, 32).
    ASSERT_TRUE (p.loadSaveBackdrop().isValid());
    const juce::Rectangle<int> backdropArea (2 * 912, 2 * 16, 2 * 96, 2 * 32);

    // Compose again without the extras, a plate and a label: exactly their areas change.
    p.dividerImage() = {};
    p.loadSaveBackdrop() = {};
    p.smoothKnob().text = {};
    p.learnPlate().setVisible (false);
    background.rebuild (*t.editor, 1024.0f, 335.0f);
    const auto stripped = background.getImage().createCopy();

    EXPECT_GT (countDifferences (composed, stripped, dividerArea), dividerArea.getWidth());
    EXPECT_GT (countDifferences (composed, stripped, backdropArea), backdropArea.getWidth());

    const juce::Rectangle<int> learnPlateArea (2 * 392, 2 * 88, 2 * 216, 2 * 232);
    EXPECT_GT (countDifferences (composed, stripped, learnPlateArea.reduced (40)), 1000);

    // SMOOTH is written below its knob (652, 172, 64, 64) in the label colour.
    const juce::Rectangle<int> smoothLabelArea (2 * 640, 2 * 240, 2 * 88, 2 * 24);
    EXPECT_GT (countDifferences (composed, stripped, smoothLabelArea), 200);
    int labelPixels = 0;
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
    auto processor = std::make_unique<HushlonAudioProcessor>();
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

    HostRecorder host (*t.processor);
    t.editor->timerCallback();

    EXPECT_EQ (p.lookaheadSwitch().getValue(), 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.atkRelThres().getParameterValue (i), t.parameter (i).getValue());
    EXPECT_FLOAT_EQ (p.atkRelThres().getParameterValue (0), 0.1f);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, LearnButtonOpensInTheProcessorsPhase)
{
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
        host.detach();
    }
}

TEST_F (EditorWithAssets, InputActivityStartsFromTheHostsPlayingFlag)
{
    for (const bool playing : { false, true })
    {
        auto processor = std::make_unique<HushlonAudioProcessor>();
        processor->hostIsPlaying.store (playing);
        EditorUnderTest t (std::move (processor));
        EXPECT_EQ (t.probe().inputActive(), playing);
    }
}

TEST_F (EditorWithAssets, ASecondWindowSharesTheFirstWindowsKnobImages)
{
    EditorUnderTest first;
    const auto front = first.probe().smoothKnob().frontImage;

    TestAssetRoot noArchive (false);
    EditorUnderTest second;
    EXPECT_EQ (second.probe().smoothKnob().frontImage, front);
    EXPECT_EQ (second.probe().mixKnob().backImages[1], first.probe().mixKnob().backImages[1]);
    EXPECT_FALSE (second.probe().dividerImage().isValid());
}

TEST_F (EditorWithoutAssets, OpensInFullWithoutTheArchive)
{
    EditorUnderTest t;
    auto p = t.probe();

    EXPECT_EQ (t.editor->getBounds(), juce::Rectangle<int> (1024, 335));
    EXPECT_EQ (t.editor->getNumChildComponents(), 17);
    EXPECT_EQ (p.atkRelThres().getBounds(), juce::Rectangle<int> (33, 128, 326, 167));
    EXPECT_FALSE (p.background().backgroundImage.isValid());
    EXPECT_FALSE (p.dividerImage().isValid());
    EXPECT_FALSE (p.learnButton().learnImage.isValid());
    EXPECT_EQ (p.learnButton().getNumFrames(), 0);
    EXPECT_FALSE (p.lookaheadSwitch().onImage.isValid());
    EXPECT_FALSE (p.scHpfKnob().extraLabelImage.isValid());
    EXPECT_EQ (p.infoView().titleFont.getTypefaceName(), juce::Font().getTypefaceName());

    // The background is the plain fill with the plates and labels; it still paints.
    const auto& composed = p.background().getImage();
    ASSERT_TRUE (composed.isValid());
    EXPECT_EQ (composed.getPixelAt (4, 4), juce::Colour (p.background().colour));

    const auto snapshot = t.editor->createComponentSnapshot (t.editor->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (2, 2), juce::Colour (p.background().colour));
    t.editor->timerCallback();
}

// --- host values, gestures and information ---------------------------------------------------------

TEST_F (EditorWithAssets, HostAutomationReachesEveryWidgetInOneTickWithNothingSentBack)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.editor->timerCallback();

    HostRecorder host (*t.processor);

    // The host writes the values directly, as its automation does.
    const float values[] { 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.0f, 0.75f, 0.0f, 0.85f };
    for (int i = 0; i < 10; ++i)
        t.parameter (i).setValue (values[i]);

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
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, UserChangesReachTheHostInsideGestures)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    {
        SyntheticMouse mouse (p.mixKnob());
        mouse.press (24.0f, 24.0f);
        mouse.drag (24.0f, 20.0f);
        mouse.release (24.0f, 20.0f);
    }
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
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 6, 0.0f }, { Kind::change, 6, 0.0f },
                                                   { Kind::end, 6, 0.0f } }));

    // The Learn button holds its gesture from press to release.
    host.events.clear();
    {
        SyntheticMouse mouse (p.learnButton());
        mouse.press (100.0f, 100.0f);
        EXPECT_EQ (t.parameter (8).getValue(), 1.0f);
        mouse.release (100.0f, 100.0f);
    }
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 8, 0.0f }, { Kind::change, 8, 1.0f },
                                                   { Kind::change, 8, 0.0f }, { Kind::end, 8, 0.0f } }));

    // The envelope control's threshold handle drives Threshold.
    host.events.clear();
    {
        auto& control = p.atkRelThres();
        const auto handle = control.getHandleCentre (OWAtkRelThres::thresholdHandle);
        SyntheticMouse mouse (control);
        mouse.press (handle.x, handle.y);
        mouse.drag (handle.x, handle.y - 10.0f);
        mouse.release (handle.x, handle.y - 10.0f);
    }
    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), (Event { Kind::begin, 0, 0.0f }));
    EXPECT_EQ (host.events.back(), (Event { Kind::end, 0, 0.0f }));
    EXPECT_EQ (host.events[1].index, 0);
    EXPECT_NE (t.parameter (0).getValue(), 0.5f);
}

TEST_F (EditorWithAssets, DoubleClicksReachTheHostAsGesturesThatDoNotOverlap)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.parameter (3).setValue (0.7f);
    t.editor->timerCallback();
    HostRecorder host (*t.processor);

    // As this framework delivers it (the double-click after the second release): three gestures
    // one after the other.
    SyntheticMouse (p.smoothKnob()).doubleClick (30.0f, 30.0f);
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::change, 3, 0.0f },
                                                   { Kind::end, 3, 0.0f } }));
    EXPECT_EQ (t.parameter (3).getValue(), 0.0f);

    // With the double-click before the second release the knob sends begin, end, begin, begin,
    // change, end, end; the host sees the inner pair folded into the outer one.
    t.parameter (3).setValue (0.7f);
    t.editor->timerCallback();
    host.events.clear();
    {
        SyntheticMouse mouse (p.smoothKnob());
        mouse.press (30.0f, 30.0f);
        mouse.release (30.0f, 30.0f);
        mouse.press (30.0f, 30.0f, {}, 2);
        p.smoothKnob().mouseDoubleClick (mouse.event (30.0f, 30.0f, {}, 2));
        mouse.release (30.0f, 30.0f, {}, 2);
    }
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f },
                                                   { Kind::begin, 3, 0.0f }, { Kind::change, 3, 0.0f },
                                                   { Kind::end, 3, 0.0f } }));
    EXPECT_EQ (t.parameter (3).getValue(), 0.0f);

    // Unbalanced ends and unbound indices never reach the host.
    host.events.clear();
    t.editor->endGesture (nullptr, 3);
    t.editor->beginGesture (nullptr, -1);
    t.editor->endGesture (nullptr, -1);
    t.editor->beginGesture (nullptr, 10);
    EXPECT_TRUE (host.events.empty());

    t.editor->beginGesture (nullptr, 3);
    t.editor->endGesture (nullptr, 3);
    EXPECT_EQ (host.events, (std::vector<Event> { { Kind::begin, 3, 0.0f }, { Kind::end, 3, 0.0f } }));
}

TEST_F (EditorWithAssets, DelegateQueriesAnswerFromTheTableAndTheParameters)
{
    EditorUnderTest t;
    auto& editor = *t.editor;

    const float defaults[] { 0.5f, 0.01237655f, 0.1239049f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f, 0.0f, 0.5f };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ (editor.getDefaultValue (i), defaults[i]) << i;
        EXPECT_EQ (editor.getParameterName (i), parameterTable[static_cast<size_t> (i)].name);
    }

    t.parameter (9).setValue (0.125f);
    EXPECT_EQ (editor.getValue (9), 0.125f);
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
    t.processor->lastProcessTimeMs.store (juce::Time::currentTimeMillis());
    t.editor->timerCallback();

    t.parameter (3).setValue (0.375f);
    t.editor->timerCallback();
    SyntheticMouse (p.smoothKnob()).enter (30.0f, 30.0f);
    EXPECT_EQ (info.getShownIndex(), 3);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Smooth:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "38%");
    EXPECT_EQ (InfoViewTexts::getWidestValueText (info), "100%");
    EXPECT_EQ (InfoViewTexts::getBarValue (info), 0.375f);

    // A change rewrites the panel with the value just set.
    t.editor->parameterChanged (&p.gainKnob(), 9, 0.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Gain:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "-12.0dB");

    t.editor->hideInfo (&p.gainKnob(), 9);
    EXPECT_EQ (info.getShownIndex(), -1);

    // The Learn button: its phase, and whether audio arrives.
    SyntheticMouse (p.learnButton()).enter (100.0f, 100.0f);
    EXPECT_EQ (info.getShownIndex(), 8);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Idle:");
    EXPECT_EQ (InfoViewTexts::getValueText (info), "Hold to create noise profile");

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
    t.processor->learnState.store (learnProcessing);
    mouse.release (100.0f, 100.0f);
    EXPECT_EQ (InfoViewTexts::getTitle (info), "Processing:");
}

TEST_F (EditorWithAssets, LearningThroughTheWindow)
{
    EditorUnderTest t;
    auto p = t.probe();
    t.processor->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const auto processNoise = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.1f * (random.nextFloat() - 0.5f));
        t.processor->processBlock (buffer, midi);
    };

    SyntheticMouse mouse (p.learnButton());
    mouse.press (100.0f, 100.0f);
    for (int block = 0; block < 20; ++block)
    {
        processNoise();
        t.editor->timerCallback();
    }
    EXPECT_EQ (t.processor->learnState.load(), learnLearning);
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Learning);

    mouse.release (100.0f, 100.0f);
    processNoise();
    processNoise();
    t.editor->timerCallback();
    EXPECT_EQ (t.processor->learnState.load(), learnProcessing);
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Processing);
}

TEST_F (EditorWithAssets, TheTimerSendsTheLearnButtonBackToIdleWhenTheProfileIsGone)
{
    auto processor = std::make_unique<HushlonAudioProcessor>();
    processor->learnState.store (learnProcessing);
    EditorUnderTest t (std::move (processor));
    auto p = t.probe();
    HostRecorder host (*t.processor);

    t.editor->timerCallback();
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Processing);

    t.processor->learnState.store (learnNoProfile);
    t.editor->timerCallback();
    EXPECT_EQ (p.learnButton().getPhase(), LearnPhase::Idle);
    EXPECT_EQ (p.infoView().getShownIndex(), -1);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorWithAssets, AfterTheProcessorIsDestroyedTheTimerDoesNothing)
{
    EditorUnderTest t;
    auto* editor = t.editor.get();
    ASSERT_TRUE (editor->isTimerRunning());

    t.closeProcessorFirst();

    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_TRUE (editor->processorGone.load());

    // The processor's memory is gone: a tick that read it would be caught by the sanitizers.
    editor->timerCallback();
    editor->timerCallback();
    t.closeEditor();
}

// --- presets -----------------------------------------------------------------------------------

TEST_F (EditorWithAssets, SavedPresetIsTheProcessorsBlobBehindTheHeader)
{
    EditorUnderTest t;
    const TempFolder temp;
    const auto& folder = temp.folder;
    const auto file = folder.getChildFile ("a.hlnpreset");
    file.replaceWithText ("an older and much longer preset that the new one replaces whole");

    ASSERT_TRUE (t.editor->savePresetFile (file));
    EXPECT_TRUE (t.alerts.empty());

    juce::MemoryBlock blob;
    t.processor->getStateInformation (blob);
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    EXPECT_EQ (data, PresetFile::makeFileData (blob));
    EXPECT_EQ (data.getSize(), 182u);

    // A save that cannot be written tells the user and leaves the old file.
    EXPECT_FALSE (t.editor->savePresetFile (folder.getChildFile ("missing/b.hlnpreset")));
    EXPECT_FALSE (t.editor->savePresetFile (folder));
    ASSERT_EQ (t.alerts.size(), 2u);
    EXPECT_EQ (t.alerts[0].title, "Saving failed");
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (EditorWithAssets, InvalidPresetsAreRefusedWithAnAlertAndChangeNothing)
{
    EditorUnderTest t;
    const TempFolder temp;
    const auto& folder = temp.folder;

    juce::MemoryBlock good (166, true);
    auto badSize = PresetFile::makeFileData (good);
    badSize[12] = static_cast<char> (183);
    juce::MemoryBlock nan (166, true);
    const uint32_t nanBits = 0x7fc00000;
    std::memcpy (static_cast<char*> (nan.getData()) + 1, &nanBits, 4);

    const std::pair<const char*, juce::MemoryBlock> files[] {
        { "empty", {} },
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
        file.replaceWithData (data.getData(), data.getSize());
        t.alerts.clear();

        EXPECT_FALSE (t.editor->loadPresetFile (file));
        ASSERT_EQ (t.alerts.size(), 1u);
        EXPECT_EQ (t.alerts[0].title, "Loading failed");
        EXPECT_EQ (t.alerts[0].message, "The preset is invalid.");
    }

    EXPECT_FALSE (t.editor->loadPresetFile (folder.getChildFile ("missing.hlnpreset")));
    EXPECT_FALSE (t.editor->loadPresetFile (folder));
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

    const juce::TemporaryFile file ("hlnpreset");
    ASSERT_TRUE (source.editor->savePresetFile (file.getFile()));

    // ... loaded into another: every parameter reaches the host, and the widgets follow.
    EditorUnderTest t;
    HostRecorder host (*t.processor);
    ASSERT_TRUE (t.editor->loadPresetFile (file.getFile()));
    EXPECT_TRUE (t.alerts.empty());

    std::vector<int> reported;
    for (const auto& event : host.events)
        if (event.kind == Kind::change)
            reported.push_back (event.index);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NE (std::find (reported.begin(), reported.end(), i), reported.end()) << i;
        EXPECT_EQ (t.parameter (i).getValue(), source.parameter (i).getValue()) << i;
    }

    t.editor->timerCallback();
    EXPECT_EQ (t.probe().gainKnob().getValue(), source.parameter (9).getValue());
    EXPECT_FLOAT_EQ (t.probe().gainKnob().getValue(), 0.9f);
}

TEST_F (EditorWithAssets, LoadedProfilesMoveTheLearnButtonOnlyTowardsIdle)
{
    juce::MemoryBlock blob;
    HushlonAudioProcessor().getStateInformation (blob);
    ASSERT_EQ (blob.getSize(), 166u);

    const TempFolder temp;
    const auto withoutProfile = temp.folder.getChildFile ("without.hlnpreset");
    const auto withProfile = temp.folder.getChildFile ("with.hlnpreset");
    ASSERT_TRUE (PresetFile::write (withoutProfile, blob));
    static_cast<char*> (blob.getData())[0] = 1;
    ASSERT_TRUE (PresetFile::write (withProfile, blob));

    {
        auto processor = std::make_unique<HushlonAudioProcessor>();
        processor->learnState.store (learnProcessing);
        EditorUnderTest t (std::move (processor));
        ASSERT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Processing);

        ASSERT_TRUE (t.editor->loadPresetFile (withoutProfile));
        t.editor->timerCallback();
        EXPECT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Idle);
    }

    EditorUnderTest t;
    ASSERT_TRUE (t.editor->loadPresetFile (withProfile));
    t.editor->timerCallback();
    EXPECT_TRUE (hasLearnedProfile (t.processor->learnState.load()));
    EXPECT_EQ (t.probe().learnButton().getPhase(), LearnPhase::Idle);
}

// --- a picture for people ------------------------------------------------------------------------

TEST_F (EditorWithAssets, WritesTheEditorSnapshot)
{
    EditorUnderTest t;
    t.editor->timerCallback();
    const auto snapshot = t.editor->createComponentSnapshot (t.editor->getLocalBounds());
    const auto file = WidgetSheet::outputDirectory().getChildFile ("editor-snapshot.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, stream));
}
