/*
 * The plug-in window: a fixed 1024 by 335 layout of plates, knobs, a switch, the Learn button and
 * an info strip, built from an asset archive's images and fonts and centred in whatever size the
 * host gives. Widgets report to the editor as their delegate. Every path from them to the host
 * parameters runs through findParameter, which returns nothing once processorGone is set, and
 * gestures are tracked per parameter in gestureOpen. A 16 ms timer pulls values back into the
 * widgets and follows the processor's learn state and input activity. Presets go through
 * chooseFile and showAlert, which are copied to locals because the dialogs keep the message loop
 * running.
 */
#include "editor/HushlonAudioProcessorEditor.h"

#include "editor/InfoTexts.h"
#include "editor/PresetFile.h"
#include "editor/assets/AssetArchive.h"
#include "processor/LearnState.h"

namespace
{
// The layout's design size. resized() places everything at fixed offsets from a point that centres
// this rectangle.
constexpr int editorWidth = 1024;
constexpr int editorHeight = 335;
// About 62 timer ticks per second for syncing the widgets and the learn state.
constexpr int timerIntervalMs = 16;

// Audio counts as arriving while the last processed block is younger than this.
constexpr juce::int64 inputTimeoutMs = 501;

// Radians either side of the knobs' centre position.
constexpr float knobRotationRange = 2.4033184f;

// The button keeps its own bounds and scales the images into them with their proportions kept. It
// never takes keyboard focus, so a click leaves focus where it was.
void setButtonImages (juce::ImageButton& button, AssetArchive& archive, const char* normalName, const char* hoverName,
                      const char* downName)
{
    const auto normal = archive.loadImage (normalName);
    const auto hover = archive.loadImage (hoverName);
    const auto down = archive.loadImage (downName);

    button.setWantsKeyboardFocus (false);
    // clang-format off
    button.setImages (false, true, true,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      hover, 1.0f, juce::Colours::transparentBlack,
                      down, 1.0f, juce::Colours::transparentBlack,
                      0.0f);
    // clang-format on
}

// The default showAlert: a native information box with no callback. The save and load paths call
// it only after their file work is done.
void showNativeAlert (const juce::String& title, const juce::String& message)
{
    juce::NativeMessageBox::showMessageBox (juce::MessageBoxIconType::InfoIcon, title, message, nullptr);
}

// The default chooseFile: it blocks in the native dialog and returns an empty File when the dialog
// is cancelled, which savePreset and loadPreset take as nothing chosen.
juce::File showNativeFileDialog (const juce::String& title, const juce::String& patterns, int flags)
{
    juce::FileChooser chooser (title, juce::File(), patterns, true, false, nullptr);

    if (! chooser.showDialog (flags, nullptr))
        return {};

    return chooser.getResult();
}

// Save asks before overwriting an existing file; both modes let only files be picked, not
// directories.
constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting;
constexpr int loadDialogFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
} // namespace

// chooseFile and showAlert start as the native dialogs and are plain function members, so they can
// be replaced. The methods that use them copy them before calling.
HushlonAudioProcessorEditor::HushlonAudioProcessorEditor (HushlonAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      chooseFile (showNativeFileDialog),
      showAlert (showNativeAlert),
      audioProcessor (owner)
{
    // Cleared before anything can ask for a parameter, since every guarded path reads this flag.
    processorGone.store (false);

    // The archive is local to the constructor; the images and fonts taken from it are kept in
    // members.
    AssetArchive archive (locateAssetArchive());

    background.backgroundImage = archive.loadImage ("bg_l@2x.png");
    background.delegate = this;

    dividerImage = archive.loadImage ("divider_A@2x.png");
    loadSaveBackdrop = archive.loadImage ("btn_load-save_default@2x.png");

    addAndMakeVisible (envelopePlate);
    addAndMakeVisible (learnPlate);
    addAndMakeVisible (knobPlate);
    addAndMakeVisible (headerPlate);

    // The envelope control's and the Learn button's labels use their own copy of the label face.
    const auto boldLabelFont = archive.loadFont ("fonts/Moon-Bold.otf").withHeight (22.0f);

    // A copy of the shared label style; each widget changes only its offset and, here, its font.
    auto envelopeStyle = getLabelFont (archive);
    envelopeStyle.textOffset = { 0.0f, 4.0f };
    envelopeStyle.font = boldLabelFont;

    atkRelThres.setup ({}, "ATTACK - THRESHOLD - RELEASE", envelopeStyle);
    // The envelope control drives three parameters, in this order: attack, release, threshold.
    atkRelThres.parameterIndices = { { paramAttack, paramRelease, paramThreshold } };
    atkRelThres.setDelegate (this);
    addAndMakeVisible (atkRelThres);

    // Set before setupKnob, which does not touch it.
    scHpfKnob.extraLabelImage = archive.loadImage ("lbl_hpf@2x.png");

    setupKnob (smoothKnob, paramSmooth, "SMOOTH", archive);
    setupKnob (scHpfKnob, paramHpf, "SC HPF", archive);
    setupKnob (trebleKnob, paramTreble, "TREBLE", archive);
    setupKnob (gainKnob, paramGain, "GAIN", archive);
    setupKnob (mixKnob, paramMix, "MIX", archive);

    // The switch, the Learn button and the envelope control take their values on the first tick.
    const auto switchOn = archive.loadImage ("switch_on@2x.png");
    const auto switchOff = archive.loadImage ("switch_off@2x.png");
    lookaheadSwitch.setParameterIndex (paramLookahead);
    lookaheadSwitch.offImage = switchOff;
    lookaheadSwitch.onImage = switchOn;
    lookaheadSwitch.setDelegate (this);

    auto switchStyle = getLabelFont (archive);
    switchStyle.placement = TextPlacement::left;
    switchStyle.textOffset = { -10.0f, 0.0f };
    lookaheadSwitch.setup ({}, "LOOKAHEAD", switchStyle);
    addAndMakeVisible (lookaheadSwitch);

    learnButton.setParameterIndex (paramLearn);
    learnButton.setDelegate (this);
    learnButton.earA = archive.loadImage ("learn/ear_a@2x.png");
    learnButton.earInvA = archive.loadImage ("learn/ear_inv_a@2x.png");
    learnButton.earB = archive.loadImage ("learn/ear_b@2x.png");
    learnButton.earInvB = archive.loadImage ("learn/ear_inv_b@2x.png");
    learnButton.learnImage = archive.loadImage ("learn/learn.png");
    // The button shows learnImage until it changes the image itself.
    learnButton.FilmstripComponent::setImage (learnButton.learnImage);

    // Uses the same bold font as the envelope label, but is raised 14 px instead of lowered 4.
    auto learnStyle = envelopeStyle;
    learnStyle.textOffset = { 0.0f, -14.0f };
    learnButton.setup ({}, "LEARN", learnStyle);

    // A window opened on a processor that already holds a profile starts in the processing look,
    // without telling the host anything.
    if (hasLearnedProfile (audioProcessor.learnState.load (std::memory_order_relaxed)))
    {
        learnButton.setPhase (LearnPhase::Processing);
        learnButton.repaint();
    }

    addAndMakeVisible (learnButton);

    const auto logoFont = archive.loadFont ("fonts/Overpass-Regular.ttf").withHeight (22.0f);
    logoView.image = archive.loadImage ("hushlon_logo@2x.png");

    auto logoStyle = getLabelFont (archive);
    logoStyle.placement = TextPlacement::belowLeft;
    logoStyle.textColour = 0xffeaeaeb;
    logoStyle.colour2 = 0xffeaeaeb;
    logoStyle.colour3 = 0xffeaeaeb;
    logoStyle.textOffset = { 0.0f, -20.0f };
    logoStyle.font = logoFont;
    // The label is "v" followed by the JUCE plug-in version macro.
    logoView.setup ({}, juce::String ("v") + JucePlugin_VersionString, logoStyle);
    addAndMakeVisible (logoView);

    makerLogoView.image = archive.loadImage ("ormwck-logo-rounded-white copy@2x.png");
    addAndMakeVisible (makerLogoView);

    setButtonImages (loadButton, archive, "btn_load_default.png", "btn_load_hover.png", "btn_load_active.png");
    // The lambdas capture this. The buttons are members, so they are destroyed together with the
    // editor.
    loadButton.onClick = [this] { loadPreset(); };
    addAndMakeVisible (loadButton);

    setButtonImages (saveButton, archive, "btn_save_default.png", "btn_save_hover.png", "btn_save_active.png");
    saveButton.onClick = [this] { savePreset(); };
    addAndMakeVisible (saveButton);

    infoView.titleFont = archive.loadFont ("fonts/Overpass-Light.ttf").withHeight (24.0f);
    infoView.valueFont = archive.loadFont ("fonts/Overpass-Bold.ttf").withHeight (24.0f);
    infoView.descriptionFont = archive.loadFont ("fonts/Overpass-Regular.ttf").withHeight (14.0f);
    addAndMakeVisible (infoView);

    // Seeds the input flag from the host's transport. The first timer tick recomputes it from the
    // processor's last block time.
    inputActive = audioProcessor.hostIsPlaying.load (std::memory_order_relaxed);

    // Called after every child is added, so the resized() it triggers places all of them.
    setSize (editorWidth, editorHeight);

    // Built for a layout with tabs; this window never shows it.
    tabBar.tabImages = { { archive.loadImage ("btn_tab_learn@2x.png"), archive.loadImage ("btn_tab_adsr@2x.png"),
                           archive.loadImage ("btn_tab_settings@2x.png") } };

    // Started last, because timerCallback touches every widget set up above.
    startTimer (timerIntervalMs);
}

// endGesture sends an end only for a parameter whose gesture is still open, so this loop closes
// exactly the open gestures. Once the processor is gone it sends nothing.
HushlonAudioProcessorEditor::~HushlonAudioProcessorEditor()
{
    // A window closed in the middle of a drag leaves that gesture open; the host still gets its end.
    for (int32_t index = 0; index < numParameters; ++index)
        endGesture (nullptr, index);
}

// The function-local statics are initialised once, so later editors use their own archive only for
// the label style.
void HushlonAudioProcessorEditor::setupKnob (HushlonKnob& knob, int32_t parameterIndex, const juce::String& label,
                                             AssetArchive& archive)
{
    // Loaded by the first editor of the process and shared by every later one.
    static const juce::Image knobFrontImage = archive.loadImage ("knob_m_front@2x.png");
    static const std::array<juce::Image, 3> knobBackImages { { archive.loadImage ("knob_m_back_combo@2x.png"),
                                                               archive.loadImage ("knob_s_back_combo@2x.png"),
                                                               archive.loadImage ("knob_xs_back_combo@2x.png") } };

    const auto style = getLabelFont (archive);

    knob.setParameterIndex (parameterIndex);
    knob.setDelegate (this);
    knob.frontImage = knobFrontImage;
    knob.setRotationRange (knobRotationRange);
    knob.setup (knobFrontImage, label, style);
    knob.backImages = knobBackImages;
    // One offset per entry of backImages, in the same order.
    knob.backOffsets = { { { 0.0f, -6.0f }, { 0.0f, -4.0f }, { 0.0f, -2.0f } } };
    // The knob opens on the host's current value, or on 0 when findParameter finds nothing.
    knob.setValue (getValue (parameterIndex));
    addAndMakeVisible (knob);
}

//==============================================================================
void HushlonAudioProcessorEditor::resized()
{
    // Offsets that centre the design rectangle. At 1024 x 335 both are 0; a window 1124 pixels
    // wide gives x0 = 50. A window smaller than the design gives negative offsets.
    const auto x0 = static_cast<int> ((getWidth() - editorWidth) * 0.5);
    const auto y0 = static_cast<int> ((getHeight() - editorHeight) * 0.5);

    // Made visible on every layout pass, not only in the constructor.
    for (auto* child :
         std::initializer_list<juce::Component*> { &envelopePlate, &learnPlate, &knobPlate, &atkRelThres, &lookaheadSwitch,
                                                   &learnButton, &smoothKnob, &scHpfKnob, &trebleKnob, &gainKnob, &mixKnob })
        child->setVisible (true);

    envelopePlate.setBounds (x0 + 16, y0 + 88, 360, 232);
    learnPlate.setBounds (x0 + 392, y0 + 88, 216, 232);
    knobPlate.setBounds (x0 + 624, y0 + 88, 384, 232);
    headerPlate.setBounds (x0 + 212, y0 + 16, 684, 56);

    // Inset inside the envelope plate: at x0 = y0 = 0 it sits at (33, 128).
    atkRelThres.setBounds (envelopePlate.getX() + 17, envelopePlate.getY() + 40, 326, 167);
    // Reset on every pass to the offset the constructor gave.
    atkRelThres.textStyle.textOffset = { 0.0f, 4.0f };

    lookaheadSwitch.setBounds (x0 + 336, y0 + 104, 24, 16);
    smoothKnob.setBounds (x0 + 652, y0 + 172, 64, 64);
    scHpfKnob.setBounds (x0 + 740, y0 + 172, 64, 64);
    trebleKnob.setBounds (x0 + 828, y0 + 172, 64, 64);
    gainKnob.setBounds (x0 + 924, y0 + 136, 48, 48);
    mixKnob.setBounds (x0 + 924, y0 + 216, 48, 48);

    learnButton.showLabel = true;
    learnButton.setBounds (x0 + 400, y0 + 104, 200, 200);

    infoView.setBounds (headerPlate.getBounds());
    logoView.setBounds (x0 + 24, y0 + 24, 156, 44);
    loadButton.setBounds (x0 + 912, y0 + 16, 48, 32);
    // Placed directly beside the load button, at x0 + 960, with the same size.
    saveButton.setBounds (loadButton.getX() + 48, loadButton.getY(), loadButton.getWidth(), loadButton.getHeight());
    makerLogoView.setBounds (x0 + 940, y0 + 64, 40, 8);

    // Rebuilt at the new size; paint only draws the image that this rebuild produces.
    background.rebuild (*this, static_cast<float> (getWidth()), static_cast<float> (getHeight()));
}

void HushlonAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The cached background is stretched over the whole component; while its image is invalid,
    // nothing is drawn.
    const auto& image = background.getImage();

    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// Positions are taken from the widgets' current bounds, so this depends on resized() having placed
// them.
void HushlonAudioProcessorEditor::paintBackgroundExtras (juce::Graphics& g, float, float)
{
    if (dividerImage.isValid())
    {
        // The divider starts at the smooth knob's horizontal centre, 24 px below the knob, and is
        // drawn at half its pixel size. With x0 = y0 = 0 it starts at (684, 260).
        const juce::Rectangle<float> area (static_cast<float> (smoothKnob.getX() + smoothKnob.getWidth() / 2),
                                           static_cast<float> (smoothKnob.getY() + smoothKnob.getHeight() + 24),
                                           static_cast<float> (dividerImage.getWidth()) * 0.5f,
                                           static_cast<float> (dividerImage.getHeight()) * 0.5f);
        g.drawImage (dividerImage, area, juce::RectanglePlacement::stretchToFit);
    }

    if (loadSaveBackdrop.isValid())
    {
        // One backdrop under both buttons: twice the load button's width, 96 px, because save sits
        // right beside it.
        const juce::Rectangle<float> area (static_cast<float> (loadButton.getX()), static_cast<float> (loadButton.getY()),
                                           static_cast<float> (juce::jmax (0, 2 * loadButton.getWidth())),
                                           static_cast<float> (loadButton.getHeight()));
        g.drawImage (loadSaveBackdrop, area, juce::RectanglePlacement::stretchToFit);
    }
}

//==============================================================================
juce::AudioProcessorParameter* HushlonAudioProcessorEditor::findParameter (int32_t parameterIndex) const
{
    // Every way from the widgets to the host parameters comes through here: once the processor
    // has been destroyed there is nothing left to reach.
    if (processorGone.load())
        return nullptr;

    // The bound here is the processor's own list size, which may differ from numParameters; the
    // gesture methods check both.
    const auto& parameters = audioProcessor.getParameters();

    if (parameterIndex < 0 || parameterIndex >= parameters.size())
        return nullptr;

    return parameters[parameterIndex];
}

// The value goes to the host first, so the info strip shows what was set. Learn shows its phase
// text rather than a number.
void HushlonAudioProcessorEditor::parameterChanged (OWParameterComponent*, int32_t parameterIndex, float value)
{
    if (auto* parameter = findParameter (parameterIndex))
        parameter->setValueNotifyingHost (value);

    if (parameterIndex == paramLearn)
        showLearnStateInfo (learnButton.getPhase());
    else
        showParameterInfo (parameterIndex, value);
}

void HushlonAudioProcessorEditor::beginGesture (OWParameterComponent*, int32_t parameterIndex)
{
    auto* parameter = findParameter (parameterIndex);
    // numParameters bounds the index into gestureOpen, which findParameter's check against the
    // processor's list does not cover.
    if (parameter == nullptr || parameterIndex >= numParameters)
        return;

    // A begin while the host still holds a gesture on this parameter is either a double-click's
    // reset inside the click's own gesture or a new gesture after one whose end never came (a
    // release on a disabled control). Either way the open one is closed first: the host sees
    // every gesture complete and none nested, and no later gesture is lost.
    auto& open = gestureOpen[static_cast<size_t> (parameterIndex)];
    if (open)
        parameter->endChangeGesture();

    parameter->beginChangeGesture();
    open = true;
}

void HushlonAudioProcessorEditor::endGesture (OWParameterComponent*, int32_t parameterIndex)
{
    auto* parameter = findParameter (parameterIndex);
    if (parameter == nullptr || parameterIndex >= numParameters)
        return;

    // An end without a begin, or the end of a gesture that a later begin already closed, is
    // dropped rather than handed to the host.
    auto& open = gestureOpen[static_cast<size_t> (parameterIndex)];
    if (! open)
        return;

    parameter->endChangeGesture();
    open = false;
}

void HushlonAudioProcessorEditor::showInfo (OWParameterComponent* source, int32_t parameterIndex)
{
    // Learn's text comes from the button's phase. Any other index needs a source to read its value
    // from; without one, nothing is shown.
    if (parameterIndex == paramLearn)
        showLearnStateInfo (learnButton.getPhase());
    else if (source != nullptr)
        showParameterInfo (parameterIndex, source->getParameterValue (parameterIndex));
}

void HushlonAudioProcessorEditor::hideInfo (OWParameterComponent*, int32_t)
{
    infoView.hide();
}

// Read from parameterTable rather than from the processor, so it still answers after the processor
// is gone. Out-of-range indices give 0.
float HushlonAudioProcessorEditor::getDefaultValue (int32_t parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return 0.0f;

    return parameterTable[static_cast<size_t> (parameterIndex)].normalisedDefault();
}

// Returns 0 when the processor is gone or the index is out of range.
float HushlonAudioProcessorEditor::getValue (int32_t parameterIndex)
{
    if (auto* parameter = findParameter (parameterIndex))
        return parameter->getValue();

    return 0.0f;
}

// Returns an empty string for an out-of-range index or for a table entry without a name.
juce::String HushlonAudioProcessorEditor::getParameterName (int32_t parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return {};

    const auto* name = parameterTable[static_cast<size_t> (parameterIndex)].name;
    return name != nullptr ? juce::String (name) : juce::String();
}

//==============================================================================
void HushlonAudioProcessorEditor::timerCallback()
{
    // Nothing is synced once the processor is gone; the widgets keep their last state.
    if (processorGone.load())
        return;

    atkRelThres.syncFromDelegate (false);

    for (auto* widget : std::initializer_list<OWParameterComponent*> { &lookaheadSwitch, &smoothKnob, &scHpfKnob, &trebleKnob,
                                                                       &gainKnob, &mixKnob, &learnButton })
        widget->syncFromDelegate (false);

    learnButton.update();

    // The processor lost its profile (a restored state without one): the button follows. Not
    // while the button is held: the processor has then not yet seen Learn in an audio block (or
    // gets none at all), and the button must go on showing that it learns.
    if (audioProcessor.learnState.load (std::memory_order_relaxed) == learnNoProfile && learnButton.getPhase() != LearnPhase::Idle
        && ! learnButton.isHeld())
    {
        learnButton.setPhase (LearnPhase::Idle); // repaints the button
    }

    // Example with inputTimeoutMs 501: a block processed at 1000 ms still counts as active at 1500
    // ms, and stops counting at 1501.
    const auto now = juce::Time::currentTimeMillis();
    const auto active = now - audioProcessor.lastProcessTimeMs.load (std::memory_order_relaxed) < inputTimeoutMs;

    // A change redraws only when the info strip shows Learn, the one text here that depends on
    // inputActive.
    if (active != inputActive)
    {
        inputActive = active;

        if (infoView.getShownIndex() == paramLearn)
            showLearnStateInfo (learnButton.getPhase());
    }
}

void HushlonAudioProcessorEditor::showLearnStateInfo (LearnPhase learnPhase)
{
    // The phase is passed as its integer value, together with the current input flag.
    showInfoTexts (makeLearnStateInfoTexts (static_cast<int32_t> (learnPhase), inputActive));
}

void HushlonAudioProcessorEditor::showParameterInfo (int32_t parameterIndex, float normalisedValue)
{
    showInfoTexts (makeParameterInfoTexts (parameterIndex, normalisedValue));
}

void HushlonAudioProcessorEditor::showInfoTexts (const InfoTexts& texts)
{
    infoView.setInfo (texts.title, texts.valueText, texts.description, texts.widestValueText, texts.barValue, texts.index);
}

//==============================================================================
juce::File HushlonAudioProcessorEditor::askForPresetFile (const juce::String& title, int dialogFlags)
{
    // The dialog keeps the message loop running: the host may close this window, or destroy the
    // processor, before it returns. Only the local copies below may be touched until that is known.
    const juce::Component::SafePointer<HushlonAudioProcessorEditor> self (this);
    const auto dialog = chooseFile;

    // With no chooser set, the request is treated as cancelled.
    if (dialog == nullptr)
        return {};

    const auto file = dialog (title, PresetFile::filePattern, dialogFlags);

    // Checked after the dialog returns: a deleted editor nulls the SafePointer, and a gone
    // processor means the file must not be used.
    if (self == nullptr || self->processorGone.load())
        return {};

    return file;
}

void HushlonAudioProcessorEditor::savePreset()
{
    if (processorGone.load())
        return;

    const auto file = askForPresetFile ("Save Preset", saveDialogFlags);

    // An empty File means the dialog was cancelled or the request was abandoned.
    if (file != juce::File())
        savePresetFile (file);
}

void HushlonAudioProcessorEditor::loadPreset()
{
    if (processorGone.load())
        return;

    const auto file = askForPresetFile ("Load Preset", loadDialogFlags);

    if (file != juce::File())
        loadPresetFile (file);
}

bool HushlonAudioProcessorEditor::savePresetFile (const juce::File& file)
{
    if (processorGone.load())
        return false;

    juce::MemoryBlock blob;
    // The preset holds exactly the processor's own state blob.
    audioProcessor.getStateInformation (blob);

    if (PresetFile::write (file, blob))
        return true;

    // The alert is modal too; nothing of this editor is used after it.
    if (const auto alert = showAlert; alert != nullptr)
        alert ("Saving failed", "The preset could not be written.");

    return false;
}

bool HushlonAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    if (processorGone.load())
        return false;

    juce::MemoryBlock blob;

    if (PresetFile::read (file, blob))
    {
        // Success here means only that the file was read; setStateInformation reports nothing
        // back.
        audioProcessor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        return true;
    }

    // A local copy of showAlert, used the same way as in savePresetFile.
    if (const auto alert = showAlert; alert != nullptr)
        alert ("Loading failed", "The preset is invalid.");

    return false;
}
