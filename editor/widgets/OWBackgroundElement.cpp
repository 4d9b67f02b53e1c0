/*
 * Draws one component's share of the shared background: a picture centred on the component,
 * optional extras from a subclass, then a text label placed around or inside it. renderInto is the
 * entry point the background walk calls. It opens a Graphics on the shared bitmap and calls the
 * three draw methods in that order, so the label ends up on top. setImage keeps drawSize in step
 * with the image, and getTextBounds and getJustification decide where the label goes and how it
 * sits.
 */
#include "editor/widgets/OWBackgroundElement.h"

void OWBackgroundElement::setImage (const juce::Image& newImage)
{
    image = newImage;
    // drawSize follows the image's pixel size, or zero for an invalid image; to draw at another
    // size, set it after setImage.
    drawSize = image.isValid()
                   ? juce::Point<float> (static_cast<float> (image.getWidth()), static_cast<float> (image.getHeight()))
                   : juce::Point<float>();
}

void OWBackgroundElement::setup (const juce::Image& newImage, const juce::String& newText, const OWTextStyle& style)
{
    // Goes through setImage so that drawSize is reset along with the image.
    setImage (newImage);
    text = newText;
    textStyle = style;
}

void OWBackgroundElement::drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (! image.isValid())
        return;

    // Centred on the area, then shifted by imageOffset. drawSize is used as is in layer pixels, so
    // a 60-pixel-wide image on a 50-pixel component (area width 100) starts 20 layer pixels right
    // of the origin.
    const auto x = origin.x + (area.getWidth() - drawSize.x) / 2.0f + imageOffset.x;
    const auto y = origin.y + (area.getHeight() - drawSize.y) / 2.0f + imageOffset.y;
    g.drawImage (image, { x, y, drawSize.x, drawSize.y }, juce::RectanglePlacement::stretchToFit);
}

void OWBackgroundElement::drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (text.isEmpty())
        return;

    g.setFont (textStyle.font);
    g.setColour (juce::Colour (textStyle.textColour));
    // The final argument lets JUCE end text that does not fit the box with an ellipsis.
    g.drawText (text, getTextBounds (area, origin), getJustification (textStyle.placement), true);
}

// Empty here; a subclass's drawing lands between the image and the text.
void OWBackgroundElement::drawExtras (juce::Graphics&, juce::Rectangle<float>, juce::Point<float>) {}

void OWBackgroundElement::renderInto (juce::Component& component, OWDynamicImage& dynamicImage, float x, float y)
{
    // Doubled to match the bitmap; the draw methods use only its size, while the position comes
    // from x and y.
    const auto area = component.getBoundsInParent().toFloat() * 2.0f;
    const juce::Point<float> origin (x, y);

    juce::Graphics g (dynamicImage.getImage());
    drawImage (g, area, origin);
    drawExtras (g, area, origin);
    drawText (g, area, origin);
}

juce::Rectangle<float> OWBackgroundElement::getTextBounds (juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (text.isEmpty())
        return {};

    // The box is exactly as wide as the text and 5 pixels taller than the style's text height.
    const auto tw = textStyle.font.getStringWidthFloat (text);
    const auto bh = textStyle.textHeight + 5.0f;
    const auto aw = area.getWidth();
    const auto ah = area.getHeight();
    const auto ox = origin.x;
    const auto oy = origin.y;

    float x = 0.0f;
    float y = 0.0f;

    // clang-format off
    switch (textStyle.placement)
    {
        // Each placement sets the box against one side or corner of the element; for above with
        // origin (100, 100), area width 80 and text width 40, the box starts at (120, 100 - bh).
        case TextPlacement::above:      x = ox + aw / 2.0f - tw / 2.0f; y = oy - bh; break;
        case TextPlacement::right:      x = ox + aw; y = oy + ah / 2.0f - bh / 2.0f; break;
        case TextPlacement::below:      x = ox + aw / 2.0f - tw / 2.0f; y = oy + ah; break;
        case TextPlacement::left:       x = ox - tw; y = oy + ah / 2.0f - bh / 2.0f; break;
        case TextPlacement::aboveLeft:  x = ox; y = oy - bh; break;
        case TextPlacement::aboveRight: x = ox + aw - tw; y = oy - bh; break;
        case TextPlacement::belowLeft:  x = ox; y = oy + ah; break;
        case TextPlacement::belowRight: x = ox + aw - tw; y = oy + ah; break;
        case TextPlacement::centre:     x = ox + aw / 2.0f - tw / 2.0f; y = oy + ah / 2.0f - bh / 2.0f; break;
        // An unlisted placement leaves the box at (0, 0) before textOffset is added.
        default: break;
    }
    // clang-format on

    return { x + textStyle.textOffset.x, y + textStyle.textOffset.y, tw, bh };
}

// Text is justified towards the element, so a label above sits on the box's bottom edge and one on
// the left against its right edge.
juce::Justification OWBackgroundElement::getJustification (TextPlacement placement) noexcept
{
    // clang-format off
    switch (placement)
    {
        case TextPlacement::above:      return juce::Justification::centredBottom;
        case TextPlacement::right:      return juce::Justification::centredLeft;
        case TextPlacement::below:      return juce::Justification::centredTop;
        case TextPlacement::left:       return juce::Justification::centredRight;
        case TextPlacement::aboveLeft:  return juce::Justification::bottomLeft;
        case TextPlacement::aboveRight: return juce::Justification::bottomRight;
        case TextPlacement::belowLeft:  return juce::Justification::topLeft;
        case TextPlacement::belowRight: return juce::Justification::topRight;
        case TextPlacement::centre:     return juce::Justification::centred;
        default:                        return juce::Justification::centred;
    }
    // clang-format on
}
