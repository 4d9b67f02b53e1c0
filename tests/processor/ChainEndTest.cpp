// The end of the chain to the bit: the treble shelf, the dry/wet mix and the output gain, with the
// ramps that carry Treble, Mix and Gain, against a reference written out here step by step.
//
// The processor is held wide open: no lookahead, no detection high-pass, a profile of -1000 dB
// scaled by Threshold +1 and the steepest expansion, so that every band's gain reduction is so
// deep that the gain computer's g is exactly 0 and every band is kept whole. The wet sum is then
// exactly the dry sum, the crossover sum of the input, which the reference computes with its own
// crossover blocks.

#include <gtest/gtest.h>

#include <cmath>

#include "processor/CrossoverBlock.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/Float4TestSupport.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;
using crossover_test::splitSample;

namespace
{
// A parameter's plain value carried to the audio: 256 equal steps from where it stands to the new
// target, then the target itself.
struct Ramp
{
    explicit Ramp (float value) : current (value), target (value) {}

    void setTarget (float value)
    {
        if (value == target)
            return;
        target = value;
        remaining = 256;
        increment = (value - current) / 256.0f;
    }

    float step()
    {
        if (remaining < 1)
            return target;
        --remaining;
        current = current + increment;
        return current;
    }

    float current, target, increment = 0.0f;
    int remaining = 0;
};

float plainOf (const HushlonAudioProcessor& processor, ParameterIndex index, float min, float max)
{
    return processor.getParameters()[index]->getValue() * (max - min) + min;
}

float decibelsToFactor (float decibels)
{
    return std::exp (decibels * 0.115129255f);
}

// One channel's crossover sum, as the processor's dry signal is formed: lanes (0 + 1) + (2 + 3)
// of each band vector, the four sums added in group order.
struct CrossoverSum
{
    CrossoverSum() { setCrossoverFrequencies (coarse, fine, crossoverDesignTable); }

    float operator() (float x)
    {
        std::array<Float4, 4> bands;
        splitSample (coarse, fine, x, bands);

        float sums[4];
        for (size_t j = 0; j < 4; ++j)
            sums[j] = (bands[j].lane (0) + bands[j].lane (1)) + (bands[j].lane (2) + bands[j].lane (3));
        return ((sums[0] + sums[1]) + sums[2]) + sums[3];
    }

    CrossoverBlock coarse, fine;
};

// The shelf, mix and gain of both channels, sample by sample.
struct ChainEnd
{
    void setTargets (const HushlonAudioProcessor& processor)
    {
        treble.setTarget (plainOf (processor, paramTreble, 0.0f, 6.0f));
        mix.setTarget (plainOf (processor, paramMix, 0.0f, 1.0f));
        gain.setTarget (plainOf (processor, paramGain, -12.0f, 12.0f));
    }

    void process (float dry1, float dry2, float& out1, float& out2)
    {
        const auto coefficients = juce::IIRCoefficients::makeHighShelf (44100.0, 3500.0, 1.0, decibelsToFactor (treble.step()));
        shelves[0].setCoefficients (coefficients);
        shelves[1].setCoefficients (coefficients);
        const auto shelf1 = shelves[0].processSingleSampleRaw (dry1);
        const auto shelf2 = shelves[1].processSingleSampleRaw (dry2);

        const auto m = mix.step();
        const auto g = decibelsToFactor (gain.step());
        out1 = (dry1 * (1.0f - m) + shelf1 * m) * g;
        out2 = g * ((1.0f - m) * dry2 + m * shelf2);
    }

    Ramp treble { 1.5f }, mix { 1.0f }, gain { 0.0f };
    juce::IIRFilter shelves[2];
};

struct WideOpenProcessor
{
    WideOpenProcessor()
    {
        // A stored profile of -1000 dB in every band.
        auto state = stateOf (processor);
        auto* bytes = static_cast<uint8_t*> (state.getData());
        bytes[0] = 1;
        for (size_t i = 0; i < 16; ++i)
            putFloat (bytes, 1 + 4 * i, -1000.0f);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        setNormalised (processor, paramLookahead, 0.0f);
        setPlain (processor, paramHpf, 0.0f);
        setPlain (processor, paramSmooth, 1.0f);
        setPlain (processor, paramThreshold, 1.0f);
        setPlain (processor, paramTreble, 0.0f);

        // Long enough for the settings to ramp in, for g to reach 0 and for the reference's shelf
        // states to meet the processor's (which saw a different wet signal before g reached 0).
        run (8192, 1);
    }

    // Processes `samples` of stereo noise in one block and checks every output sample against
    // the reference.
    ::testing::AssertionResult run (int samples, unsigned seed)
    {
        const auto input = noiseBuffer (2, samples, seed, 0.3f);
        const auto output = processed (processor, input);
        reference.setTargets (processor);

        auto result = ::testing::AssertionSuccess();
        auto matches = true;

        for (int i = 0; i < samples; ++i)
        {
            float out1, out2;
            reference.process (left (input.getSample (0, i)), right (input.getSample (1, i)), out1, out2);

            if (matches && (output.getSample (0, i) != out1 || output.getSample (1, i) != out2))
            {
                matches = false;
                result = ::testing::AssertionFailure() << "sample " << i << ": " << output.getSample (0, i) << ", "
                                                       << output.getSample (1, i) << " instead of " << out1 << ", " << out2;
            }
        }

        return result;
    }

    HushlonAudioProcessor processor;
    CrossoverSum left, right;
    ChainEnd reference;
};
} // namespace

TEST (ChainEnd, TrebleMixAndGainFollowTheirRampsToTheBit)
{
    WideOpenProcessor wideOpen;
    auto& processor = wideOpen.processor;
    ASSERT_TRUE (wideOpen.run (512, 2));

    // clang-format off
    struct Move { ParameterIndex index; float plain; int blockLength; };
    const Move moves[] {
        { paramTreble, 6.0f, 300 },   // a ramp that ends inside the block
        { paramTreble, 2.5f, 100 },   // and a new target before the next one ends
        { paramTreble, 0.75f, 600 },
        { paramMix, 0.2f, 400 },
        { paramMix, 0.9f, 128 },
        { paramGain, -7.0f, 700 },
        { paramGain, 11.0f, 50 },
        { paramTreble, 4.0f, 1000 },
    };
    // clang-format on

    unsigned seed = 3;
    for (const auto& move : moves)
    {
        setPlain (processor, move.index, move.plain);
        EXPECT_TRUE (wideOpen.run (move.blockLength, seed++))
            << parameterTable[static_cast<size_t> (move.index)].name << " to " << move.plain;
    }
}

TEST (ChainEnd, TheShelfLiftsTheTopByTheTrebleSetting)
{
    // The reference's shelf, as the processor's must be: 0 dB in the bass, half the setting at
    // 3500 Hz and close to the whole of it at the top.
    for (const auto treble : { 1.5f, 6.0f })
    {
        auto coefficients = juce::IIRCoefficients::makeHighShelf (44100.0, 3500.0, 1.0, decibelsToFactor (treble));
        juce::IIRFilter shelf;
        shelf.setCoefficients (coefficients);

        std::vector<float> impulseResponse;
        for (int n = 0; n < 4096; ++n)
            impulseResponse.push_back (shelf.processSingleSampleRaw (n == 0 ? 1.0f : 0.0f));

        // clang-format off
        const auto decibelsAt = [&] (double frequency)
        {
            return 20.0 * std::log10 (std::abs (float4test::responseAt (impulseResponse, frequency, 44100.0)));
        };
        // clang-format on

        EXPECT_NEAR (decibelsAt (50.0), 0.0, 0.01) << treble;
        EXPECT_NEAR (decibelsAt (3500.0), treble / 2.0f, 0.01) << treble;
        EXPECT_NEAR (decibelsAt (20000.0), treble, 0.1) << treble;
    }
}
