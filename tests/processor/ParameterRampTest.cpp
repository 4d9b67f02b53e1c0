/*
 * Tests ParameterRamp, which moves linearly from its current value to a target in 256 equal steps
 * and then holds the target. setTarget with a new target starts a full 256-step ramp from wherever
 * the value stands. Setting the same target again leaves a running ramp alone, and jumpToTarget
 * ends the ramp at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processor/ParameterRamp.h"

TEST (ParameterRamp, MovesInEqualStepsAndEndsExactlyOnTarget)
{
    auto ramp = ParameterRamp::atRest (0.0f);
    EXPECT_EQ (ramp.step(), 0.0f);

    ramp.setTarget (1.0f);
    // The increment is (target - current) / 256, here 1/256.
    EXPECT_EQ (ramp.increment, 1.0f / 256.0f);

    auto previous = 0.0f;
    for (int n = 1; n <= 256; ++n)
    {
        const auto value = ramp.step();
        // Exact equality holds because each k/256 is exactly representable in float, so no
        // rounding builds up over the steps.
        EXPECT_EQ (value, previous + 1.0f / 256.0f) << n;
        previous = value;
    }

    EXPECT_FALSE (ramp.isRunning());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ (ramp.step(), 1.0f);
}

TEST (ParameterRamp, AnInterruptedRampStartsAgainFromWhereItStands)
{
    auto ramp = ParameterRamp::atRest (0.0f);
    ramp.setTarget (1.0f);
    for (int n = 0; n < 128; ++n)
        ramp.step();

    const auto halfway = ramp.current;
    EXPECT_FLOAT_EQ (halfway, 0.5f);

    ramp.setTarget (-1.0f);
    // A new target restarts the count at 256, with the increment (-1 - 0.5) / 256 taken from the
    // halfway value.
    EXPECT_EQ (ramp.remaining, 256);
    EXPECT_EQ (ramp.increment, (-1.0f - halfway) / 256.0f);
    EXPECT_EQ (ramp.step(), halfway + ramp.increment);

    // The same target again does not restart it.
    ramp.setTarget (-1.0f);
    // One step has run since the restart, so 255 steps remain.
    EXPECT_EQ (ramp.remaining, 255);
}

TEST (ParameterRamp, JumpEndsTheRampOnItsTarget)
{
    auto ramp = ParameterRamp::atRest (2.0f);
    ramp.setTarget (4.0f);
    ramp.step();
    ramp.jumpToTarget();
    EXPECT_EQ (ramp.current, 4.0f);
    EXPECT_FALSE (ramp.isRunning());
    EXPECT_EQ (ramp.step(), 4.0f);
}
