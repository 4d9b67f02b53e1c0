/*
 * Draws the information panel and fades it by stepping a level on its own 16 ms timer and mapping
 * that level to the component's alpha. setInfo stores the texts and starts the timer, which keeps
 * running once the fade-in has reached the ceiling. hide only turns the direction round; the same
 * timer then carries the level down, empties the texts and stops itself at zero. paint puts title,
 * value and description in one row on wide panels and moves the description or the value to a
 * second row on narrow ones.
 */
#include "editor/InfoView.h"

#include <cmath>

namespace
{
// From 0, a fade-in is fully opaque after 5 ticks and at the ceiling after 8. From the ceiling, a
// fade-out stays opaque for 2 ticks (1.3, 1.1) and reaches 0 on the 8th tick, where the clamp
// catches the last step below zero.
constexpr float fadeStep = 0.2f;
constexpr float fadeCeiling = 1.5f;
constexpr juce::uint32 textColour = 0xffeeedeb;
constexpr juce::uint32 barTrackColour = 0x1aeeedeb;
constexpr juce::uint32 barFillColour = 0xcceeedeb;

// Below this width the description (or, without one, the value) moves under the title.
constexpr int narrowWidth = 683;
constexpr int veryNarrowWidth = 247;
} // namespace

InfoView::InfoView()
{
    // Fully transparent until the first fade-in.
    setAlpha (0.0f);
}

void InfoView::setInfo (const juce::String& newTitle, const juce::String& newValueText, const juce::String& newDescription,
                        const juce::String& newWidestValueText, float newBarValue, int32_t index)
{
    if (newTitle.isEmpty())
    {
        hide();
        return;
    }

    title = newTitle;
    valueText = newValueText;
    description = newDescription;
    widestValueText = newWidestValueText;
    barValue = newBarValue;
    shownIndex = index;

    // A panel that is already fading in keeps its level and its timer, so moving between controls
    // only swaps the texts.
    if (! fadingIn)
    {
        fadingIn = true;
        startTimer (16);
    }

    repaint();
}

void InfoView::hide()
{
    // shownIndex drops to -1 at once, while the texts stay drawn until the fade-out has ended.
    fadingIn = false;
    shownIndex = -1;
}

void InfoView::clear()
{
    title.clear();
    valueText.clear();
    description.clear();
    widestValueText.clear();
    barValue = 0.0f;
    shownIndex = -1;
}

void InfoView::timerCallback()
{
    if (fadingIn)
    {
        fadeLevel = juce::jmin (fadeCeiling, fadeLevel + fadeStep);
    }
    else
    {
        // A fade-out that finds the level already at zero only empties the texts.
        if (fadeLevel == 0.0f)
        {
            clear();
            return;
        }

        fadeLevel = juce::jmax (0.0f, fadeLevel - fadeStep);
    }

    // The component limits its alpha to 1, so the levels above 1 hold the panel fully opaque for
    // the first ticks of a fade-out.
    setAlpha (std::abs (fadeLevel));

    if (fadeLevel == 0.0f)
    {
        clear();
        stopTimer();
    }
}

void InfoView::paint (juce::Graphics& g)
{
    if (title.isEmpty() && valueText.isEmpty() && description.isEmpty())
        return;

    const auto width = getWidth();
    const auto w = static_cast<float> (width);
    const auto titleWidth = std::ceil (titleFont.getStringWidthFloat (title));

    juce::Rectangle<float> valueBox;
    juce::Justification valueJustification = juce::Justification::centredLeft;

    if (widestValueText.isNotEmpty())
    {
        // Sized by the widest text and right-justified, the value keeps its right edge wherever it
        // stands, so the description beside it does not shift as the value changes.
        valueBox = { titleWidth, 11.0f, std::ceil (valueFont.getStringWidthFloat (widestValueText)) + 20.0f, 31.0f };
        valueJustification = juce::Justification::centredRight;
    }
    else
    {
        valueBox = { titleWidth + 36.0f, 11.0f, w - titleWidth, 31.0f };
    }

    juce::Rectangle<int> descriptionBox (juce::roundToInt (valueBox.getRight()) + 10, 16, 468, 24);
    juce::Justification descriptionJustification = juce::Justification::centredLeft;
    auto valueFontToUse = valueFont;
    auto descriptionFontToUse = descriptionFont;

    if (width <= narrowWidth)
    {
        if (description.isNotEmpty())
        {
            descriptionBox = { 12, 48, width - 12, 52 };
            descriptionJustification = juce::Justification::topLeft;

            if (width <= veryNarrowWidth)
                descriptionFontToUse = descriptionFont.withHeight (descriptionFont.getHeight() * 0.9f);
        }
        else
        {
            valueBox = { 12.0f, 48.0f, w - 24.0f, 52.0f };
            valueJustification = juce::Justification::topLeft;
            valueFontToUse = valueFont.withHeight (valueFont.getHeight() * 0.6f);
        }
    }

    g.setColour (juce::Colour (textColour));

    g.setFont (titleFont);
    g.drawText (title, juce::Rectangle<float> (12.0f, 11.0f, titleWidth + 12.0f, 31.0f), juce::Justification::centredLeft, true);

    g.setFont (valueFontToUse);
    g.drawText (valueText, valueBox, valueJustification, true);

    if (description.isNotEmpty())
    {
        g.setFont (descriptionFontToUse);
        // At most four lines, and never squeezed horizontally.
        g.drawFittedText (description, descriptionBox, descriptionJustification, 4, 1.0f);
    }

    if (widestValueText.isNotEmpty())
    {
        g.setColour (juce::Colour (barTrackColour));
        g.fillRect (juce::Rectangle<float> (12.0f, 42.0f, w - 24.0f, 2.0f));
        g.setColour (juce::Colour (barFillColour));
        // Track and fill are inset 12 px on each side: at a width of 1024 the track is 1000 px,
        // and a barValue of 0.25 fills 250 px.
        g.fillRect (juce::Rectangle<float> (12.0f, 42.0f, barValue * (w - 24.0f), 2.0f));
    }
}
