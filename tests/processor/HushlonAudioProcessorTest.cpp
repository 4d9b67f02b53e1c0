/*
 * Checks what the processor declares to a host and how it behaves under a host's threads. The
 * early tests cover its name, parameter count, start-up state, its one fixed "Default" program,
 * its stereo buses, the layouts it accepts (matching mono or stereo only) and its AAX ids. A
 * counting test runs one processed and one bypassed block per step through a learn cycle and a
 * rate change, and requires no allocation and no free. A concurrency test runs processBlock under
 * the callback lock while other threads automate, query latency and save or restore state. The
 * last test checks that only an LV2 instance announces every current parameter value when
 * prepared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "processor/HushlonAudioProcessor.h"
#include "tests/processor/AllocationCounter.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
// A disabled input set adds no input bus at all, so the disabled case tests a layout with only an
// output bus.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    if (! in.isDisabled())
        layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Packs four characters big-endian, so the first character becomes the most significant byte, as
// four-character codes are read.
juce::int32 fourCharCode (const char* code)
{
    return static_cast<juce::int32> (juce::ByteOrder::bigEndianInt (code));
}
} // namespace

TEST (HushlonAudioProcessor, StartsWithoutProfileAndWithDefaults)
{
    HushlonAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Hushlon");
    EXPECT_EQ (processor.getParameters().size(), 10);
    EXPECT_EQ (processor.learnState.load(), learnNoProfile);
    EXPECT_FALSE (processor.hostIsPlaying.load());
    // lastProcessTimeMs starts near the time of construction, allowed to be up to five seconds
    // away from the current clock.
    EXPECT_NEAR (static_cast<double> (processor.lastProcessTimeMs.load()), static_cast<double> (juce::Time::currentTimeMillis()),
                 5000.0);

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
}

// Hosts list the one program by its name (VST3's program list, LV2's generated preset); a
// nameless one fails VST3 validation.
TEST (HushlonAudioProcessor, HasOneProgramNamedDefault)
{
    HushlonAudioProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");

    // Selecting the only program and renaming it both leave it unchanged: the name stays
    // "Default".
    processor.setCurrentProgram (0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (HushlonAudioProcessor, DeclaresOneStereoBusEachWay)
{
    HushlonAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (HushlonAudioProcessor, SupportsMatchingMonoAndStereoLayoutsOnly)
{
    HushlonAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();

    // clang-format off
    struct Case { juce::AudioChannelSet in, out; bool supported; };
    // Only in and out sets that are equal and either mono or stereo are supported; a bus missing
    // on one side is rejected.
    const Case cases[] {
        { mono, mono, true },
        { stereo, stereo, true },
        { mono, stereo, false },
        { stereo, mono, false },
        { surround, surround, false },
        { juce::AudioChannelSet::disabled(), stereo, false },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (HushlonAudioProcessor, AaxIdsForMonoAndStereo)
{
    HushlonAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // Mono and stereo each get their own fixed code.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (mono, mono, false), fourCharCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, false), fourCharCode ("jcab"));

    juce::AudioProcessor& base = processor;
    // With the third argument true, the processor's answer must equal the base class's own
    // implementation for the same buses.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, true),
               base.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (stereo, stereo, true));
}

// The render thread gives no memory back either: free can take the allocator's lock, and a block
// freed there was allocated somewhere it should not have been.
TEST (HushlonAudioProcessor, ProcessingFreesNothing)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer or ThreadSanitizer";

    HushlonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // clang-format off
    const std::pair<const char*, std::function<void()>> steps[] {
        { "no profile", [] {} },
        { "learn pressed", [&] { setNormalised (processor, paramLearn, 1.0f); } },
        { "learning", [] {} },
        { "learn released", [&] { setNormalised (processor, paramLearn, 0.0f); } },
        { "every setting moved", [&]
          {
              for (int i = 0; i < numParameters; ++i)
                  if (i != paramLearn)
                      setNormalised (processor, static_cast<ParameterIndex> (i), 0.2f);
          } },
        { "rate change", [&] { processor.setRateAndBufferSizeDetails (96000.0, 256); } },
    };
    // clang-format on

    juce::MidiBuffer midi;
    unsigned seed = 0;

    // Each step first applies its change, outside the count, and then counts one processed and one
    // bypassed block.
    for (const auto& [what, change] : steps)
    {
        change();
        auto block = noiseBuffer (2, 256, ++seed);
        auto bypassed = noiseBuffer (2, 256, ++seed);

        allocation_counter::start();
        processor.processBlock (block, midi);
        processor.processBlockBypassed (bypassed, midi);
        const auto allocations = allocation_counter::stop();

        EXPECT_EQ (allocations, 0) << what;
        // Frees are checked as well as allocations, for the same counted span.
        EXPECT_EQ (allocation_counter::frees(), 0) << what;
    }
}

// What a host does from its other threads while the render thread processes under the callback
// lock, as the wrappers do: automation (the Lookahead switch among it, so that the latency
// changes), the latency query that follows, state saved and restored, and the fields the editor
// reads. Under ThreadSanitizer (scripts/tsan.sh) this shows any access the threads do not
// hand over safely.
TEST (HushlonAudioProcessor, HostThreadsAroundTheRenderThread)
{
    HushlonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    // A profile is learned before the threads start, so the saved state that is restored holds a
    // profile.
    learnFrom (processor, noiseBuffer (2, 2048, 1, 0.05f));
    const auto saved = stateOf (processor);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread render (
        [&]
        {
            juce::MidiBuffer midi;
            auto block = noiseBuffer (2, 256, 2);

            while (! stop.load())
            {
                // The render thread holds the callback lock around each block, as plug-in wrappers
                // do, while the other threads call in without it.
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (block, midi);
                ++blocks;
            }
        });

    std::thread automation (
        [&]
        {
            std::mt19937 rng (3);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);

            for (int step = 0; ! stop.load(); ++step)
            {
                // Lookahead flips on every step, so the latency alternates between 0 and the
                // lookahead length.
                setNormalised (processor, paramLookahead, step % 2 == 0 ? 0.0f : 1.0f);
                setNormalised (processor, paramThreshold, unit (rng));
                // Learn is pressed on every seventh step and released otherwise, so learning
                // starts and stops during the run.
                setNormalised (processor, paramLearn, step % 7 == 0 ? 1.0f : 0.0f);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    std::set<int> latencies;
    int restores = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (300);

    // Runs for at least 300 ms and for at least 100 blocks, so the threads overlap even on a slow
    // machine.
    while (std::chrono::steady_clock::now() < end || blocks.load() < 100)
    {
        latencies.insert (processor.getLatencySamples());

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // A saved state has the same size whatever the other threads are doing.
        EXPECT_EQ (state.getSize(), saved.getSize());

        // Restoring repeatedly undoes the automation's changes while the render thread keeps
        // processing.
        processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        ++restores;

        EXPECT_GE (processor.learnState.load(), learnNoProfile);
        EXPECT_GT (processor.lastProcessTimeMs.load(), 0);
    }

    stop = true;
    automation.join();
    render.join();

    // The Lookahead switch reached the latency while the threads ran.
    EXPECT_TRUE (latencies.count (0) == 1 && latencies.size() >= 2) << latencies.size();
    EXPECT_GT (restores, 0);

    // After the threads stop, a block on the main thread still gives finite output.
    auto block = noiseBuffer (2, 256, 4);
    process (processor, block);
    EXPECT_TRUE (allFinite (block));
}

// JUCE's LV2 wrapper publishes a parameter's value to the host only when its processor listener
// hears of a change; a new instance must tell it every value once, as it stands, when the
// wrapper prepares it. No other format hears anything: to a VST3 host that would be the user
// moving every parameter, written as automation.
TEST (HushlonAudioProcessor, PreparedAsAnLv2ItTellsTheWrapperEveryCurrentValue)
{
    // Records the last value heard for each parameter index and counts changes and gesture calls
    // separately.
    struct Heard final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            values[index] = value;
            ++changes;
        }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::map<int, float> values;
        int changes = 0, gestures = 0;
    };

    using Wrapper = juce::AudioProcessor::WrapperType;

    for (const auto wrapper : { Wrapper::wrapperType_LV2, Wrapper::wrapperType_VST3, Wrapper::wrapperType_Standalone,
                                Wrapper::wrapperType_AudioUnit, Wrapper::wrapperType_Undefined })
    {
        // The wrapper type applies to the next processor constructed, and is reset right
        // afterwards so that later instances are Undefined.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        HushlonAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (Wrapper::wrapperType_Undefined);
        ASSERT_EQ (processor.wrapperType, wrapper);

        // Values that are not the defaults, set without telling anyone.
        std::vector<float> current;
        for (auto* parameter : processor.getParameters())
        {
            // Distinct values 0.05, 0.14, 0.23 and so on, set through setValue, which does not
            // notify listeners.
            parameter->setValue (0.05f + 0.09f * static_cast<float> (current.size()));
            current.push_back (parameter->getValue());
            // A value equal to the default would be indistinguishable from one that was never set.
            ASSERT_NE (current.back(), parameter->getDefaultValue());
        }

        Heard heard;
        processor.addListener (&heard);
        // The listener is attached only around preparation, so only what prepareToPlay announces
        // is counted.
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        processor.removeListener (&heard);

        const auto name = juce::AudioProcessor::getWrapperTypeDescription (wrapper);
        EXPECT_EQ (heard.gestures, 0) << name;

        // LV2 must hear exactly one change for each parameter, carrying the value as currently
        // set; every other wrapper hears none.
        if (wrapper == Wrapper::wrapperType_LV2)
        {
            EXPECT_EQ (heard.changes, numParameters) << name;
            for (int i = 0; i < numParameters; ++i)
                EXPECT_EQ (heard.values[i], current[static_cast<size_t> (i)]) << name << " " << i;
        }
        else
        {
            EXPECT_EQ (heard.changes, 0) << name;
        }
    }
}
