#include "editor/widgets/OWParameterComponent.h"
#include "editor/widgets/RecordingDelegate.h"
#include "editor/widgets/RepaintRecorder.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Records the calls that reach the virtual setValue slot, then does what the base does.
class ProbeComponent : public OWParameterComponent
{
public:
    ProbeComponent()
    {
        setBounds (0, 0, 20, 20);
        recorder = &RepaintRecorder::attachTo (*this); // counts only what follows the setting up
    }

    using OWParameterComponent::setValue;

    void setValue (float newValue, bool shouldRepaint) override
    {
        ++setValueCalls;
        OWParameterComponent::setValue (newValue, shouldRepaint);
    }

    int repaints() const { return recorder->total(); }

    int setValueCalls = 0;

private:
    RepaintRecorder* recorder = nullptr;
};

// A probe bound to one parameter of its own recording delegate.
struct BoundProbe : public ProbeComponent
{
    explicit BoundProbe (int32_t index)
    {
        setDelegate (&delegate);
        setParameterIndex (index);
    }

    RecordingDelegate delegate;
};

using Kind = RecordingDelegate::Kind;
} // namespace

TEST (OWParameterComponent, StartsUnboundAtZero)
{
    OWParameterComponent component;
    EXPECT_EQ (component.getValue(), 0.0f);
    EXPECT_EQ (component.getParameterIndex(), -1);
    EXPECT_EQ (component.getParameterValue (0), 0.0f);
    EXPECT_EQ (component.getParameterValue (-1), 0.0f);
    EXPECT_EQ (component.getName(), juce::String());
}

TEST (OWParameterComponent, SetValueRepaintsOnlyWhenAskedButAlsoForAnUnchangedValue)
{
    ProbeComponent component;

    component.setValue (0.25f, false);
    EXPECT_EQ (component.getValue(), 0.25f);
    EXPECT_EQ (component.repaints(), 0);

    component.setValue (0.25f); // same value: the base repaints all the same
    EXPECT_EQ (component.getValue(), 0.25f);
    EXPECT_EQ (component.repaints(), 1);
    EXPECT_EQ (component.setValueCalls, 2); // the one-argument form goes through the virtual slot

    component.setValue (0.75f, true);
    EXPECT_EQ (component.repaints(), 2);
}

TEST (OWParameterComponent, ParameterValueIsTheCachedValueWhateverTheIndex)
{
    OWParameterComponent component;
    component.setParameterIndex (paramMix);
    component.setValue (0.6f, false);

    EXPECT_EQ (component.getParameterIndex(), paramMix);
    for (int32_t index : { -1, 0, 7, 9, 1000 })
        EXPECT_EQ (component.getParameterValue (index), 0.6f) << index;
}

TEST (OWParameterComponent, SyncWithAnEqualValueDoesNothing)
{
    BoundProbe component (paramGain);
    auto& delegate = component.delegate;
    component.setValue (0.5f, false);
    delegate.values[paramGain] = 0.5f;

    for (bool notify : { false, true })
    {
        EXPECT_FALSE (component.syncFromDelegate (notify));
        EXPECT_EQ (component.setValueCalls, 1); // only the set above
        EXPECT_EQ (component.repaints(), 0);
        EXPECT_TRUE (delegate.events().empty());
    }

    // The only traffic is the value queries, for the bound index.
    ASSERT_EQ (delegate.calls.size(), 2u);
    EXPECT_EQ (delegate.calls[0], (RecordingDelegate::Call { Kind::getValue, nullptr, paramGain, 0.5f }));
}

TEST (OWParameterComponent, SyncTakesOverADifferentValueAndReportsItWhenAsked)
{
    for (bool notify : { false, true })
    {
        SCOPED_TRACE (notify);
        BoundProbe component (paramThreshold);
        auto& delegate = component.delegate;
        delegate.values[paramThreshold] = 0.3f;

        EXPECT_TRUE (component.syncFromDelegate (notify));
        EXPECT_EQ (component.getValue(), 0.3f);
        EXPECT_EQ (component.setValueCalls, 1);
        EXPECT_EQ (component.repaints(), 1);

        std::vector<RecordingDelegate::Call> expected;
        if (notify)
            expected.push_back ({ Kind::parameterChanged, &component, paramThreshold, 0.3f });
        EXPECT_EQ (delegate.events(), expected);

        // A second sync with the same host value is a no-op.
        EXPECT_FALSE (component.syncFromDelegate (notify));
        EXPECT_EQ (delegate.events(), expected);
    }
}

TEST (OWParameterComponent, SyncComparesExactlyAndTreatsNaNAsAChange)
{
    BoundProbe component (paramSmooth);
    auto& delegate = component.delegate;
    component.setValue (0.5f, false);

    // The smallest possible difference is still a change.
    delegate.values[paramSmooth] = std::nextafter (0.5f, 1.0f);
    EXPECT_TRUE (component.syncFromDelegate (false));
    EXPECT_EQ (component.getValue(), std::nextafter (0.5f, 1.0f));

    // NaN never equals the cache, also not a cached NaN.
    delegate.values[paramSmooth] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (component.syncFromDelegate (false));
    EXPECT_TRUE (std::isnan (component.getValue()));
    EXPECT_TRUE (component.syncFromDelegate (true));
    ASSERT_EQ (delegate.events().size(), 1u);
    EXPECT_TRUE (std::isnan (delegate.events()[0].value));
}

TEST (OWParameterDelegate, ParameterTextDefault)
{
    RecordingDelegate delegate;
    EXPECT_EQ (delegate.getParameterText(), juce::String ("strVal"));
}
