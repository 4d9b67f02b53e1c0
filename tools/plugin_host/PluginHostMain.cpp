// A command-line host for the built plug-in: loads the VST3 bundle or the LV2 plug-in through
// JUCE's own hosting, prints its buses, parameters and latency, and renders WAV files through it
// with a script of timed parameter changes.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "Lv2StartUp.h"

namespace
{
// Printed to the standard output for --help (exit 0), and to the error output when no argument is
// given (exit 2). A rejected option prints only its own error message.
const char* const usageText = R"(hushlon-plugin-host: loads a built VST3 or LV2 plug-in and renders audio through it.

Usage:
  hushlon-plugin-host --vst3 BUNDLE [render options]
  hushlon-plugin-host --lv2 URI [--lv2-path DIRS] [render options]
  hushlon-plugin-host --lv2 URI [--lv2-path DIRS] --lv2-startup [--rate HZ] [--block-size N]
  hushlon-plugin-host --generate-noise FILE [--seconds S] [--rate HZ] [--channels N]
  hushlon-plugin-host --analyse FILE
  hushlon-plugin-host --help

Loading a plug-in prints its description, its buses, its parameters (index, ID as the format
reports it, name, plain range and default, normalised default), its programs, the parameter
values and gestures the plug-in reported to the host while it was prepared and in its first
block (without rendering), and its latency in samples:
without rendering, after one block of silence (LV2 reports latency only from processing);
when rendering, as it stands after the render.

  --vst3 BUNDLE        the .vst3 bundle, e.g. build/Hushlon_artefacts/Release/VST3/Hushlon.vst3
  --lv2 URI            the plug-in's URI, e.g. urn:ormwick:hushlon
  --lv2-path DIRS      folders holding .lv2 bundles, separated by ':' or ';' (default:
                       $LV2_PATH); only these are searched. JUCE's LV2 hosting reads ~/.lv2,
                       /usr/lib/lv2 and /usr/local/lib/lv2 when it starts, so a copy of the
                       plug-in installed there would be found first: the host then refuses to
                       run. What the LV2 library says about other plug-ins while it reads
                       those folders is shown on the standard output, marked "lilv:".

  --lv2-startup        instead of JUCE's hosting, which restores a saved state into every
                       instance it prepares, start the LV2 as a host starts a new instance:
                       instantiate, activate, run one block of silence, and list the parameter
                       values the plug-in reports (patch:Set) without any state restored

Render options (rendering happens when --input and --output are both given):
  --input FILE         audio file to process (WAV or AIFF); the plug-in runs at its rate,
                       with as many channels as it has (1 or 2)
  --output FILE        WAV file to write, 32-bit float, same rate, channels and length as the
                       input; the plug-in's latency is not compensated
  --block-size N       samples per processing block (default 512)
  --rate HZ            sample rate for preparing the plug-in when nothing is rendered
                       (default 44100)
  --set P=V@T          set parameter P to normalised value V (0 to 1) at time T seconds; the
                       change is applied at the start of the block that contains T, so a value
                       holds until the next change (e.g. --set 8Learn=1@0 --set 8Learn=0@2.5
                       holds Learn over the first 2.5 seconds). P is matched against the ID the
                       format reports, then the name, then the index the host lists (LV2 lists
                       the parameters in its own order), then as the plug-in's own ID, its
                       index followed by its name ("8Learn"), by the name after the digits.
                       May be given any number of times.

Test signals:
  --generate-noise FILE  writes white noise at -20 dBFS peak (fixed seed) as a 32-bit float WAV
  --seconds S            its length (default 1)
  --channels N           its channel count (default 2)
  --analyse FILE         prints frames, channels, rate, peak, RMS and the number of samples
                         that are not finite

Exit status: 0 on success, 1 when a plug-in, file or parameter cannot be used, 2 on bad usage.
)";

// run maps this to exit status 2.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reaches run's std::exception handler, exit status 1, as does the runtime_error thrown by
// runLv2StartUp.
struct HostError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::string toStd (const juce::String& text)
{
    return text.toStdString();
}

// Six significant digits: 44100 gives "44100", 0.333333333 gives "0.333333", and 1e-7 gives
// "1e-07".
std::string formatNumber (double value)
{
    std::ostringstream stream;
    stream << std::setprecision (6) << value;
    return stream.str();
}

// Surrounding spaces are trimmed. Empty text, or any character outside digits, '.', signs and e/E,
// is a usage error. The number itself comes from JUCE's parser.
double parseNumber (const juce::String& text, const juce::String& what)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        throw UsageError (toStd (what + ": \"" + text + "\" is not a number"));

    return trimmed.getDoubleValue();
}

// Digits only, so no sign is accepted. The value is read as 64-bit and range-checked before
// narrowing: "70000" for --block-size, whose upper bound is 65536, is rejected.
int parseCount (const juce::String& text, const juce::String& what, int lowest, int highest)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        throw UsageError (toStd (what + ": \"" + text + "\" is not a whole number"));

    const auto value = trimmed.getLargeIntValue();

    if (value < lowest || value > highest)
        throw UsageError (toStd (what + " must lie between " + juce::String (lowest) + " and " + juce::String (highest)));

    return static_cast<int> (value);
}

//==============================================================================
struct ParameterChange
{
    // Kept as the user wrote it, for lookup and messages.
    juce::String key;
    float value = 0.0f;
    double seconds = 0.0;
    // Filled by runPlugin from key before rendering.
    juce::AudioProcessorParameter* parameter = nullptr;
    // Filled by render: the sample the change is due at, clamped to the input's length.
    juce::int64 samplePosition = 0;
};

ParameterChange parseChange (const juce::String& text)
{
    const auto equals = text.indexOfChar ('=');
    const auto at = text.lastIndexOfChar ('@');

    if (equals <= 0 || at < equals)
        throw UsageError (toStd ("--set expects PARAMETER=VALUE@SECONDS, got \"" + text + "\""));

    ParameterChange change;
    change.key = text.substring (0, equals);

    const auto value = parseNumber (text.substring (equals + 1, at), "--set " + change.key);

    // Both ends are allowed: 0 and 1 pass.
    if (! (value >= 0.0 && value <= 1.0))
        throw UsageError (toStd ("--set " + change.key + ": the normalised value must lie between 0 and 1"));

    change.value = static_cast<float> (value);
    change.seconds = parseNumber (text.substring (at + 1), "--set " + change.key + " time");

    // The negated form and isfinite together reject an infinite time: "1e999" passes the character
    // check, parses to infinity and is refused here.
    if (! (change.seconds >= 0.0) || ! std::isfinite (change.seconds))
        throw UsageError (toStd ("--set " + change.key + ": the time must be zero or more seconds"));

    return change;
}

struct Options
{
    juce::String vst3Bundle, lv2Uri, lv2Path;
    juce::File input, output, noiseFile, analyseFile;
    int blockSize = 512;
    double rate = 44100.0;
    double seconds = 1.0;
    int channels = 2;
    bool help = false;
    bool lv2StartUp = false;
    std::vector<ParameterChange> changes;
};

// A later option overwrites an earlier one, except --set, which adds a change each time. next()
// takes the following argument even when it starts with "--". The checks after the loop enforce
// the combinations that the usage text describes.
Options parseOptions (const juce::StringArray& args)
{
    Options options;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& option = args[i];

        const auto next = [&]
        {
            if (i + 1 >= args.size())
                throw UsageError (toStd (option + " needs a value"));

            return args[++i];
        };

        // clang-format off
        if (option == "--help" || option == "-h")                options.help = true;
        else if (option == "--vst3")                             options.vst3Bundle = next();
        else if (option == "--lv2")                              options.lv2Uri = next();
        else if (option == "--lv2-path")                         options.lv2Path = next();
        else if (option == "--lv2-startup")                      options.lv2StartUp = true;
        else if (option == "--input")                            options.input = cwd.getChildFile (next());
        else if (option == "--output")                           options.output = cwd.getChildFile (next());
        else if (option == "--generate-noise")                   options.noiseFile = cwd.getChildFile (next());
        else if (option == "--analyse" || option == "--analyze") options.analyseFile = cwd.getChildFile (next());
        else if (option == "--block-size")                       options.blockSize = parseCount (next(), option, 1, 1 << 16);
        else if (option == "--channels")                         options.channels = parseCount (next(), option, 1, 64);
        else if (option == "--set")                              options.changes.push_back (parseChange (next()));
        // clang-format on
        else if (option == "--rate")
        {
            options.rate = parseNumber (next(), option);

            if (! (options.rate >= 1000.0 && options.rate <= 768000.0))
                throw UsageError ("--rate must lie between 1000 and 768000 Hz");
        }
        else if (option == "--seconds")
        {
            options.seconds = parseNumber (next(), option);

            if (! (options.seconds > 0.0 && options.seconds <= 3600.0))
                throw UsageError ("--seconds must be more than 0 and at most 3600");
        }
        else
        {
            throw UsageError (toStd ("unknown option \"" + option + "\" (see --help)"));
        }
    }

    // Exactly one mode is needed, unless --help was given, which skips the check.
    const auto modes = int (options.vst3Bundle.isNotEmpty()) + int (options.lv2Uri.isNotEmpty())
                       + int (options.noiseFile != juce::File()) + int (options.analyseFile != juce::File());

    if (! options.help && modes != 1)
        throw UsageError ("give exactly one of --vst3, --lv2, --generate-noise or --analyse (see --help)");

    // Both or neither: rendering needs both files.
    if ((options.input != juce::File()) != (options.output != juce::File()))
        throw UsageError ("--input and --output go together");

    // Testing input suffices, since output without input was already refused.
    if (options.lv2StartUp && (options.lv2Uri.isEmpty() || options.input != juce::File() || ! options.changes.empty()))
        throw UsageError ("--lv2-startup goes with --lv2 and neither renders nor sets parameters");

    return options;
}

//==============================================================================
std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormatManager& formats, const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader;

    if (file.existsAsFile())
        reader.reset (formats.createReaderFor (file));

    if (reader == nullptr)
        throw HostError (toStd ("cannot read audio file " + file.getFullPathName()));

    // An empty or unreadable header, a file without channels, or a zero rate is refused before any
    // buffer is made.
    if (reader->lengthInSamples <= 0 || reader->numChannels == 0 || reader->sampleRate <= 0.0)
        throw HostError (toStd ("audio file " + file.getFullPathName() + " holds no audio"));

    // AudioBuffer sizes are int, so longer files are refused here.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        throw HostError (toStd ("audio file " + file.getFullPathName() + " is too long"));

    return reader;
}

// One buffer holding the whole file, with every channel at its own index.
juce::AudioBuffer<float> readWhole (juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (reader.numChannels), static_cast<int> (reader.lengthInSamples));

    if (! reader.read (&buffer, 0, buffer.getNumSamples(), 0, true, true))
        throw HostError ("reading the audio file failed");

    return buffer;
}

void writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    // Removed first because JUCE's file output stream appends to an existing file.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        throw HostError (toStd ("cannot write " + file.getFullPathName()));

    // 32 bits per sample, which JUCE's WAV writer stores as floating point, with no metadata.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), rate, static_cast<unsigned int> (buffer.getNumChannels()), 32, {}, 0));

    if (writer == nullptr)
        throw HostError (toStd ("cannot write a WAV file " + file.getFullPathName()));

    // Handed over only once the writer exists; if creating the writer fails, the unique_ptr still
    // deletes the stream. The writer finishes the file when it is destroyed at the end of this
    // function.
    stream.release(); // the writer owns the stream now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        throw HostError (toStd ("writing " + file.getFullPathName() + " failed"));
}

void generateNoise (const Options& options)
{
    // Rounded to whole frames: 0.5 s at 44100 Hz gives 22050.
    const auto length = static_cast<int> (std::llround (options.seconds * options.rate));
    juce::AudioBuffer<float> buffer (options.channels, length);
    // A fixed seed, so every run writes the same samples. The channels are filled one after
    // another from the one generator, so they differ from each other.
    juce::Random random (0x48534c4eLL);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * 0.1f);

    writeFloatWav (options.noiseFile, buffer, options.rate);
    std::cout << "Wrote " << length << " frames of " << options.channels << "-channel noise at " << formatNumber (options.rate)
              << " Hz to " << toStd (options.noiseFile.getFullPathName()) << "\n";
}

void analyse (const Options& options)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const auto reader = openReader (formats, options.analyseFile);
    const auto buffer = readWhole (*reader);

    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 nonFinite = 0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = static_cast<double> (buffer.getSample (channel, i));

            // Non-finite samples are left out of peak and RMS but still counted below.
            if (! std::isfinite (sample))
            {
                ++nonFinite;
                continue;
            }

            peak = std::max (peak, std::abs (sample));
            sumOfSquares += sample * sample;
        }
    }

    // Every sample is in the count, non-finite ones too: 2 channels of 44100 frames give 88200.
    const auto count = static_cast<double> (buffer.getNumChannels()) * static_cast<double> (buffer.getNumSamples());

    std::cout << "File: " << toStd (options.analyseFile.getFullPathName()) << "\n"
              << "Frames: " << buffer.getNumSamples() << "\n"
              << "Channels: " << buffer.getNumChannels() << "\n"
              << "Rate: " << formatNumber (reader->sampleRate) << "\n"
              << "Bits: " << reader->bitsPerSample << (reader->usesFloatingPointData ? " float" : " integer") << "\n"
              << "Peak: " << formatNumber (peak) << "\n"
              << "RMS: " << formatNumber (std::sqrt (sumOfSquares / count)) << "\n"
              << "Non-finite: " << nonFinite << "\n";
}

//==============================================================================
// Sends everything written to the standard error output to a temporary file while it lives, so
// that what a library prints there can be looked at before it is shown.
class StandardErrorCapture
{
public:
    // The members are initialised first, so the temporary file already exists here. Pending
    // standard-library output is flushed so that it reaches the real error output. If the
    // temporary file or either dup fails, saved stays -1 and nothing is redirected.
    StandardErrorCapture()
    {
        std::fflush (stderr);

        if (file != nullptr)
            saved = dup (STDERR_FILENO);

        if (saved >= 0 && dup2 (fileno (file), STDERR_FILENO) < 0)
        {
            close (saved);
            saved = -1;
        }
    }

    // Puts the real error output back if finish was not called, for example when an exception
    // leaves early.
    ~StandardErrorCapture()
    {
        restore();

        if (file != nullptr)
            std::fclose (file);
    }

    // Ends the capture and returns what was written meanwhile.
    juce::String finish()
    {
        // Restored before reading, so whatever is printed next reaches the real error output;
        // restore's flush pushes buffered bytes into the file first.
        restore();

        if (file == nullptr)
            return {};

        juce::MemoryOutputStream text;
        // The descriptor's position was advanced by the writes, so reading starts again from the
        // beginning.
        std::rewind (file);
        char chunk[4096];

        for (auto n = std::fread (chunk, 1, sizeof (chunk), file); n > 0; n = std::fread (chunk, 1, sizeof (chunk), file))
            text.write (chunk, n);

        return text.toUTF8();
    }

private:
    // Running it twice does nothing the second time, because saved is set to -1.
    void restore()
    {
        if (saved < 0)
            return;

        std::fflush (stderr);
        dup2 (saved, STDERR_FILENO);
        close (saved);
        saved = -1;
    }

    std::FILE* file = std::tmpfile();
    int saved = -1;

    JUCE_DECLARE_NON_COPYABLE (StandardErrorCapture)
};

// Sorts what the LV2 library said while JUCE read the system's LV2 folders and the given ones.
// A message that names the plug-in under test or a given folder is this run's business and
// fails it: lilv keeps the first copy of a URI it finds, for instance, so a copy in ~/.lv2 would
// hide the one under test. Messages about other plug-ins, and lilv's notice that it read the
// same bundle again (a given folder that is also a system folder), are only shown, on the
// standard output.
void judgeLv2Messages (const juce::String& messages, const juce::String& uri, const juce::FileSearchPath& folders)
{
    // One message may take several lines: "f(): warning: Duplicate plugin <...>" goes on with
    // "f(): warning: ... found in ..." lines.
    juce::StringArray grouped;

    for (const auto& line : juce::StringArray::fromLines (messages))
    {
        if (line.trim().isEmpty())
            continue;

        // Drops two "prefix: " parts, so "f(): warning: ... found in X" leaves "... found in X".
        // Such a line is appended to the message before it.
        const auto text = line.fromFirstOccurrenceOf (": ", false, false).fromFirstOccurrenceOf (": ", false, false);

        if (text.startsWith ("...") && ! grouped.isEmpty())
            grouped.getReference (grouped.size() - 1) << "\n" << line;
        else
            grouped.add (line);
    }

    juce::StringArray ours;

    for (const auto& message : grouped)
    {
        // A message is ours when it names the URI in angle brackets, or the full path of any given
        // folder.
        auto mentionsOurs = message.contains ("<" + uri + ">");

        for (int i = 0; i < folders.getNumPaths() && ! mentionsOurs; ++i)
            mentionsOurs = message.contains (folders[i].getFullPathName());

        // A reload notice about our plug-in is still only shown, not treated as a failure.
        if (mentionsOurs && ! message.contains ("Reloading plugin <"))
            ours.add (message);
        else
            for (const auto& line : juce::StringArray::fromLines (message))
                std::cout << "lilv: " << toStd (line) << "\n";
    }

    // All our messages are reported together in one error.
    if (! ours.isEmpty())
        throw HostError (toStd ("cannot load the LV2 plug-in " + uri + " from " + folders.toString()
                                + ": the LV2 library reports\n" + ours.joinIntoString ("\n")));
}

// The folders given with --lv2-path, else those of $LV2_PATH.
juce::FileSearchPath lv2SearchPath (const Options& options)
{
    // Pieces are split at ':' or ';', empty pieces are skipped, and relative ones are resolved
    // against the working directory: "a:;b" gives cwd/a and cwd/b.
    const auto paths = options.lv2Path.isNotEmpty() ? options.lv2Path
                                                    : juce::SystemStats::getEnvironmentVariable ("LV2_PATH", {});
    juce::FileSearchPath searchPath;

    for (const auto& path : juce::StringArray::fromTokens (paths, ":;", {}))
        if (path.trim().isNotEmpty())
            searchPath.add (juce::File::getCurrentWorkingDirectory().getChildFile (path.trim()));

    // No folder at all is a usage error, exit status 2.
    if (searchPath.getNumPaths() == 0)
        throw UsageError ("--lv2 needs --lv2-path or $LV2_PATH: the folders to search");

    return searchPath;
}

//==============================================================================
struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

LoadedPlugin loadPlugin (juce::AudioPluginFormatManager& manager, const Options& options, double rate, int blockSize)
{
    const auto isVst3 = options.vst3Bundle.isNotEmpty();
    const auto formatName = isVst3 ? juce::VST3PluginFormat::getFormatName() : juce::LV2PluginFormat::getFormatName();

    juce::OwnedArray<juce::PluginDescription> found;
    juce::String where;

    // Only the format asked for is added: JUCE's LV2 hosting reads every bundle in the system's
    // LV2 folders as soon as it is created.
    if (isVst3)
    {
        // The manager holds this one format only, so getFormat (0) below is always it.
        manager.addFormat (new juce::VST3PluginFormat());

        const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (options.vst3Bundle);
        where = bundle.getFullPathName();

        if (! bundle.exists())
            throw HostError (toStd ("cannot load the VST3 plug-in: " + where + " does not exist"));

        manager.getFormat (0)->findAllTypesForFile (found, where);
    }
    else
    {
        const auto searchPath = lv2SearchPath (options);

        where = options.lv2Uri + " in " + searchPath.toString();

        // lilv reports on every bundle it reads; the system's folders are not searched a second
        // time, which would only make it reload their plug-ins.
        StandardErrorCapture lilvMessages;
        manager.addFormat (new juce::LV2PluginFormat());
        // true makes the search recursive, into every folder below the given ones.
        manager.getFormat (0)->searchPathsForPlugins (searchPath, true);
        judgeLv2Messages (lilvMessages.finish(), options.lv2Uri, searchPath);

        // For LV2 the URI is the identifier that findAllTypesForFile takes.
        manager.getFormat (0)->findAllTypesForFile (found, options.lv2Uri);
    }

    if (found.isEmpty())
        throw HostError (toStd ("cannot load the " + formatName + " plug-in: no plug-in found at " + where));

    LoadedPlugin plugin;
    // If several descriptions are found, the first is used.
    plugin.description = *found.getFirst();

    juce::String error;
    plugin.instance = manager.createPluginInstance (plugin.description, rate, blockSize, error);

    if (plugin.instance == nullptr)
        throw HostError (toStd ("cannot load the " + formatName + " plug-in " + where + ": "
                                + (error.isNotEmpty() ? error : juce::String ("instantiation failed"))));

    return plugin;
}

juce::String parameterId (const juce::AudioProcessorParameter& parameter)
{
    // Only hosted parameters carry an ID; any other parameter gets an empty one.
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    return {};
}

// Hosted parameters expose no range, so a value is shown as the plug-in's own text for it: as a
// number when the text is one, otherwise (e.g. "Off") quoted.
std::string plainValue (const juce::AudioProcessorParameter& parameter, float normalised)
{
    // Text that starts with a number is read as that number: "-12.0 dB" gives -12. Text that does
    // not, such as "Off", is returned in quotes.
    const auto text = parameter.getText (normalised, 64).trim();

    if (text.initialSectionContainingOnly ("+-0123456789.eE").isEmpty())
        return "\"" + toStd (text) + "\"";

    return formatNumber (text.getDoubleValue());
}

void printPlugin (const LoadedPlugin& plugin)
{
    const auto& description = plugin.description;
    auto& processor = *plugin.instance;

    std::cout << "Plug-in: " << toStd (description.name) << " (" << toStd (description.pluginFormatName) << ")\n"
              << "Manufacturer: " << toStd (description.manufacturerName) << "\n"
              << "Version: " << toStd (description.version) << "\n"
              << "Identifier: " << toStd (description.fileOrIdentifier) << "\n";

    // Input buses first, then output buses.
    for (const auto isInput : { true, false })
    {
        const auto count = processor.getBusCount (isInput);
        std::cout << (isInput ? "Input buses: " : "Output buses: ") << count << "\n";

        for (int i = 0; i < count; ++i)
        {
            const auto* bus = processor.getBus (isInput, i);
            const auto layout = bus->getCurrentLayout();
            std::cout << "  [" << i << "] \"" << toStd (bus->getName()) << "\" " << layout.size() << " channels ("
                      << toStd (layout.getDescription()) << ")" << (bus->isEnabled() ? ", enabled" : ", disabled")
                      << (bus->isMain() ? ", main" : "") << "\n";
        }
    }

    const auto& parameters = processor.getParameters();
    std::cout << "Parameters: " << parameters.size() << "\n";

    for (const auto* parameter : parameters)
    {
        const auto defaultValue = parameter->getDefaultValue();

        // clang-format off
        std::cout << "  [" << parameter->getParameterIndex() << "]"
                  << " id \"" << toStd (parameterId (*parameter)) << "\""
                  << " name \"" << toStd (parameter->getName (256)) << "\""
                  << " range " << plainValue (*parameter, 0.0f)
                  << " .. " << plainValue (*parameter, 1.0f)
                  << " default " << plainValue (*parameter, defaultValue)
                  << " normalised-default " << formatNumber (static_cast<double> (defaultValue))
                  << " label \"" << toStd (parameter->getLabel()) << "\""
                  << (parameter == processor.getBypassParameter() ? " (host bypass)" : "") << "\n";
        // clang-format on
    }

    const auto numPrograms = processor.getNumPrograms();
    std::cout << "Programs: " << numPrograms << "\n";

    for (int i = 0; i < numPrograms; ++i)
        std::cout << "  [" << i << "] \"" << toStd (processor.getProgramName (i)) << "\"\n";
}

// when is printed right after "Hz", so it must start with its own space if it is not empty.
void printLatency (const juce::AudioProcessor& processor, double rate, const char* when)
{
    std::cout << "Latency: " << processor.getLatencySamples() << " samples at " << formatNumber (rate) << " Hz" << when << "\n";
}

// A VST3 plug-in announces a new latency (set when it is activated, or by a parameter) from its
// own message thread; the notice reaches the hosted instance through this host's message loop.
void deliverPendingNotifications()
{
    // Handles queued messages for up to 100 ms, then returns.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}

// An LV2 plug-in reports its latency through an output port that it writes while it processes,
// so the host learns it only from a processed block.
void processSilentBlock (juce::AudioProcessor& processor, int blockSize)
{
    // One buffer serves as both input and output, so it has as many channels as the larger side.
    juce::AudioBuffer<float> silence (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                      blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    processor.processBlock (silence, midi);
}

// What the plug-in tells the host about its own parameters while this lives: value changes (the
// values an LV2 host shows; to a VST3 host what it records as automation) and gestures. The
// format's bypass parameter is the host's own and is left out.
class ParameterReports : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens to every parameter except the host's bypass. The destructor removes the same
    // listeners, so an object of this class must be destroyed while the processor still lives.
    explicit ParameterReports (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter != processor.getBypassParameter())
                parameter->addListener (this);
    }

    ~ParameterReports() override
    {
        for (auto* parameter : processor.getParameters())
            if (parameter != processor.getBypassParameter())
                parameter->removeListener (this);
    }

    void print (const char* when) const
    {
        std::cout << "Reported by the plug-in " << when << ": " << values.size() << "\n";

        // The map holds only the latest value per parameter, and prints in index order.
        for (const auto& [index, value] : values)
        {
            // The listener's index is used as the position in getParameters().
            const auto* parameter = processor.getParameters()[index];
            std::cout << "  [" << index << "] \"" << toStd (parameter->getName (256)) << "\" = " << plainValue (*parameter, value)
                      << "\n";
        }

        std::cout << "Gestures from the plug-in " << when << ": " << gestures << "\n";
    }

private:
    // A later report for the same parameter overwrites the earlier one.
    void parameterValueChanged (int index, float value) override { values[index] = value; }
    // Both the start and the end of a gesture count once each.
    void parameterGestureChanged (int, bool) override { ++gestures; }

    juce::AudioProcessor& processor;
    std::map<int, float> values;
    int gestures = 0;
};

// Bypasses JUCE's hosting altogether; the folders reach lilv as full paths. A runtime_error from
// runLv2StartUp ends the run with exit status 1.
void printLv2StartUp (const Options& options)
{
    const auto searchPath = lv2SearchPath (options);
    juce::StringArray folders;

    for (int i = 0; i < searchPath.getNumPaths(); ++i)
        folders.add (searchPath[i].getFullPathName());

    const auto report = runLv2StartUp (options.lv2Uri, folders, options.rate, options.blockSize);

    std::cout << "Plug-in: " << toStd (options.lv2Uri) << " (LV2, a new instance, no state restored)\n"
              << "Reported by the plug-in at start-up: " << report.values.size() << "\n";

    for (const auto& reported : report.values)
        std::cout << "  \"" << toStd (reported.label) << "\" = " << formatNumber (static_cast<double> (reported.value)) << " ("
                  << toStd (reported.property) << ")\n";
}

//==============================================================================
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& key)
{
    // Tries, in order: the format's ID, the name, the listed index, and then digits followed by a
    // name. For "8Learn", with no ID or name equal to it, the digits "8" are dropped and "Learn"
    // is matched by name. A bare "12" is tried as an index; with no name after its digits, the
    // last step gives nullptr.
    const auto& parameters = processor.getParameters();

    const auto findBy = [&] (auto&& matches) -> juce::AudioProcessorParameter*
    {
        for (auto* parameter : parameters)
            if (matches (*parameter))
                return parameter;

        return nullptr;
    };

    // Only keys of at most six digits are tried as an index.
    const auto keyIsIndex = key.containsOnly ("0123456789") && key.length() <= 6;

    if (auto* byId = findBy ([&] (auto& p) { return parameterId (p) == key; }))
        return byId;

    if (auto* byName = findBy ([&] (auto& p) { return p.getName (256) == key; }))
        return byName;

    if (keyIsIndex)
        if (auto* byIndex = findBy ([&] (auto& p) { return juce::String (p.getParameterIndex()) == key; }))
            return byIndex;

    // The plug-in's own parameter IDs are its index followed by its name ("8Learn"), but the
    // formats do not pass them on as such: VST3 reports a number made from the ID, and LV2 turns
    // the leading digit into '_' and lists the parameters in its own order. So an ID of that
    // form is matched by the name that follows the digits.
    const auto digits = key.initialSectionContainingOnly ("0123456789");
    const auto nameInKey = key.substring (digits.length());

    if (digits.isEmpty() || nameInKey.isEmpty())
        return nullptr;

    return findBy ([&] (auto& p) { return p.getName (256) == nameInKey; });
}

// Positions are floor(seconds * rate): 2.5 s at 44100 Hz gives sample 110250, which lies in block
// 215 (110250 / 512) starting at sample 110080, with a block size of 512. The changes are applied
// at the start of their block. The output replaces the input in audio, block by block.
void render (juce::AudioPluginInstance& processor, Options& options, juce::AudioBuffer<float>& audio, double rate)
{
    const auto length = audio.getNumSamples();
    const auto blockSize = options.blockSize;

    for (auto& change : options.changes)
    {
        const auto position = std::floor (change.seconds * rate);
        // A change at or past the end is clamped to length, so it sorts last and is never applied.
        change.samplePosition = position < static_cast<double> (length) ? static_cast<juce::int64> (position) : length;

        if (change.samplePosition >= length)
            std::cerr << "warning: the change of " << toStd (change.key) << " at " << formatNumber (change.seconds)
                      << " s lies beyond the end of the input and is not applied\n";
    }

    // The sort is stable, so changes due at the same sample keep their command-line order and the
    // last one given wins.
    std::stable_sort (options.changes.begin(), options.changes.end(),
                      [] (const auto& a, const auto& b) { return a.samplePosition < b.samplePosition; });

    for (const auto& change : options.changes)
    {
        // change.parameter was set by runPlugin, so it is not null here.
        std::cout << "Change: \"" << toStd (change.key) << "\" -> [" << change.parameter->getParameterIndex() << "] \""
                  << toStd (change.parameter->getName (256)) << "\" = " << formatNumber (static_cast<double> (change.value))
                  << " at " << formatNumber (change.seconds) << " s, ";

        if (change.samplePosition < length)
            std::cout << "block " << change.samplePosition / blockSize << " from sample "
                      << (change.samplePosition / blockSize) * blockSize << "\n";
        else
            std::cout << "after the end, not applied\n";
    }

    const auto numChannels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    // Allocated once. Each block is a view on its first count samples, so the last, shorter block
    // needs no new allocation.
    juce::AudioBuffer<float> work (numChannels, blockSize);
    juce::MidiBuffer midi;
    size_t nextChange = 0;

    for (int start = 0; start < length; start += blockSize)
    {
        const auto count = std::min (blockSize, length - start);

        // Every change due before the end of this block is applied before the block is processed.
        // A position equal to length never satisfies this, because start + count never passes
        // length.
        while (nextChange < options.changes.size() && options.changes[nextChange].samplePosition < start + count)
        {
            const auto& change = options.changes[nextChange++];
            change.parameter->setValue (change.value);
        }

        // Does not own the memory: it points into work with count samples.
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), numChannels, count);
        // Cleared so that any channel the input does not fill starts silent.
        block.clear();

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, audio, channel, start, count);

        processor.processBlock (block, midi);
        // Cleared so that anything the plug-in wrote is not fed back into the next block.
        midi.clear();

        // Only the input's channels are copied back, in place over the input.
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            audio.copyFrom (channel, start, block, channel, 0, count);
    }
}

// When rendering, the input file's rate is used for everything. The order is: load the plug-in,
// resolve every --set, fix the bus layout, attach listeners, prepare, print, then either render
// and write, or run one silent block and list the reports.
void runPlugin (Options& options)
{
    juce::AudioFormatManager audioFormats;
    audioFormats.registerBasicFormats();

    const auto rendering = options.input != juce::File();
    std::unique_ptr<juce::AudioFormatReader> reader;
    auto rate = options.rate;

    if (rendering)
    {
        reader = openReader (audioFormats, options.input);
        rate = reader->sampleRate;
    }

    juce::AudioPluginFormatManager pluginFormats;

    auto plugin = loadPlugin (pluginFormats, options, rate, options.blockSize);
    auto& processor = *plugin.instance;

    // The instance must go before the format manager that loaded its module.
    const auto release = [&] { plugin.instance.reset(); };

    try
    {
        // Every key is resolved before any audio is read, so an unknown name fails early.
        for (auto& change : options.changes)
        {
            change.parameter = findParameter (processor, change.key);

            if (change.parameter == nullptr)
                throw HostError (
                    toStd ("unknown parameter \"" + change.key + "\"; the plug-in's parameters are listed without --set"));
        }

        juce::AudioBuffer<float> audio;

        if (rendering)
        {
            audio = readWhole (*reader);

            auto layout = processor.getBusesLayout();
            // One channel gives mono, two stereo.
            const auto channelSet = juce::AudioChannelSet::canonicalChannelSet (audio.getNumChannels());

            if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
                throw HostError ("the plug-in has no main input and output bus");

            // Only the main buses, index 0, are changed.
            layout.inputBuses.getReference (0) = channelSet;
            layout.outputBuses.getReference (0) = channelSet;

            if (! processor.setBusesLayout (layout))
                throw HostError (
                    toStd ("the plug-in does not accept " + juce::String (audio.getNumChannels()) + "-channel input and output"));
        }

        // Without rendering, what the plug-in tells the host from its preparation on is listed.
        std::unique_ptr<ParameterReports> reports;

        // Attached before prepareToPlay, so values the plug-in reports while it is prepared are
        // caught.
        if (! rendering)
            reports = std::make_unique<ParameterReports> (processor);

        processor.setRateAndBufferSizeDetails (rate, options.blockSize);
        processor.prepareToPlay (rate, options.blockSize);
        printPlugin (plugin);

        if (rendering)
        {
            render (processor, options, audio, rate);
            // Lets a latency change the plug-in announced during the render reach the instance
            // before it is printed.
            deliverPendingNotifications();
            printLatency (processor, rate, " after rendering");
            processor.releaseResources();

            writeFloatWav (options.output, audio, rate);
            std::cout << "Rendered " << audio.getNumSamples() << " frames, " << audio.getNumChannels() << " channels, block size "
                      << options.blockSize << ", to " << toStd (options.output.getFullPathName()) << "\n";
        }
        else
        {
            processSilentBlock (processor, options.blockSize);
            deliverPendingNotifications();
            // Printed after the silent block and the message loop, then destroyed so that the
            // listeners are removed before the resources are released.
            reports->print ("while prepared and in its first block");
            reports.reset();

            printLatency (processor, rate, "");
            processor.releaseResources();
        }
    }
    catch (...)
    {
        release();
        throw;
    }

    release();
}

int run (const juce::StringArray& args)
{
    try
    {
        auto options = parseOptions (args);

        if (options.help)
        {
            std::cout << usageText;
            return 0;
        }

        // Checked in this order. --vst3 and --lv2 without --lv2-startup both end up in runPlugin.
        if (options.noiseFile != juce::File())
            generateNoise (options);
        else if (options.analyseFile != juce::File())
            analyse (options);
        else if (options.lv2StartUp)
            printLv2StartUp (options);
        else
            runPlugin (options);

        return 0;
    }
    catch (const UsageError& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 2;
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
} // namespace

// With no argument, the usage text goes to the error output with status 2, before JUCE is started.
int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty())
    {
        std::cerr << usageText;
        return 2;
    }

    // Plug-in hosting needs a message thread; this one never shows a window, so no display is needed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return run (args);
}
