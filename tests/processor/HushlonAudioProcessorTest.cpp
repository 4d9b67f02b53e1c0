#include <gtest/gtest.h>

#include "processor/HushlonAudioProcessor.h"

namespace
{
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    if (! in.isDisabled())
        layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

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
    EXPECT_NEAR (static_cast<double> (processor.lastProcessTimeMs.load()),
                 static_cast<double> (juce::Time::currentTimeMillis()), 5000.0);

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

    struct Case { juce::AudioChannelSet in, out; bool supported; };
    const Case cases[] {
        { mono, mono, true },
        { stereo, stereo, true },
        { mono, stereo, false },
        { stereo, mono, false },
        { surround, surround, false },
        { juce::AudioChannelSet::disabled(), stereo, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (HushlonAudioProcessor, AaxIdsForMonoAndStereo)
{
    HushlonAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (mono, mono, false), fourCharCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, false), fourCharCode ("jcab"));

    juce::AudioProcessor& base = processor;
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, true),
               base.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (stereo, stereo, true));
}
