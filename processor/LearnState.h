#pragma once

#include <cstdint>

// The processor's learn state machine. A profile exists from applyProfile on.
enum LearnState : int32_t
{
    learnNoProfile = 0,
    learnStartLearning = 1,
    learnLearning = 2,
    learnFinishLearning = 4,
    learnApplyProfile = 5,
    learnProcessing = 6
};

constexpr bool hasLearnedProfile (int32_t state) noexcept
{
    return state >= learnApplyProfile;
}
