/*
 * Draws a simple attack-release envelope whose shape is set by three draggable handles, each bound
 * to its own host parameter. getGeometry gives the inset drawing area. getHandleCentre turns the
 * three values into handle positions. Hit testing and painting both build on those positions, so a
 * handle is grabbed where it is drawn. A press picks the active handle and opens a gesture, drags
 * move that handle's value in proportion to the drawing width or height, and release closes the
 * gesture; paint highlights whichever handle is active.
 */
#include "editor/widgets/OWAtkRelThres.h"

#include <cmath>

namespace
{
constexpr juce::uint32 outlineColour = 0xffeaeaeb;
constexpr juce::uint32 thresholdColour = 0xff50e3c2;
constexpr juce::uint32 areaColour = 0x338ee5d1;

struct HandleColours
{
    juce::uint32 haloActive, haloIdle, dot;
};

// Indexed by Handle value, so the rows must stay in attack, release, threshold order.
constexpr HandleColours handleColours[3] = {
    { 0x8cffffff, 0x80ffffff, 0xffeaeaeb }, // attack
    { 0x8cffffff, 0x80ffffff, 0xffeaeaeb }, // release
    { 0x8050e3c2, 0x5c50e3c2, 0xff50e3c2 }  // threshold
};
} // namespace

OWAtkRelThres::Geometry OWAtkRelThres::getGeometry() const noexcept
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // Leaves two handle radii on every side so handles at the extremes stay inside the component;
    // at 215 x 100 with radius 7.5 this gives inset 15 and an inner area of 185 x 70. Sizes below
    // four radii clamp to zero.
    return { 2.0f * handleRadius, juce::jmax (w - 4.0f * handleRadius, 0.0f), juce::jmax (h - 4.0f * handleRadius, 0.0f) };
}

juce::Point<float> OWAtkRelThres::getHandleCentre (int32_t handle)
{
    const auto geometry = getGeometry();
    const auto m = geometry.inset;
    const auto wi = geometry.innerWidth;

    // clang-format off
    switch (handle)
    {
        // Attack and release each travel at most 0.4 of the inner width from their own edge, so
        // they cannot cross. With inset 15 and inner width 185, attack 0.0125 sits at x 15.925 and
        // release 0.125 at x 190.75.
        case attackHandle:    return { m + values[0] * 0.4f * wi, m };
        case releaseHandle:   return { m + wi - values[1] * 0.4f * wi, m };
        // Threshold 1 is the top edge and 0 one pixel above the bottom; 0.5 at inner height 70
        // gives y 49.5.
        case thresholdHandle: return { m + wi * 0.5f, m + (1.0f - values[2]) * (geometry.innerHeight - 1.0f) };
        default:              return {};
    }
    // clang-format on
}

int32_t OWAtkRelThres::hitTestHandle (float x, float y)
{
    // At radius 7.5 the reach is 17 pixels, more than twice the drawn halo's radius.
    const auto reach = 2.0f + 2.0f * handleRadius;

    // Tested in enum order, so where handles overlap attack wins over release and both win over
    // threshold.
    for (int32_t handle = attackHandle; handle < noHandle; ++handle)
    {
        const auto centre = getHandleCentre (handle);
        if (std::hypot (centre.x - x, centre.y - y) < reach)
            return handle;
    }

    return noHandle;
}

void OWAtkRelThres::hoverAt (const juce::MouseEvent& e)
{
    const auto handle = hitTestHandle (static_cast<float> (e.x), static_cast<float> (e.y));
    // Off every handle the last hovered parameter is kept, and the info panel is not asked again.
    if (handle == noHandle)
        return;

    hoveredParameter = parameterIndices[static_cast<size_t> (handle)];

    // Every move over a handle asks again, so the panel follows a switch between handles.
    if (delegate != nullptr)
        delegate->showInfo (this, hoveredParameter);
}

void OWAtkRelThres::mouseMove (const juce::MouseEvent& e)
{
    // While a button is held, hover is frozen, so the panel stays on the dragged handle even when
    // the pointer leaves it.
    if (! mouseIsDown)
        hoverAt (e);
}

void OWAtkRelThres::mouseEnter (const juce::MouseEvent& e)
{
    hoverAt (e);
}

void OWAtkRelThres::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->hideInfo (this, hoveredParameter);
}

void OWAtkRelThres::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    // Each drag step is measured from the previous event, starting from this press position.
    lastMousePosition = e.getMouseDownPosition().toFloat();
    activeHandle = hitTestHandle (lastMousePosition.x, lastMousePosition.y);

    if (activeHandle != noHandle && delegate != nullptr)
        delegate->beginGesture (this, parameterIndices[static_cast<size_t> (activeHandle)]);

    // Repaints so the grabbed handle is drawn enlarged and its curve highlighted.
    repaint();
}

void OWAtkRelThres::mouseDrag (const juce::MouseEvent& e)
{
    // A press that hit no handle makes the whole drag do nothing; no gesture was begun for it.
    if (! mouseIsDown || activeHandle == noHandle)
        return;

    const juce::Point<float> position (static_cast<float> (e.x), static_cast<float> (e.y));
    auto delta = position - lastMousePosition;

    // Alt makes the movement ten times finer.
    if (e.mods.isAltDown())
        delta = delta * 0.1f;

    lastMousePosition = position;

    const auto geometry = getGeometry();
    // A full value range spans the handle's 0.4-width travel, so at inner width 185 a 7.4-pixel
    // move to the right raises attack by 0.1.
    const auto travel = 0.4f * geometry.innerWidth;
    const auto handle = static_cast<size_t> (activeHandle);

    // With no room to travel (a control no larger than its handles) the handles stay put.
    bool moved = false;
    float newValue = values[handle];

    switch (activeHandle)
    {
        case attackHandle:
            if (delta.x != 0.0f && travel > 0.0f)
            {
                newValue = values[0] + delta.x / travel;
                moved = true;
            }
            break;

        case releaseHandle:
            if (delta.x != 0.0f && travel > 0.0f)
            {
                // Release is mirrored at the right edge, so moving right lowers its value.
                newValue = values[1] - delta.x / travel;
                moved = true;
            }
            break;

        case thresholdHandle:
            if (geometry.innerHeight > 0.0f)
            {
                // Moving up (negative y) raises the threshold; the full range spans the inner
                // height.
                newValue = values[2] - delta.y / geometry.innerHeight;
                moved = true;
            }
            break;

        default:
            break;
    }

    if (moved)
    {
        // Clamps to 0..1. Later moves are applied as deltas to the clamped value, so the handle
        // moves again as soon as the pointer turns back.
        values[handle] = newValue < 0.0f ? 0.0f : juce::jmin (1.0f, newValue);
        repaint();
    }

    // Reported on every drag event, moved or not: the host sees one change per event.
    if (delegate != nullptr)
        delegate->parameterChanged (this, parameterIndices[handle], values[handle]);
}

void OWAtkRelThres::mouseUp (const juce::MouseEvent&)
{
    mouseIsDown = false;

    if (activeHandle != noHandle && delegate != nullptr)
        delegate->endGesture (this, parameterIndices[static_cast<size_t> (activeHandle)]);

    // Cleared only after endGesture, which needs it to name the parameter; the repaint then drops
    // the highlight.
    activeHandle = noHandle;
    repaint();
}

void OWAtkRelThres::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto handle = hitTestHandle (static_cast<float> (e.x), static_cast<float> (e.y));
    if (handle == noHandle || delegate == nullptr)
        return;

    const auto index = static_cast<size_t> (handle);
    const auto parameter = parameterIndices[index];
    // The delegate is known to be set here, as the check above returns without one.
    const auto defaultValue = delegate->getDefaultValue (parameter);
    values[index] = defaultValue;

    // Begin, change and end are sent together, so the host gets the reset as one complete gesture.
    delegate->beginGesture (this, parameter);
    delegate->parameterChanged (this, parameter, defaultValue);
    delegate->endGesture (this, parameter);
    repaint();
}

float OWAtkRelThres::getParameterValue (int32_t index)
{
    // Linear search over the three bindings; if two handles share a parameter, the earlier one
    // answers.
    for (size_t handle = 0; handle < parameterIndices.size(); ++handle)
        if (parameterIndices[handle] == index)
            return values[handle];

    return 0.0f;
}

bool OWAtkRelThres::syncFromDelegate (bool notify)
{
    jassert (delegate != nullptr);

    bool anyChanged = false;

    for (size_t handle = 0; handle < parameterIndices.size(); ++handle)
    {
        const auto parameter = parameterIndices[handle];
        const auto newValue = delegate->getValue (parameter);

        // Exact comparison: any difference is the host's and must show; NaN counts as one.
        if (newValue == values[handle])
            continue;

        values[handle] = newValue;
        anyChanged = true;

        // With notify, each changed value is also passed back to the delegate through
        // parameterChanged.
        if (notify)
            delegate->parameterChanged (this, parameter, newValue);
    }

    if (anyChanged)
        repaint();

    return anyChanged;
}

void OWAtkRelThres::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry();
    const auto m = geometry.inset;
    const auto wi = geometry.innerWidth;
    const auto hi = geometry.innerHeight;

    // A control no larger than its handles has no envelope to draw.
    if (wi <= 0.0f || hi <= 0.0f)
        return;

    // xE and yB are the right and bottom edges of the drawing; xA, xR and yT come from the handle
    // centres, so the curves end exactly at the handles.
    const auto xE = m + wi;
    const auto yB = m + hi;
    const auto xA = getHandleCentre (attackHandle).x;
    const auto xR = getHandleCentre (releaseHandle).x;
    const auto yT = getHandleCentre (thresholdHandle).y;

    juce::Path attackCurve;
    attackCurve.startNewSubPath (m, yB);
    // The rise bends through the top-left corner of the inner area as its control point, arriving
    // flat at the attack handle.
    attackCurve.quadraticTo (m, m, xA, m);

    juce::Path releaseCurve;
    releaseCurve.startNewSubPath (xR, m);
    releaseCurve.quadraticTo (xE, m, xE, yB);

    // Repeats both curves joined by the flat top, so it can be stroked and searched for crossings
    // as one path.
    juce::Path outline;
    outline.startNewSubPath (m, yB);
    outline.quadraticTo (m, m, xA, m);
    outline.lineTo (xR, m);
    outline.quadraticTo (xE, m, xE, yB);

    g.setColour (juce::Colour (outlineColour));
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    // The threshold line runs between the first two places where it crosses the envelope.
    const juce::Line<float> thresholdLine (m, yT, xE, yT);
    juce::Path thresholdPath;
    int crossings = 0;

    // Flattened into straight segments (tolerance 0.6) and walked from the bottom-left; the first
    // crossing found starts the line and the second ends it.
    for (juce::PathFlatteningIterator segments (outline, juce::AffineTransform(), 0.6f); crossings < 2 && segments.next();)
    {
        juce::Point<float> crossing;

        if (thresholdLine.intersects ({ segments.x1, segments.y1, segments.x2, segments.y2 }, crossing))
        {
            if (crossings == 0)
                thresholdPath.startNewSubPath (crossing);
            else
                thresholdPath.lineTo (crossing);

            ++crossings;
        }
    }

    const auto thresholdDragged = activeHandle == thresholdHandle;
    g.setColour (juce::Colour (thresholdColour));
    g.strokePath (thresholdPath, juce::PathStrokeType (thresholdDragged ? 2.1f : 2.0f, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));

    // The area under the threshold follows the envelope's curves; without a crossing there is
    // no line to hang it from.
    if (crossings > 0)
    {
        const auto bounds = thresholdPath.getBounds();
        const auto xL = bounds.getX();
        const auto xRt = bounds.getRight();
        const auto yL = bounds.getY();
        // Control height for the area's curves: yL at the top edge gives yc = m, the outline's own
        // control, and yL at the bottom gives yB. With m 15, inner height 70 and yL 49.5, yc is
        // about 64.1.
        const auto yc = m + hi * std::sqrt ((yL - m) / hi);

        juce::Path area;
        area.startNewSubPath (m, yB);
        area.quadraticTo (m, yc, xL, yL);
        area.lineTo (xRt, yL);
        area.quadraticTo (xE, yc, xE, yB);
        area.closeSubPath();

        g.setColour (juce::Colour (areaColour));
        g.fillPath (area);
    }

    // The active handle's curve is stroked in white over the outline, slightly thicker.
    const juce::PathStrokeType activeStroke (2.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    g.setColour (juce::Colours::white);

    if (activeHandle == attackHandle)
        g.strokePath (attackCurve, activeStroke);
    else if (activeHandle == releaseHandle)
        g.strokePath (releaseCurve, activeStroke);

    for (int32_t handle = attackHandle; handle < noHandle; ++handle)
    {
        const auto centre = getHandleCentre (handle);
        const auto isActive = handle == activeHandle;
        // The active handle's halo grows to 1.1 times the radius; the 5-pixel centre dot never
        // changes size.
        const auto rr = isActive ? 1.1f * handleRadius : handleRadius;
        const auto& colours = handleColours[handle];

        g.setColour (juce::Colour (isActive ? colours.haloActive : colours.haloIdle));
        g.fillEllipse (centre.x - rr, centre.y - rr, 2.0f * rr, 2.0f * rr);

        g.setColour (juce::Colour (colours.dot));
        g.fillEllipse (centre.x - 2.5f, centre.y - 2.5f, 5.0f, 5.0f);
    }
}
