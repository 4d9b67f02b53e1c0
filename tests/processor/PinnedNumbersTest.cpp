// The numbers the processor computes, to the bit, against the plain scalar code in ScalarMaths.h
// (the four-lane exponential, logarithm, sine, cosine and tangent) and against scalar code
// written here from the formulas of the filter designs (the crossover and detection filter
// coefficients at 44.1 and 48 kHz). The other bit-exactness tests compare two builds of the same
// templates, which share every constant; these do not, so a slip in a constant or in the order of
// two operations shows here.
//
// The scalar code works in single precision with one rounding per operation, in the order
// written (the build keeps floating-point contraction off).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "processor/CrossoverBlock.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/ProcessorTestSupport.h"
#include "tests/processor/ScalarMaths.h"

using namespace processor_test;
using crossover_test::crossoverBlockOf;

namespace
{
//==============================================================================
// Input tables: dense where the processor evaluates the functions, plus the edges.

std::vector<float> evenly (float from, float to, int count)
{
    std::vector<float> values;
    for (int k = 0; k < count; ++k)
        values.push_back (from + (to - from) * static_cast<float> (k) / static_cast<float> (count - 1));
    return values;
}

std::vector<float> expInputs()
{
    auto inputs = evenly (-90.0f, 90.0f, 4001);
    for (const auto x : evenly (-1.0f, 1.0f, 2001))
        inputs.push_back (x);
    // The band groups' time coefficients: exp (-1 / (rate x seconds)).
    for (const auto x : evenly (-0.03f, -1.0e-6f, 1000))
        inputs.push_back (x);
    for (const auto x : { 0.0f, -0.0f, 88.3762626647949f, -88.3762626647949f, 87.68f, -87.68f, 100.0f, -100.0f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
        inputs.push_back (x);
    return inputs;
}

std::vector<float> logInputs()
{
    std::vector<float> inputs;
    // Every binade of the normal range, and a dense stretch from 1e-4 to 10 (levels and gains).
    for (uint32_t bits = 0x00800000u; bits < 0x7F800000u; bits += 0x0001F3C1u)
        inputs.push_back (floatOf (bits));
    for (const auto x : evenly (-4.0f, 1.0f, 4001))
        inputs.push_back (std::pow (10.0f, x));
    // Mantissas on either side of sqrt (1/2), where the reduction changes branch.
    for (const auto centre : { 0.70710677f, 1.4142135f, 0.0017263349f, 2896.3094f })
        for (int ulps = -256; ulps <= 256; ++ulps)
            inputs.push_back (floatOf (static_cast<uint32_t> (static_cast<int32_t> (bitsOf (centre)) + ulps)));
    for (const auto x : { 1.0f, 0.5f, 10.0f, 1.0e-5f, FLT_MIN, FLT_MAX, 1.0e-40f, 0.0f, -0.0f, -1.0f, -FLT_MAX,
                          std::numeric_limits<float>::infinity() })
        inputs.push_back (x);
    return inputs;
}

std::vector<float> angleInputs()
{
    // The designs' range (0 to pi/2) densely, then whole turns either way.
    auto inputs = evenly (0.0f, 1.5707964f, 4001);
    for (const auto x : evenly (-40.0f, 40.0f, 4001))
        inputs.push_back (x);
    // Either side of the odd multiples of pi/4, where the octant changes.
    for (int k = 1; k < 50; k += 2)
        for (int ulps = -64; ulps <= 64; ++ulps)
        {
            const auto edge = static_cast<float> (k) / 1.27323954f;
            inputs.push_back (floatOf (static_cast<uint32_t> (static_cast<int32_t> (bitsOf (edge)) + ulps)));
        }
    for (const auto x : { 0.0f, -0.0f, 2.35619449f, 1.0e-6f, 0.0071237f })
        inputs.push_back (x);
    return inputs;
}

// Evaluates fn four lanes at a time (every input in every lane once) and compares each lane
// with the scalar result. A NaN must be the same NaN.
template <typename Vector, typename Scalar>
void expectPinned (const char* name, const std::vector<float>& inputs, Vector&& vectorFn, Scalar&& scalarFn)
{
    int failures = 0;

    for (size_t shift = 0; shift < 4 && failures < 10; ++shift)
        for (size_t i = 0; i + 4 <= inputs.size() && failures < 10; i += 4)
        {
            float lanes[4];
            for (size_t k = 0; k < 4; ++k)
                lanes[k] = inputs[i + (k + shift) % 4];

            const Float4 result = vectorFn (Float4 (lanes[0], lanes[1], lanes[2], lanes[3]));

            for (int k = 0; k < 4; ++k)
            {
                const auto expected = bitsOf (scalarFn (lanes[k]));
                if (result.laneBits (k) != expected)
                {
                    ++failures;
                    ADD_FAILURE() << name << " (" << lanes[k] << ") = 0x" << std::hex << result.laneBits (k) << ", expected 0x"
                                  << expected;
                }
            }
        }
}

TEST (PinnedNumbers, ExpLogSineCosineAndTangent)
{
    // clang-format off
    expectPinned ("exp4", expInputs(), [] (Float4 v) { return exp4 (v); }, scalarExp);
    expectPinned ("log4", logInputs(), [] (Float4 v) { return log4 (v); }, scalarLog);
    expectPinned ("sine", angleInputs(), [] (Float4 v) { return sincos4 (v).sine; }, [] (float x) { return scalarSinCos (x).sine; });
    expectPinned ("cosine", angleInputs(), [] (Float4 v) { return sincos4 (v).cosine; }, [] (float x) { return scalarSinCos (x).cosine; });
    expectPinned ("tan4", angleInputs(), [] (Float4 v) { return tan4 (v); }, scalarTan);

    // The one static vector, and the two conversions built on these functions.
    EXPECT_EQ (ln10Vector.laneBits (2), bitsOf (scalarLog (10.0f)));
    expectPinned ("toDecibels4", logInputs(), [] (Float4 v) { return toDecibels4 (v); },
                  [] (float x) { return (scalarLog (x) / scalarLog (10.0f)) * 20.0f; });
    expectPinned ("fromDecibels4", evenly (-800.0f, 60.0f, 4001), [] (Float4 v) { return fromDecibels4 (v); },
                  [] (float d) { return scalarExp ((d / 20.0f) * scalarLog (10.0f)); });
    // clang-format on
}

//==============================================================================
// The crossover designs. A section pair designed at frequency f (the processor's rate in each
// section): w = f pi / rate, K = tan (w), s = the sine of 3 pi / 4, D = (K K + (K + K) s) + 1.
struct SectionCoefficients
{
    float c1, c2, gain, b1;
};

SectionCoefficients scalarSection (float frequency, float rate, bool lowPass)
{
    const float w = (frequency * 3.14159274f) / rate;
    const float k = scalarTan (w);
    const float s = scalarSinCos (2.35619449f).sine;
    const float d = (k * k + (k + k) * s) + 1.0f;

    SectionCoefficients c;
    c.c1 = ((1.0f - k * k) + (1.0f - k * k)) / d;
    c.c2 = (0.0f - ((k * k - (k + k) * s) + 1.0f)) / d;
    c.gain = lowPass ? (k * k) / d : 1.0f / d;
    c.b1 = lowPass ? 2.0f : -2.0f;
    return c;
}

TEST (PinnedNumbers, CrossoverCoefficientsAt44100And48000)
{
    const auto* f = crossover_test::frequencies;

    // Per block, the frequencies a, b and c of each lane: the coarse block splits at the group
    // edges, the fine block's lane k within group k.
    struct Split
    {
        float a[4], b[4], c[4];
    };
    const Split coarse { { f[3], f[3], f[3], f[3] }, { f[7], f[7], f[7], f[7] }, { f[11], f[11], f[11], f[11] } };
    const Split fine { { f[0], f[4], f[8], f[12] }, { f[1], f[5], f[9], f[13] }, { f[2], f[6], f[10], f[14] } };

    // Node n: which frequency, and which pairs it designs (low-pass: sections 0, 1; high-pass: 2, 3).
    // clang-format off
    enum Which { A, B, C };
    struct Node { Which frequency; bool lowPair, highPair; };
    const Node nodes[9] { { A, true, false }, { B, true, true }, { C, true, true }, { A, false, true }, { B, true, false },
                          { C, true, true },  { B, false, true }, { C, true, false }, { C, false, true } };
    // clang-format on

    for (const auto rate : { 44100.0, 48000.0 })
    {
        HushlonAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);

        for (int b = 0; b < 4; ++b)
        {
            const auto block = crossoverBlockOf (probe (processor).noiseReducer(), b);
            const auto& split = b % 2 == 0 ? coarse : fine;

            for (size_t n = 0; n < 9; ++n)
                for (size_t s = 0; s < 4; ++s)
                {
                    const auto lowPass = s < 2;
                    if (lowPass ? ! nodes[n].lowPair : ! nodes[n].highPair)
                        continue;

                    const auto& section = block.nodes[n].sections[s];

                    for (int lane = 0; lane < 4; ++lane)
                    {
                        const auto l = static_cast<size_t> (lane);
                        const auto frequency = nodes[n].frequency == A ? split.a[l]
                                                                       : (nodes[n].frequency == B ? split.b[l] : split.c[l]);
                        const auto expected = scalarSection (frequency, static_cast<float> (rate), lowPass);

                        ASSERT_EQ (section.sampleRate.laneBits (lane), bitsOf (static_cast<float> (rate)));
                        ASSERT_EQ (section.c1.laneBits (lane), bitsOf (expected.c1))
                            << rate << " block " << b << " node " << n << " section " << s << " lane " << lane;
                        ASSERT_EQ (section.c2.laneBits (lane), bitsOf (expected.c2))
                            << rate << " block " << b << " node " << n << " section " << s << " lane " << lane;
                        ASSERT_EQ (section.gain.laneBits (lane), bitsOf (expected.gain))
                            << rate << " block " << b << " node " << n << " section " << s << " lane " << lane;
                        ASSERT_EQ (section.b1.laneBits (lane), bitsOf (expected.b1))
                            << rate << " block " << b << " node " << n << " section " << s << " lane " << lane;
                    }
                }
        }
    }
}

//==============================================================================
// The detection high-pass designed for a cutoff in Hz at the processor's rate.
struct HighPassCoefficients
{
    float b0, b1, b2, c1, c2;
};

HighPassCoefficients scalarHighPass (float hpf, double rate)
{
    const float inverse = 1.0f / static_cast<float> (rate);
    const float w = (((3.1415927f * 2.0f) * hpf) * inverse) * 0.5f;
    const auto sc = scalarSinCos (w);
    const float k = sc.sine / sc.cosine;
    const float root2 = std::sqrt (2.0f);
    const float d = ((root2 * k) + 1.0f) + k * k;

    return { 1.0f / d, -2.0f / d, 1.0f / d, ((k * k - 1.0f) * -2.0f) / d, (-((1.0f - root2 * k) + k * k)) / d };
}

TEST (PinnedNumbers, DetectionHighPassCoefficientsAt44100And48000)
{
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto normalised : { 0.25f, 0.6f, 1.0f, 0.005f })
        {
            HushlonAudioProcessor processor;
            processor.setRateAndBufferSizeDetails (rate, 512);
            processor.prepareToPlay (rate, 512);
            setNormalised (processor, paramHpf, normalised);
            juce::AudioBuffer<float> block (2, 8);
            block.clear();
            process (processor, block);

            // The plain value as every reader forms it: n (max - min) + min.
            const auto hpf = normalised * (200.0f - 0.0f) + 0.0f;
            const auto expected = scalarHighPass (hpf, rate);

            for (const auto& filter : probe (processor).noiseReducer().detectionFilters)
                for (int lane = 0; lane < 4; ++lane)
                {
                    EXPECT_EQ (filter.b0.laneBits (lane), bitsOf (expected.b0)) << hpf << " Hz at " << rate;
                    EXPECT_EQ (filter.b1.laneBits (lane), bitsOf (expected.b1)) << hpf << " Hz at " << rate;
                    EXPECT_EQ (filter.b2.laneBits (lane), bitsOf (expected.b2)) << hpf << " Hz at " << rate;
                    EXPECT_EQ (filter.c1.laneBits (lane), bitsOf (expected.c1)) << hpf << " Hz at " << rate;
                    EXPECT_EQ (filter.c2.laneBits (lane), bitsOf (expected.c2)) << hpf << " Hz at " << rate;
                }
        }
}
} // namespace
