#pragma once

#include "AssetTable.h"

namespace makeassets
{

// One dark, calm look: deep blue-grey panels lit softly from above, warm off-white text, and a
// single mint accent (the same as the envelope control's threshold line) for Learn and pointers.
namespace palette
{
    // clang-format off
    const juce::Colour backgroundTop    { 0xff252c37 };
    const juce::Colour backgroundBottom { 0xff161b22 };
    const juce::Colour text             { 0xffeeedeb };
    const juce::Colour accent           { 0xff50e3c2 };
    const juce::Colour accentDeep       { 0xff2b9c85 };
    const juce::Colour capLight         { 0xff4a5463 };
    const juce::Colour capDark          { 0xff232932 };
    const juce::Colour well             { 0xff10141a };
    // clang-format on
} // namespace palette

// The editor's window layout at 1024 x 335, in window pixels; the background artwork and the
// preview follow it.
namespace layout
{
    const juce::Rectangle<int> envelopePlate { 16, 88, 360, 232 };
    const juce::Rectangle<int> learnPlate { 392, 88, 216, 232 };
    const juce::Rectangle<int> knobPlate { 624, 88, 384, 232 };
    const juce::Rectangle<int> headerPlate { 212, 16, 684, 56 };
    const juce::Rectangle<int> envelope { 33, 128, 326, 167 };
    const juce::Rectangle<int> lookahead { 336, 104, 24, 16 };
    const juce::Rectangle<int> learnButton { 400, 104, 200, 200 };
    const juce::Rectangle<int> logo { 24, 24, 156, 44 };
    const juce::Rectangle<int> loadButton { 912, 16, 48, 32 };
    const juce::Rectangle<int> saveButton { 960, 16, 48, 32 };
    const juce::Rectangle<int> makerLogo { 940, 64, 40, 8 };
} // namespace layout

// Knob geometry shared by the front and the three back images: the cap's radius as a fraction of
// the knob's width, and the knob's rotation range either side of upright.
constexpr float knobCapFraction = 0.36f;
constexpr float knobRotationRange = 2.4033184f;

void drawBackground (juce::Graphics&, int, int, const FontSet&);
void drawDivider (juce::Graphics&, int, int, const FontSet&);
void drawLoadSaveBackdrop (juce::Graphics&, int, int, const FontSet&);
void drawLoadDefault (juce::Graphics&, int, int, const FontSet&);
void drawLoadHover (juce::Graphics&, int, int, const FontSet&);
void drawLoadActive (juce::Graphics&, int, int, const FontSet&);
void drawSaveDefault (juce::Graphics&, int, int, const FontSet&);
void drawSaveHover (juce::Graphics&, int, int, const FontSet&);
void drawSaveActive (juce::Graphics&, int, int, const FontSet&);
void drawTabLearn (juce::Graphics&, int, int, const FontSet&);
void drawTabEnvelope (juce::Graphics&, int, int, const FontSet&);
void drawTabSettings (juce::Graphics&, int, int, const FontSet&);
void drawProductLogo (juce::Graphics&, int, int, const FontSet&);
void drawMakerLogo (juce::Graphics&, int, int, const FontSet&);

void drawKnobFront (juce::Graphics&, int, int, const FontSet&);
void drawKnobBackMedium (juce::Graphics&, int, int, const FontSet&);
void drawKnobBackSmall (juce::Graphics&, int, int, const FontSet&);
void drawKnobBackExtraSmall (juce::Graphics&, int, int, const FontSet&);
void drawHighPassLabel (juce::Graphics&, int, int, const FontSet&);
void drawSwitchOn (juce::Graphics&, int, int, const FontSet&);
void drawSwitchOff (juce::Graphics&, int, int, const FontSet&);

void drawEar (juce::Graphics&, int, int, const FontSet&);
void drawEarActive (juce::Graphics&, int, int, const FontSet&);
void drawEarRing (juce::Graphics&, int, int, const FontSet&);
void drawEarRingActive (juce::Graphics&, int, int, const FontSet&);
void drawLearnFilmstrip (juce::Graphics&, int, int, const FontSet&);

// The ear glyph in a 100 x 100 box, for the Learn button and the Learn tab.
juce::Path makeEarGlyph();

} // namespace makeassets
