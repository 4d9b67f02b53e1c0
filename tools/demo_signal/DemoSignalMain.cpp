// hushlon-demo-signal: the demonstration material and its measurements.
//
//   make     builds a noisy recording from real speech clips over generated stationary noise: a
//            noise-only lead-in (for Learn), then the clips with noise-only gaps between them.
//   measure  compares a processed render with the noisy input: noise level in the gaps, speech
//            level (by phase inversion when the render of speech minus noise is given), before
//            and after.
//   delay    finds the delay of one file against another by cross-correlation (a negative
//            delay when --min-lag allows it: the second file runs ahead).

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
// Thrown by fail and caught in main, which prints the message and returns 1.
struct Failure
{
    juce::String message;
};

[[noreturn]] void fail (const juce::String& message)
{
    throw Failure { message };
}

//==============================================================================
class Arguments
{
public:
    // Keeps only the words after the command. argv[0] is the program and argv[1] the command, so
    // collection starts at index 2.
    Arguments (int argc, char** argv)
    {
        for (int i = 2; i < argc; ++i)
            args.add (argv[i]);
    }

    // Returns the word that follows name. An empty fallback marks the option as required, so it
    // must be present. A present option with nothing after it always fails.
    juce::String get (const juce::String& name, const juce::String& fallback = {}) const
    {
        const auto index = args.indexOf (name);
        if (index < 0)
        {
            if (fallback.isEmpty())
                fail ("missing option " + name);
            return fallback;
        }
        if (index + 1 >= args.size())
            fail ("option " + name + " needs a value");
        return args[index + 1];
    }

    bool has (const juce::String& name) const { return args.contains (name); }

    // An absent option gives the fallback. The character check rejects words such as "abc" but
    // accepts any mix of digits, signs, points and exponent letters, which getDoubleValue then
    // parses as far as it can.
    double getNumber (const juce::String& name, double fallback) const
    {
        if (! has (name))
            return fallback;
        const auto text = get (name);
        if (! text.containsOnly ("0123456789.-+eE"))
            fail ("option " + name + " needs a number, not '" + text + "'");
        return text.getDoubleValue();
    }

private:
    juce::StringArray args;
};

//==============================================================================
struct Audio
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

// Reads the whole file into one buffer at the file's own channel count and length. The two
// trailing true flags fill both the left and right channels.
Audio readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        fail ("cannot read audio file " + file.getFullPathName());

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    audio.buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio.buffer, 0, audio.buffer.getNumSamples(), 0, true, true);
    return audio;
}

// Deletes any existing file first, because JUCE's createOutputStream appends to an existing file.
// Samples are written as 32-bit WAV.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        fail ("cannot write " + file.getFullPathName());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (buffer.getNumChannels()), 32, {}, 0));
    // If no writer is made, the unique_ptr still owns the stream and frees it. Ownership passes
    // only once the writer exists.
    if (writer == nullptr)
        fail ("cannot write " + file.getFullPathName());
    stream.release(); // the writer owns it now

    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

//==============================================================================
// Segments: which sample ranges of the made recording hold speech and which only noise.
struct Segment
{
    // Whether the range holds speech or only noise.
    bool speech;
    // First sample of the range.
    int start;
    // One past the last sample; rms treats the range as [start, end).
    int end;
};

// Writes one line per segment, "speech" or "gap" followed by start and end, in the format
// readSegments parses.
void writeSegments (const juce::File& file, const std::vector<Segment>& segments)
{
    juce::String text;
    for (const auto& s : segments)
        text << (s.speech ? "speech " : "gap ") << s.start << " " << s.end << "\n";
    if (! file.replaceWithText (text))
        fail ("cannot write " + file.getFullPathName());
}

// Skips lines that lack exactly three space-separated tokens or do not begin with speech or gap.
// getIntValue turns non-numeric positions into 0. The file must yield at least one segment.
std::vector<Segment> readSegments (const juce::File& file)
{
    if (! file.existsAsFile())
        fail ("cannot read segments file " + file.getFullPathName());

    std::vector<Segment> segments;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        const auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens.size() != 3 || (tokens[0] != "speech" && tokens[0] != "gap"))
            continue;
        segments.push_back ({ tokens[0] == "speech", tokens[1].getIntValue(), tokens[2].getIntValue() });
    }
    if (segments.empty())
        fail ("no segments in " + file.getFullPathName());
    return segments;
}

//==============================================================================
// Pink-ish stationary noise (Paul Kellet's economy filter over white noise), independent per channel.
class NoiseSource
{
public:
    explicit NoiseSource (juce::int64 seed) : random (seed) {}

    // Sums three one-pole low-pass states driven by uniform white noise in [-1, 1), adds a share
    // of the direct white noise, and scales by 0.2. The states carry over between calls, so one
    // source must be drawn in sample order.
    float next()
    {
        const auto white = random.nextFloat() * 2.0f - 1.0f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        return (b0 + b1 + b2 + white * 0.1848f) * 0.2f;
    }

private:
    juce::Random random;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

// Clamps the range to the buffer, so a shifted range that runs past the end measures only the part
// inside. An empty range gives 0. All channels are averaged together: 2 channels of 100 samples
// divide the sum of squares by 200.
double rms (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    start = juce::jlimit (0, buffer.getNumSamples(), start);
    end = juce::jlimit (start, buffer.getNumSamples(), end);
    if (end == start)
        return 0.0;

    double sum = 0.0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = start; i < end; ++i)
            sum += static_cast<double> (buffer.getSample (c, i)) * static_cast<double> (buffer.getSample (c, i));
    return std::sqrt (sum / (static_cast<double> (end - start) * buffer.getNumChannels()));
}

// Floors the level at 1e-12, so silence reads -240 dB rather than minus infinity.
double toDb (double level)
{
    return 20.0 * std::log10 (std::max (level, 1.0e-12));
}

// RMS over the given kind of segment; gaps are trimmed at both ends so that the reducer's
// release after a word does not count as noise.
double levelOver (const juce::AudioBuffer<float>& buffer, const std::vector<Segment>& segments, bool speech, int offset, int trim)
{
    // Weights each segment's RMS by its length, so the result is the RMS of all chosen samples
    // together. For example, two 100-sample gaps at 0.1 and 0.2 give sqrt((0.01·100 + 0.04·100) /
    // 200) ≈ 0.158.
    double sum = 0.0;
    double count = 0.0;
    for (size_t k = 1; k < segments.size(); ++k) // segment 0 is the lead-in used for learning
    {
        const auto& s = segments[k];
        if (s.speech != speech)
            continue;
        // offset shifts every segment to line up with a render delayed by that many samples. trim
        // narrows only the gaps.
        const auto start = s.start + (speech ? 0 : trim) + offset;
        const auto end = s.end - (speech ? 0 : trim) + offset;
        // A gap no longer than twice trim leaves nothing and is skipped.
        if (end <= start)
            continue;
        const auto level = rms (buffer, start, end);
        sum += level * level * (end - start);
        count += end - start;
    }
    // With no matching segments the level is 0, which toDb reports as -240 dB.
    return count > 0.0 ? std::sqrt (sum / count) : 0.0;
}

//==============================================================================
int makeCommand (const Arguments& args)
{
    // --out-dir has no fallback and so is required; the other options have defaults.
    const juce::File speechDir (args.get ("--speech-dir", "/usr/share/sounds/alsa"));
    const juce::File outDir (args.get ("--out-dir"));
    const auto snrDb = args.getNumber ("--snr-db", 15.0);
    const auto leadInSeconds = args.getNumber ("--lead-in", 2.0);
    const auto gapSeconds = args.getNumber ("--gap", 0.8);
    const auto seed = static_cast<juce::int64> (args.getNumber ("--seed", 1.0));

    if (! speechDir.isDirectory())
        fail ("no speech folder " + speechDir.getFullPathName());
    // Also succeeds when the folder already exists.
    if (! outDir.createDirectory())
        fail ("cannot create " + outDir.getFullPathName());

    auto clips = speechDir.findChildFiles (juce::File::findFiles, false, "*.wav");
    // Drops clips whose file name contains "noise" and sorts the rest, so repeated runs use the
    // same clip order.
    clips.removeIf ([] (const juce::File& f) { return f.getFileName().containsIgnoreCase ("noise"); });
    clips.sort();
    if (clips.isEmpty())
        fail ("no speech clips (*.wav) in " + speechDir.getFullPathName());

    double rate = 0.0;
    std::vector<juce::AudioBuffer<float>> speechClips;
    for (const auto& clip : clips)
    {
        auto audio = readWav (clip);
        // The first clip read sets the recording's rate. Clips at any other rate are left out.
        if (rate == 0.0)
            rate = audio.sampleRate;
        if (audio.sampleRate != rate)
            continue; // one rate for the whole recording
        speechClips.push_back (std::move (audio.buffer));
    }

    const auto leadIn = static_cast<int> (leadInSeconds * rate);
    const auto gap = static_cast<int> (gapSeconds * rate);

    // Segment 0 is the noise-only lead-in, and each clip is followed by a gap. For example, at
    // 48000 Hz a 2 s lead-in is [0, 96000). A 30000-sample clip then takes [96000, 126000), and a
    // 0.8 s gap takes [126000, 164400).
    std::vector<Segment> segments { { false, 0, leadIn } };
    int length = leadIn;
    for (const auto& clip : speechClips)
    {
        segments.push_back ({ true, length, length + clip.getNumSamples() });
        length += clip.getNumSamples();
        segments.push_back ({ false, length, length + gap });
        length += gap;
    }

    // The speech track is stereo. Channel 0 of each clip is copied to both channels at its
    // segment's start, and everything else stays silent.
    juce::AudioBuffer<float> speech (2, length);
    speech.clear();
    // clipIndex walks speechClips in the same order in which the speech segments were built.
    size_t clipIndex = 0;
    for (const auto& s : segments)
        if (s.speech)
        {
            const auto& clip = speechClips[clipIndex++];
            for (int c = 0; c < 2; ++c)
                speech.copyFrom (c, s.start, clip, 0, 0, clip.getNumSamples());
        }

    juce::AudioBuffer<float> noise (2, length);
    for (int c = 0; c < 2; ++c)
    {
        // Each channel gets its own seed, so the two channels' noise differs, while the same
        // --seed reproduces the file.
        NoiseSource source (seed + c);
        for (int i = 0; i < length; ++i)
            noise.setSample (c, i, source.next());
    }

    const auto speechLevel = levelOver (speech, segments, true, 0, 0);
    // Scales the noise so its RMS sits snrDb below the RMS of the speech segments. For example,
    // speech at 0.1, raw noise at 0.2 and 15 dB give 0.1 / 0.2 · 10^-0.75 ≈ 0.089.
    const auto noiseGain = static_cast<float> (speechLevel / rms (noise, 0, length) * std::pow (10.0, -snrDb / 20.0));
    noise.applyGain (noiseGain);

    // noisy is speech plus noise and inverted is speech minus noise. Renders of both let measure
    // recover the processed speech by averaging.
    juce::AudioBuffer<float> noisy (speech), inverted (speech);
    for (int c = 0; c < 2; ++c)
    {
        noisy.addFrom (c, 0, noise, c, 0, length, 1.0f);
        inverted.addFrom (c, 0, noise, c, 0, length, -1.0f);
    }

    writeWav (outDir.getChildFile ("noisy.wav"), noisy, rate);
    writeWav (outDir.getChildFile ("noisy-inverted.wav"), inverted, rate);
    writeWav (outDir.getChildFile ("speech.wav"), speech, rate);
    writeSegments (outDir.getChildFile ("segments.txt"), segments);

    std::cout << "made " << outDir.getFullPathName() << "/noisy.wav: " << speechClips.size() << " speech clips over noise, "
              << juce::String (length / rate, 1) << " s at " << rate << " Hz, " << leadInSeconds
              << " s noise-only lead-in, speech " << juce::String (snrDb, 1) << " dB above the noise\n";
    return 0;
}

int measureCommand (const Arguments& args)
{
    const auto segments = readSegments (juce::File (args.get ("--segments")));
    const auto reference = readWav (juce::File (args.get ("--reference")));
    const auto processed = readWav (juce::File (args.get ("--processed")));
    const auto latency = static_cast<int> (args.getNumber ("--latency", 0.0));
    // Trims 0.15 s from each end of every gap, for example 7200 samples at 48000 Hz.
    const auto trim = static_cast<int> (0.15 * reference.sampleRate);

    // The reference gaps are measured in place and the processed gaps shifted by the latency. The
    // dB difference is the noise reduction.
    const auto gapBefore = toDb (levelOver (reference.buffer, segments, false, 0, trim));
    const auto gapAfter = toDb (levelOver (processed.buffer, segments, false, latency, trim));

    std::cout << "noise in the speech gaps: " << juce::String (gapBefore, 1) << " dBFS before, " << juce::String (gapAfter, 1)
              << " dBFS after: reduced by " << juce::String (gapBefore - gapAfter, 1) << " dB\n";

    if (args.has ("--processed-inverted") && args.has ("--speech"))
    {
        // Speech + noise and speech - noise through the same settings: half their sum is the
        // processed speech alone, as far as the processing is the same for both.
        const auto plusMinus = readWav (juce::File (args.get ("--processed-inverted")));
        const auto speech = readWav (juce::File (args.get ("--speech")));

        // Adds only the length the two renders share, then halves each channel over its full
        // length.
        auto processedSpeech = processed.buffer;
        for (int c = 0; c < processedSpeech.getNumChannels(); ++c)
        {
            processedSpeech.addFrom (c, 0, plusMinus.buffer, c, 0,
                                     juce::jmin (processedSpeech.getNumSamples(), plusMinus.buffer.getNumSamples()));
            processedSpeech.applyGain (c, 0, processedSpeech.getNumSamples(), 0.5f);
        }

        // "before" comes from the clean speech file and "after" from the recovered processed
        // speech, shifted by the latency.
        const auto before = toDb (levelOver (speech.buffer, segments, true, 0, 0));
        const auto after = toDb (levelOver (processedSpeech, segments, true, latency, 0));
        std::cout << "speech level: " << juce::String (before, 1) << " dBFS before, " << juce::String (after, 1)
                  << " dBFS after: changed by " << juce::String (after - before, 2) << " dB\n";
    }
    return 0;
}

int delayCommand (const Arguments& args)
{
    const auto reference = readWav (juce::File (args.get ("--reference")));
    const auto processed = readWav (juce::File (args.get ("--processed")));
    const auto maxLag = static_cast<int> (args.getNumber ("--max-lag", 4096.0));
    const auto minLag = static_cast<int> (args.getNumber ("--min-lag", 0.0));
    // --start-seconds, converted at the reference rate, takes precedence over --start given in
    // samples.
    const auto start = args.has ("--start-seconds")
                           ? static_cast<int> (args.getNumber ("--start-seconds", 0.0) * reference.sampleRate)
                           : static_cast<int> (args.getNumber ("--start", 0.0));
    if (minLag > maxLag)
        fail ("--min-lag must not exceed --max-lag");
    // A negative lag reads the processed file before start, so start + minLag must not be negative
    // for the index to stay in range.
    if (start + minLag < 0)
        fail ("--min-lag reaches before the start of the file; start later");

    // At most one second of the reference, shortened so that both ref[start + window - 1] and
    // out[start + window - 1 + maxLag] lie inside their files. For example, rate 48000, both files
    // 100000 samples, start 0 and maxLag 4096 give min(48000, 100000, 95904) = 48000.
    const auto window = juce::jmin (static_cast<int> (reference.sampleRate), reference.buffer.getNumSamples() - start,
                                    processed.buffer.getNumSamples() - start - maxLag);
    if (window <= 0)
        fail ("the files are too short for a delay search of " + juce::String (maxLag) + " samples");

    // Only channel 0 of each file is correlated.
    const auto* ref = reference.buffer.getReadPointer (0);
    const auto* out = processed.buffer.getReadPointer (0);

    // The correlation is a raw dot product. A strictly greater sum is needed to win, so ties keep
    // the smaller lag. If no sum exceeds -1, the result stays at minLag.
    int bestLag = minLag;
    double best = -1.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += static_cast<double> (ref[i]) * static_cast<double> (out[i + lag]);
        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }

    std::cout << "delay: " << bestLag << " samples\n";
    return 0;
}

void printUsage()
{
    std::cout
        << "usage:\n"
           "  hushlon-demo-signal make --out-dir DIR [--speech-dir DIR] [--snr-db 15] [--lead-in 2] [--gap 0.8] [--seed 1]\n"
           "  hushlon-demo-signal measure --segments FILE --reference noisy.wav --processed out.wav [--latency N]\n"
           "                      [--processed-inverted out-inverted.wav --speech speech.wav]\n"
           "  hushlon-demo-signal delay --reference in.wav --processed out.wav [--max-lag 4096] [--min-lag 0]\n"
           "                      [--start N | --start-seconds S]\n";
}
} // namespace

int main (int argc, char** argv)
{
    // With no command, prints usage and exits with 2; --help exits with 0.
    if (argc < 2 || juce::String (argv[1]) == "--help")
    {
        printUsage();
        return argc < 2 ? 2 : 0;
    }

    const juce::String command (argv[1]);
    const Arguments args (argc, argv);

    try
    {
        if (command == "make")
            return makeCommand (args);
        if (command == "measure")
            return measureCommand (args);
        if (command == "delay")
            return delayCommand (args);
        // Any other command word goes to the same error path as a failed option.
        fail ("unknown command '" + command + "' (try --help)");
    }
    catch (const Failure& failure)
    {
        std::cerr << "hushlon-demo-signal: " << failure.message << "\n";
        return 1;
    }
}
