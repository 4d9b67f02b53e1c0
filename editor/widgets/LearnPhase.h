#pragma once

#include <cstdint>

// What the Learn button shows: no profile yet, learning while held, or processing with a profile.
enum class LearnPhase : int32_t
{
    Idle = 0,
    Learning = 1,
    Processing = 2
};
