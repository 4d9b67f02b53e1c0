#pragma once

#include "editor/InfoTexts.h"
#include "editor/InfoView.h"
#include "editor/widgets/HLNImageView.h"
#include "editor/widgets/HushlonKnob.h"
#include "editor/widgets/HushlonKnobSCHPF.h"
#include "editor/widgets/HushlonPlate.h"
#include "editor/widgets/LearnPhase.h"
#include "editor/widgets/LogoView.h"
#include "editor/widgets/OWAtkRelThres.h"
#include "editor/widgets/OWBackground.h"
#include "editor/widgets/OWLearnButton.h"
#include "editor/widgets/OWParameterDelegate.h"
#include "editor/widgets/ParamSwitchButton.h"
#include "editor/widgets/iOSTabBar.h"
#include "processor/HushlonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class AssetArchive;

// The plug-in's window: a fixed 1024 x 335 face built from the asset archive's bitmaps and fonts.
// It is the only party that talks to the host parameters: its widgets report through the
// parameter delegate, and host changes come back by polling in the 16 ms timer, which also drives
// the Learn button's animation and watches whether audio arrives.
class HushlonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public OWParameterDelegate,
                                    public juce::Timer,
                                    public OWBackground::Delegate
{
public:
    explicit HushlonAudioProcessorEditor (HushlonAudioProcessor& owner);
    ~HushlonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void paintBackgroundExtras (juce::Graphics& g, float width, float height) override;

    void parameterChanged (OWParameterComponent* source, int32_t parameterIndex, float value) override;
    void beginGesture (OWParameterComponent* source, int32_t parameterIndex) override;
    void endGesture (OWParameterComponent* source, int32_t parameterIndex) override;
    void showInfo (OWParameterComponent* source, int32_t parameterIndex) override;
    void hideInfo (OWParameterComponent* source, int32_t parameterIndex) override;
    float getDefaultValue (int32_t parameterIndex) override;
    float getValue (int32_t parameterIndex) override;
    juce::String getParameterName (int32_t parameterIndex) override;

    void showLearnStateInfo (LearnPhase learnPhase);
    void showParameterInfo (int32_t parameterIndex, float normalisedValue);

    // The preset buttons' actions: a file dialog, then the file operation below. Nothing happens
    // once the processor is gone, nor when the window or the processor went while the dialog was open.
    void savePreset();
    void loadPreset();

    // Writes the processor's state to file / restores it from file, showing the failure alert
    // when that does not work. True on success; false without an alert once the processor is gone.
    bool savePresetFile (const juce::File& file);
    bool loadPresetFile (const juce::File& file);

    // Asks the user for a preset file: title, file patterns and juce::FileBrowserComponent flags
    // in, the chosen file out, or juce::File() when cancelled. The operating system's modal
    // dialog unless replaced. The host keeps running while it is open and may delete this window
    // or the processor before it returns.
    std::function<juce::File (const juce::String&, const juce::String&, int)> chooseFile;

    // Shows a failure to the user (title, message); a modal native alert unless replaced.
    std::function<void (const juce::String&, const juce::String&)> showAlert;

    // Set by the processor's destructor (after stopping this timer) when the processor goes
    // before its editor; from then on the timer does nothing.
    std::atomic<bool> processorGone { false };

private:
    friend struct HushlonEditorProbe; // tests look at the members directly

    void showInfoTexts (const InfoTexts& texts);
    juce::File askForPresetFile (const juce::String& title, int dialogFlags);
    void setupKnob (HushlonKnob& knob, int32_t parameterIndex, const juce::String& label, AssetArchive& archive);
    juce::AudioProcessorParameter* findParameter (int32_t parameterIndex) const;

    HushlonAudioProcessor& audioProcessor;

    OWAtkRelThres atkRelThres;
    HushlonKnob smoothKnob;
    HushlonKnob trebleKnob;
    HushlonKnobSCHPF scHpfKnob;
    HushlonKnob gainKnob;
    HushlonKnob mixKnob;
    ParamSwitchButton lookaheadSwitch;
    OWLearnButton learnButton;
    InfoView infoView;
    HushlonPlate envelopePlate;
    HushlonPlate learnPlate;
    HushlonPlate knobPlate;
    HushlonPlate headerPlate;
    LogoView logoView;
    HLNImageView makerLogoView;
    juce::ImageButton loadButton { juce::String() };
    juce::ImageButton saveButton { juce::String() };
    juce::Image loadSaveBackdrop;
    juce::Image dividerImage;
    OWBackground background;
    bool inputActive = false;
    iOSTabBar tabBar;

    // Whether the host holds an open gesture of this editor's on each parameter.
    std::array<bool, numParameters> gestureOpen {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonAudioProcessorEditor)
};
