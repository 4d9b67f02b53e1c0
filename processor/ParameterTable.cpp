/*
 * Holds the rows of the parameter table, listed in ParameterIndex order, so that
 * parameterTable[paramX] is the row whose id is paramX; nothing checks that match, so reordering
 * rows or enum entries breaks lookups such as parameterTable[paramGain] when a state blob is read.
 * Lookahead and Learn are the discrete rows: each spans 0 to 1 and points at texts indexed by the
 * value. Gain's range of -12 to 12 with default 0 gives a normalised default of 12 / 24 = 0.5.
 */
#include "processor/ParameterTable.h"

namespace
{
// Index 0 and 1 follow Lookahead's 0-to-1 range, so its default of 1 reads as "ON".
const char* const lookaheadTexts[] { "OFF", "ON" };

// Three texts for a two-valued range: they describe the Learn button's idle, learning and
// processing situations.
// clang-format off
const char* const learnTexts[] { "Hold to create noise profile.",
                                 "Learning. Release to stop.",
                                 "Processing. Hold to clear memory and learn again." };
// clang-format on
} // namespace

// clang-format off
const std::array<ParameterInfo, numParameters> parameterTable {{
    { paramThreshold, 0, -1.0f, 1.0f, 0.0f, "Threshold", "%",
      "Threshold curve offset. A lower value means more reduction.", nullptr },
    { paramAttack, 0, 0.1f, 800.0f, 10.0f, "Attack", "ms",
      "Reduction attack. The time it will take for the reducer to start working.", nullptr },
    { paramRelease, 0, 1.0f, 800.0f, 100.0f, "Release", "ms",
      "Reduction release. The time it will take for the reducer to stop working.", nullptr },
    { paramSmooth, 0, 0.0f, 1.0f, 0.0f, "Smooth", "%",
      "Controls the reduction intensity. A high value gives a smoother reduction.", nullptr },
    { paramTreble, 0, 0.0f, 6.0f, 1.5f, "Treble", "dB", "Boosts high frequencies.", nullptr },
    { paramHpf, 0, 0.0f, 200.0f, 50.0f, "HPF", "Hz", "Reduces low frequencies.", nullptr },
    { paramLookahead, 1, 0.0f, 1.0f, 1.0f, "Lookahead", "", "Lookahead on/off.", lookaheadTexts },
    { paramMix, 0, 0.0f, 1.0f, 1.0f, "Mix", "%", "Mix dry/wet signal.", nullptr },
    { paramLearn, 1, 0.0f, 1.0f, 0.0f, "Learn", "", "Learn description", learnTexts },
    { paramGain, 0, -12.0f, 12.0f, 0.0f, "Gain", "dB", "Output gain level.", nullptr },
}};
// clang-format on
