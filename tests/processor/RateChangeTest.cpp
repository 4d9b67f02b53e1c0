// Sample rates as hosts hand them over: through prepareToPlay or only through the block's rate,
// above and below 44.1 kHz, and the same rate again.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/processor/Float4TestSupport.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
// |H(f)| of the processor's detection high-pass (group 0, lane 0) as it stands now, from its
// impulse response.
struct DetectionResponse
{
    DetectionResponse (const HushlonAudioProcessor& processor, double rate) : sampleRate (rate)
    {
        auto filter = probe (processor).noiseReducer().detectionFilters[0];
        filter.x1 = filter.x2 = filter.y1 = filter.y2 = Float4();

        for (int n = 0; n < static_cast<int> (rate); ++n)
            impulseResponse.push_back (filter.process (Float4 (n == 0 ? 1.0f : 0.0f)).lane (0));
    }

    double magnitudeAt (double frequency) const
    {
        return std::abs (float4test::responseAt (impulseResponse, frequency, sampleRate));
    }

    // The frequency at which the response passes sqrt (1/2), found by bisection.
    double minus3dBFrequency() const
    {
        auto low = 1.0, high = 1000.0;
        for (int i = 0; i < 40; ++i)
        {
            const auto mid = std::sqrt (low * high);
            (magnitudeAt (mid) < std::sqrt (0.5) ? low : high) = mid;
        }
        return std::sqrt (low * high);
    }

    double sampleRate;
    std::vector<float> impulseResponse;
};

void processSilence (HushlonAudioProcessor& processor, int samples)
{
    juce::AudioBuffer<float> silence (2, samples);
    silence.clear();
    process (processor, silence);
}

bool smoothingIsClear (const HushlonAudioProcessor& processor)
{
    for (const auto& group : probe (processor).noiseReducer().bandGroups)
        for (size_t k = 0; k < 4; ++k)
            if (laneOf (group.smoothState, k) != 0.0f)
                return false;
    return true;
}
} // namespace

//==============================================================================
TEST (RateChange, TheDetectionHighPassCutsAtItsSettingAtEveryRate)
{
    enum class Route
    {
        prepare,
        blockOnly
    };

    // clang-format off
    struct Case { double rate; float hpfHz; Route route; };
    const Case cases[] {
        { 44100.0, 50.0f, Route::prepare },  { 48000.0, 50.0f, Route::prepare },  { 96000.0, 50.0f, Route::prepare },
        { 48000.0, 50.0f, Route::blockOnly }, { 96000.0, 50.0f, Route::blockOnly },
        { 48000.0, 150.0f, Route::prepare }, { 96000.0, 150.0f, Route::blockOnly },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hpfHz) + " Hz at " + juce::String (c.rate)
                      + (c.route == Route::prepare ? " prepared" : " by block"));

        // The setting is applied at 44.1 kHz first; the rate changes afterwards.
        HushlonAudioProcessor processor;
        setPlain (processor, paramHpf, c.hpfHz);
        processSilence (processor, 16);

        processor.setRateAndBufferSizeDetails (c.rate, 512);
        if (c.route == Route::prepare)
            processor.prepareToPlay (c.rate, 512);
        processSilence (processor, 16);
        ASSERT_EQ (probe (processor).dspSampleRate(), c.rate);

        // A second-order Butterworth high-pass: -3 dB at the setting, -12 dB per octave below.
        // (The single-precision design leaves an error of a few tenths of a percent.)
        const DetectionResponse response (processor, c.rate);
        const auto cutoff = static_cast<double> (c.hpfHz);
        EXPECT_NEAR (response.minus3dBFrequency() / cutoff, 1.0, 0.01);
        EXPECT_NEAR (20.0 * std::log10 (response.magnitudeAt (cutoff / 2.0)), -12.3, 0.2);
    }
}

//==============================================================================
TEST (RateChange, HostRatesUpTo44kHzRunTheDspAt44100)
{
    struct Case
    {
        double hostRate;
        double dspRate;
        int latency;
    };
    const Case cases[] {
        { 22050.0, 44100.0, 882 }, { 32000.0, 44100.0, 882 }, { 44000.0, 44100.0, 882 }, { 44050.0, 44050.0, 881 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);

        for (const auto prepared : { true, false })
        {
            HushlonAudioProcessor processor;
            processor.setRateAndBufferSizeDetails (c.hostRate, 512);
            if (prepared)
                processor.prepareToPlay (c.hostRate, 512);

            learnFrom (processor, noiseBuffer (2, 512, 1));
            auto block = noiseBuffer (2, 512, 2);
            process (processor, block);

            // Without preparation, only a rate above 44 kHz reaches the DSP from the block.
            const auto expectedRate = prepared || c.hostRate > 44000.0 ? c.dspRate : 44100.0;
            const auto expectedLatency = prepared || c.hostRate > 44000.0 ? c.latency : 882;
            EXPECT_EQ (probe (processor).dspSampleRate(), expectedRate) << prepared;
            EXPECT_EQ (probe (processor).noiseReducer().sampleRate, expectedRate) << prepared;
            EXPECT_EQ (processor.getLatencySamples(), expectedLatency) << prepared;
            EXPECT_EQ (probe (processor).noiseReducer().bandGroups[2].getWindowSamples(), expectedLatency) << prepared;
        }
    }
}

//==============================================================================
TEST (RateChange, PreparingAtTheSameRateKeepsTheExpanderRunning)
{
    // Two processors with one history; one of them is prepared again at the rate it runs at (or
    // at a rate that counts as it). Their outputs stay the same to the bit.
    for (const auto& [running, again] : { std::pair { 48000.0, 48000.0 }, std::pair { 44100.0, 22050.0 } })
    {
        SCOPED_TRACE (juce::String (running) + " then " + juce::String (again));
        HushlonAudioProcessor steady, reprepared;

        for (auto* processor : { &steady, &reprepared })
        {
            processor->setRateAndBufferSizeDetails (running, 512);
            processor->prepareToPlay (running, 512);
            learnFrom (*processor, noiseBuffer (2, 2048, 1, 0.05f));
            auto block = noiseBuffer (2, 1500, 2);
            process (*processor, block);
        }

        ASSERT_FALSE (smoothingIsClear (reprepared));
        reprepared.prepareToPlay (again, 512);
        EXPECT_FALSE (smoothingIsClear (reprepared));

        const auto input = noiseBuffer (2, 3000, 3);
        const auto a = processed (steady, input);
        const auto b = processed (reprepared, input);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 3000; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
    }
}

//==============================================================================
TEST (RateChange, ANewRateClearsTheSmoothingOfEveryGroup)
{
    for (const auto prepared : { true, false })
    {
        HushlonAudioProcessor processor;
        learnFrom (processor, noiseBuffer (2, 2048, 1, 0.05f));
        auto block = noiseBuffer (2, 1024, 2);
        process (processor, block);
        ASSERT_FALSE (smoothingIsClear (processor));

        processor.setRateAndBufferSizeDetails (96000.0, 512);
        if (prepared)
            processor.prepareToPlay (96000.0, 512);
        else
            processSilence (processor, 0);

        EXPECT_TRUE (smoothingIsClear (processor)) << prepared;
    }
}
