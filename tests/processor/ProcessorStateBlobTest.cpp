/*
 * Checks that ProcessorStateBlob writes a fixed little-endian layout and reads it back. Byte 0 is
 * the learned flag, followed by 16 profile floats, 15 crossover floats and 9 parameter floats,
 * then the reserved flag at byte 161 and the gain float at 162. Reading accepts longer blobs and
 * ignores their tail. Shorter blobs are rejected up to the reserved flag, and a partial gain falls
 * back to its default. Any NaN or infinity rejects the whole blob, while finite extreme profile
 * levels are clamped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processor/ParameterTable.h"
#include "processor/ProcessorStateBlob.h"
#include "tests/processor/ScalarMaths.h"

namespace
{
// Each field gets a value that differs per index, so a float read from the wrong offset shows. The
// profile runs -40, -41, ... and the parameters 0.0, 0.1, ...; later tests rely on -41 at profile
// index 1 and 0.8 at parameter index 8.
ProcessorState sampleState()
{
    ProcessorState state;
    state.profileLearned = true;
    for (size_t i = 0; i < state.noiseProfileDb.size(); ++i)
        state.noiseProfileDb[i] = -40.0f - static_cast<float> (i);
    for (size_t i = 0; i < state.crossoverFrequencies.size(); ++i)
        state.crossoverFrequencies[i] = 100.0f * static_cast<float> (i + 1);
    for (size_t i = 0; i < state.parameterValues.size(); ++i)
        state.parameterValues[i] = 0.1f * static_cast<float> (i);
    state.reservedFlag = true;
    state.gainValue = 0.75f;
    return state;
}

// Puts the four bytes together least significant first, so the check does not depend on the host's
// byte order.
float floatAt (const uint8_t* bytes, size_t offset)
{
    const uint32_t bits = static_cast<uint32_t> (bytes[offset]) | static_cast<uint32_t> (bytes[offset + 1]) << 8
                          | static_cast<uint32_t> (bytes[offset + 2]) << 16 | static_cast<uint32_t> (bytes[offset + 3]) << 24;
    return processor_test::floatOf (bits);
}

// The inverse of floatAt, used to plant a chosen float inside an otherwise valid blob.
void putFloat (uint8_t* bytes, size_t offset, float value)
{
    const auto bits = processor_test::bitsOf (value);
    for (size_t b = 0; b < 4; ++b)
        bytes[offset + b] = static_cast<uint8_t> (bits >> (8 * b));
}
} // namespace

TEST (ProcessorStateBlob, WritesTheLittleEndianLayout)
{
    const auto state = sampleState();
    const auto bytes = ProcessorStateBlob::write (state);

    // Offsets follow from the sizes: 1 + 4·16 = 65, 65 + 4·15 = 125, 125 + 4·9 = 161, then the
    // flag byte, so the gain sits at 162 and the blob is 166 bytes.
    EXPECT_EQ (bytes[0], 1);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (floatAt (bytes.data(), 1 + 4 * i), state.noiseProfileDb[i]);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ (floatAt (bytes.data(), 65 + 4 * i), state.crossoverFrequencies[i]);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ (floatAt (bytes.data(), 125 + 4 * i), state.parameterValues[i]);
    EXPECT_EQ (bytes[161], 1);
    EXPECT_EQ (floatAt (bytes.data(), 162), 0.75f);

    // Least significant byte first: 0.75f is 0x3F400000.
    EXPECT_EQ (bytes[162], 0x00);
    EXPECT_EQ (bytes[165], 0x3F);
}

TEST (ProcessorStateBlob, ReadsBackWhatItWrote)
{
    const auto state = sampleState();
    const auto bytes = ProcessorStateBlob::write (state);

    // Trailing bytes are ignored.
    std::vector<uint8_t> longer (bytes.begin(), bytes.end());
    // The 34 padding bytes are non-zero, so reading them as data would change some field.
    longer.resize (200, 0xEE);

    for (const auto& blob : { std::vector<uint8_t> (bytes.begin(), bytes.end()), longer })
    {
        const auto read = ProcessorStateBlob::read (blob.data(), blob.size());
        ASSERT_TRUE (read.has_value());
        EXPECT_TRUE (read->profileLearned);
        EXPECT_EQ (read->noiseProfileDb, state.noiseProfileDb);
        EXPECT_EQ (read->crossoverFrequencies, state.crossoverFrequencies);
        EXPECT_EQ (read->parameterValues, state.parameterValues);
        EXPECT_TRUE (read->reservedFlag);
        EXPECT_EQ (read->gainValue, 0.75f);
    }
}

// Starts from default-constructed state, so only the two overwritten bytes can make the flags
// true.
TEST (ProcessorStateBlob, AnyNonZeroFlagByteIsTrue)
{
    auto bytes = ProcessorStateBlob::write (ProcessorState {});
    bytes[0] = 0x80;
    bytes[161] = 7;
    const auto read = ProcessorStateBlob::read (bytes.data(), bytes.size());
    ASSERT_TRUE (read.has_value());
    EXPECT_TRUE (read->profileLearned);
    EXPECT_TRUE (read->reservedFlag);
}

TEST (ProcessorStateBlob, ShortBlobsAreRejectedAndAClippedGainTakesItsDefault)
{
    const auto bytes = ProcessorStateBlob::write (sampleState());
    const auto gainDefault = parameterTable[paramGain].normalisedDefault();
    EXPECT_EQ (gainDefault, 0.5f);

    EXPECT_FALSE (ProcessorStateBlob::read (nullptr, 0).has_value());
    EXPECT_FALSE (ProcessorStateBlob::read (bytes.data(), 0).has_value());
    EXPECT_FALSE (ProcessorStateBlob::read (bytes.data(), 1).has_value());
    // 161 bytes stop just before the reserved flag byte.
    EXPECT_FALSE (ProcessorStateBlob::read (bytes.data(), 161).has_value());

    // From 162 to 165 bytes the flag is present but the gain's four bytes are not all there. The
    // gain then takes its default while the earlier fields keep their written values.
    for (size_t size = 162; size <= 165; ++size)
    {
        const auto read = ProcessorStateBlob::read (bytes.data(), size);
        ASSERT_TRUE (read.has_value()) << size;
        EXPECT_EQ (read->gainValue, gainDefault) << size;
        EXPECT_TRUE (read->reservedFlag) << size;
        EXPECT_EQ (read->parameterValues[8], 0.8f) << size;
    }
}

TEST (ProcessorStateBlob, ABlobHoldingANonFiniteValueIsRejectedWhole)
{
    const auto good = ProcessorStateBlob::write (sampleState());
    // The first and last float of each array, plus the gain: 1 and 61, 65 and 121, 125 and 157,
    // and 162.
    const size_t offsets[] { 1, 61, 65, 121, 125, 157, 162 };
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };

    for (auto offset : offsets)
        for (auto value : bad)
        {
            auto bytes = good;
            putFloat (bytes.data(), offset, value);
            EXPECT_FALSE (ProcessorStateBlob::read (bytes.data(), bytes.size()).has_value()) << offset << " " << value;
        }
}

TEST (ProcessorStateBlob, AbsurdProfileLevelsAreLimited)
{
    auto state = sampleState();
    // These values are finite but absurd, so read keeps the blob and clamps them to
    // ±profileLimitDb instead of rejecting it.
    state.noiseProfileDb[0] = 3.0e38f;
    state.noiseProfileDb[5] = -3.0e38f;
    const auto bytes = ProcessorStateBlob::write (state);

    const auto read = ProcessorStateBlob::read (bytes.data(), bytes.size());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->noiseProfileDb[0], ProcessorStateBlob::profileLimitDb);
    EXPECT_EQ (read->noiseProfileDb[5], -ProcessorStateBlob::profileLimitDb);
    EXPECT_EQ (read->noiseProfileDb[1], -41.0f);
}
