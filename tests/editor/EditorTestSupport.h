#pragma once

#include "editor/HushlonAudioProcessorEditor.h"
#include "processor/HushlonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Reaches the editor's members for tests (the editor names it its friend).
struct HushlonEditorProbe
{
    HushlonAudioProcessorEditor& editor;

    OWAtkRelThres& atkRelThres() { return editor.atkRelThres; }
    HushlonKnob& smoothKnob() { return editor.smoothKnob; }
    HushlonKnob& trebleKnob() { return editor.trebleKnob; }
    HushlonKnobSCHPF& scHpfKnob() { return editor.scHpfKnob; }
    HushlonKnob& gainKnob() { return editor.gainKnob; }
    HushlonKnob& mixKnob() { return editor.mixKnob; }
    ParamSwitchButton& lookaheadSwitch() { return editor.lookaheadSwitch; }
    OWLearnButton& learnButton() { return editor.learnButton; }
    InfoView& infoView() { return editor.infoView; }
    HushlonPlate& envelopePlate() { return editor.envelopePlate; }
    HushlonPlate& learnPlate() { return editor.learnPlate; }
    HushlonPlate& knobPlate() { return editor.knobPlate; }
    HushlonPlate& headerPlate() { return editor.headerPlate; }
    LogoView& logoView() { return editor.logoView; }
    HLNImageView& makerLogoView() { return editor.makerLogoView; }
    juce::ImageButton& loadButton() { return editor.loadButton; }
    juce::ImageButton& saveButton() { return editor.saveButton; }
    juce::Image& dividerImage() { return editor.dividerImage; }
    juce::Image& loadSaveBackdrop() { return editor.loadSaveBackdrop; }
    OWBackground& background() { return editor.background; }
    bool inputActive() const { return editor.inputActive; }
    iOSTabBar& tabBar() { return editor.tabBar; }
};

// The texts an InfoView holds, read through a derived class's access to them.
struct InfoViewTexts : InfoView
{
    static juce::String getTitle (InfoView& view) { return view.*(&InfoViewTexts::title); }
    static juce::String getValueText (InfoView& view) { return view.*(&InfoViewTexts::valueText); }
    static juce::String getDescription (InfoView& view) { return view.*(&InfoViewTexts::description); }
    static juce::String getWidestValueText (InfoView& view) { return view.*(&InfoViewTexts::widestValueText); }
    static float getBarValue (InfoView& view) { return view.*(&InfoViewTexts::barValue); }
};

// A private root for locateAssetArchive, holding a copy of the build's archive (or nothing), in
// force while the object lives.
class TestAssetRoot
{
public:
    explicit TestAssetRoot (bool withArchive)
    {
        root = juce::File::createTempFile ("hushlon-assets");
        root.createDirectory();

        if (withArchive)
        {
            const auto folder = root.getChildFile ("Application Support/Ormwick/Hushlon/appdata");
            folder.createDirectory();
            copied = buildArchive().copyFileTo (folder.getChildFile ("Assets.vqa"));
        }

        if (const char* previous = std::getenv (variable))
            previousRoot = previous;

        setenv (variable, root.getFullPathName().toRawUTF8(), 1);
    }

    // Roots nest: the one in force before comes back.
    ~TestAssetRoot()
    {
        if (previousRoot.isNotEmpty())
            setenv (variable, previousRoot.toRawUTF8(), 1);
        else
            unsetenv (variable);

        root.deleteRecursively();
    }

    // The archive that the build writes.
    static juce::File buildArchive() { return juce::File (HUSHLON_TEST_ASSET_ARCHIVE); }

    bool hasArchive() const noexcept { return copied; }

private:
    static constexpr const char* variable = "HUSHLON_ASSET_ROOT";

    juce::File root;
    juce::String previousRoot;
    bool copied = false;

    JUCE_DECLARE_NON_COPYABLE (TestAssetRoot)
};

// The knob images and the label font are shared by every editor of the process and come from
// the first one's archive. Opening that first editor on the build's archive makes every test see
// the same shared assets, whatever order the tests run in.
inline void openFirstEditorWithArchive()
{
    static const bool opened = []
    {
        TestAssetRoot assets (true);
        HushlonAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        processor.editorBeingDeleted (editor.get());
        return true;
    }();
    juce::ignoreUnused (opened);
}

// A processor with its editor, opened the way a host's wrapper opens it and closed in the order
// a host closes it (unless the test closes the processor first).
struct EditorUnderTest
{
    explicit EditorUnderTest (std::unique_ptr<HushlonAudioProcessor> p = std::make_unique<HushlonAudioProcessor>())
        : processor (std::move (p))
    {
        editor.reset (dynamic_cast<HushlonAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        // clang-format off
        if (editor != nullptr)
            editor->showAlert = [this] (const juce::String& title, const juce::String& message)
            {
                alerts.push_back ({ title, message });
            };
        // clang-format on
    }

    ~EditorUnderTest() { closeEditor(); }

    void closeEditor()
    {
        if (editor != nullptr && processor != nullptr)
            processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    void closeProcessorFirst() { processor.reset(); }

    HushlonEditorProbe probe() { return { *editor }; }

    juce::AudioProcessorParameter& parameter (int index) { return *processor->getParameters()[index]; }

    struct Alert
    {
        juce::String title, message;
    };

    std::unique_ptr<HushlonAudioProcessor> processor;
    std::unique_ptr<HushlonAudioProcessorEditor> editor;
    std::vector<Alert> alerts;
};

// Records what the processor tells its host: value changes and gesture brackets, in order.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        change,
        begin,
        end
    };

    struct Event
    {
        Kind kind;
        int index;
        float value;

        bool operator== (const Event& other) const { return kind == other.kind && index == other.index && value == other.value; }
    };

    explicit HostRecorder (juce::AudioProcessor& p) : processor (&p) { processor->addListener (this); }
    ~HostRecorder() override { detach(); }

    // Stops listening; needed before the processor goes when it outlives the recorder's scope.
    void detach()
    {
        if (processor != nullptr)
            processor->removeListener (this);
        processor = nullptr;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ Kind::change, index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ Kind::begin, index, 0.0f });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ Kind::end, index, 0.0f });
    }

    std::vector<Event> events;

private:
    juce::AudioProcessor* processor;
};
