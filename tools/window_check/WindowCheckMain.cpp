// hushlon-window-check --screenshot SCREEN.xwd --output FOLDER [--quiet]
//
// Finds the plug-in's editor in a screenshot of an X display (as `xwd -root` writes it) and
// compares it pixel by pixel with the editor's own drawing, made here off screen on the same
// asset archive (HUSHLON_ASSET_ROOT). Writes the screenshot and the editor's part of it as PNG
// files into FOLDER. Exit status 0 when the window shows the editor, 1 when it does not, 2 on
// bad input.

#include "editor/HushlonAudioProcessorEditor.h"
#include "editor/assets/AssetArchive.h"
#include "processor/HushlonAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

namespace
{
// Header fields of an X window dump are four-byte big-endian words, so the bytes 00 00 01 00 read
// as 256.
uint32_t readBigEndian (const uint8_t* bytes) noexcept
{
    return juce::ByteOrder::bigEndianInt (bytes);
}

// An X window dump in ZPixmap format with 24 or 32 bits per pixel and true colour masks, the
// only kind `xwd` writes for a 24-bit screen. Anything else gives an invalid image.
juce::Image readXwd (const juce::File& file)
{
    juce::MemoryBlock data;
    // The size check keeps the header reads below, words 0 to 19 (bytes 0 to 79), inside the
    // loaded data.
    if (! file.loadFileAsData (data) || data.getSize() < 100)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    // Word index sits at byte offset 4 * index, so field (12) reads bytes 48 to 51.
    const auto field = [bytes] (int index) { return readBigEndian (bytes + 4 * index); };

    const auto headerSize = field (0);
    const auto format = field (2);
    const auto width = static_cast<int> (field (4));
    const auto height = static_cast<int> (field (5));
    const auto byteOrder = field (7);
    const auto bitsPerPixel = field (11);
    const auto bytesPerLine = static_cast<size_t> (field (12));
    const auto redMask = field (14);
    const auto greenMask = field (15);
    const auto blueMask = field (16);
    const auto numColours = field (19);

    constexpr uint32_t zPixmap = 2;
    // Sizes are capped at 16384 per side, which also keeps width * height and the row arithmetic
    // far from overflowing.
    if (format != zPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) || width <= 0 || height <= 0 || width > 16384
        || height > 16384)
        return {};

    // Pixel rows start after the header and the colour map, taken here as 12 bytes per entry: a
    // 100-byte header with 256 colours puts the first pixel at byte 3172.
    const auto pixelStart = static_cast<size_t> (headerSize) + static_cast<size_t> (numColours) * 12;
    const auto bytesPerPixel = static_cast<size_t> (bitsPerPixel / 8);
    // Each row must hold width pixels, and all rows must end inside the file; bytes past width *
    // bytesPerPixel in a row are padding and are skipped by stepping bytesPerLine.
    if (bytesPerLine < static_cast<size_t> (width) * bytesPerPixel
        || pixelStart + bytesPerLine * static_cast<size_t> (height) > data.getSize())
        return {};

    // Shifts the masked bits down to bit 0: mask 0x00ff0000 gives shift 16, so pixel 0x00123456
    // yields 0x12. A zero mask returns 0 at once, which keeps the bit search from running forever.
    const auto channel = [] (uint32_t pixel, uint32_t mask) -> uint8_t
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        return static_cast<uint8_t> ((pixel & mask) >> shift);
    };

    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
    {
        const auto* line = bytes + pixelStart + bytesPerLine * static_cast<size_t> (y);
        for (int x = 0; x < width; ++x)
        {
            const auto* p = line + bytesPerPixel * static_cast<size_t> (x);
            uint32_t pixel = 0;
            for (size_t b = 0; b < bytesPerPixel; ++b)
            {
                // Byte order 0 is least significant byte first: bytes 56 34 12 00 give 0x00123456,
                // while any other byte order reads them as 0x56341200.
                const auto shift = byteOrder == 0 ? 8 * b : 8 * (bytesPerPixel - 1 - b);
                pixel |= static_cast<uint32_t> (p[b]) << shift;
            }
            image.setPixelAt (x, y,
                              juce::Colour (channel (pixel, redMask), channel (pixel, greenMask), channel (pixel, blueMask)));
        }
    }

    return image;
}

// The largest of the three per-channel gaps, 0 to 255, ignoring alpha: (10, 20, 30) against (12,
// 15, 30) gives 5.
int channelDifference (juce::Colour a, juce::Colour b) noexcept
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

struct Comparison
{
    double meanDifference = 0.0;
    double differingFraction = 0.0; // pixels whose channels differ by more than 24
};

// Area is in the editor image's coordinates and origin shifts it onto the screen, so area + origin
// has to lie inside the screen for the reads to be valid.
Comparison compare (const juce::Image& screen, juce::Point<int> origin, const juce::Image& expected, juce::Rectangle<int> area)
{
    Comparison result;
    double total = 0.0;
    int differing = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto d = channelDifference (screen.getPixelAt (origin.x + x, origin.y + y), expected.getPixelAt (x, y));
            total += d;
            // A pixel counts as differing when its largest channel gap exceeds 24.
            differing += d > 24 ? 1 : 0;
        }

    const auto count = static_cast<double> (area.getWidth()) * area.getHeight();
    result.meanDifference = total / count;
    result.differingFraction = differing / count;
    return result;
}

// Where expected sits in screen: the offset whose sample of pixels matches best.
juce::Point<int> locate (const juce::Image& screen, const juce::Image& expected)
{
    juce::Array<juce::Point<int>> samples;
    // A fixed seed gives the same 400 sample points on every run, so the chosen offset is
    // reproducible for a given screenshot.
    juce::Random random (1);
    for (int i = 0; i < 400; ++i)
        samples.add ({ random.nextInt (expected.getWidth()), random.nextInt (expected.getHeight()) });

    juce::Point<int> best;
    auto bestScore = std::numeric_limits<int64_t>::max();

    // Tries every offset at which the editor lies wholly inside the screen, scanning rows top to
    // bottom and left to right.
    for (int dy = 0; dy + expected.getHeight() <= screen.getHeight(); ++dy)
        for (int dx = 0; dx + expected.getWidth() <= screen.getWidth(); ++dx)
        {
            int64_t score = 0;
            for (const auto& s : samples)
            {
                score += channelDifference (screen.getPixelAt (dx + s.x, dy + s.y), expected.getPixelAt (s.x, s.y));
                // Channel gaps are never negative, so once the running score reaches the best one
                // this offset cannot win and the remaining samples are skipped.
                if (score >= bestScore)
                    break;
            }

            // The strict comparison keeps the first offset in scan order when scores tie.
            if (score < bestScore)
            {
                bestScore = score;
                best = { dx, dy };
            }
        }

    return best;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE file output streams append to an existing file, so the old file is removed first to
    // write the PNG from scratch.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

juce::Image drawEditor()
{
    // The editor is declared after the processor, so it is destroyed first; the processor is told
    // of the deletion before that happens.
    HushlonAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    processor.editorBeingDeleted (editor.get());
    // Dropping alpha gives the same RGB format as the screenshot that it is compared against.
    return image.convertedToFormat (juce::Image::RGB);
}

int run (const juce::StringArray& args)
{
    // Flags may come in any order; each value is the argument right after its flag.
    const auto screenshotIndex = args.indexOf ("--screenshot");
    const auto outputIndex = args.indexOf ("--output");
    const auto quiet = args.contains ("--quiet");

    if (screenshotIndex < 0 || outputIndex < 0 || screenshotIndex + 1 >= args.size() || outputIndex + 1 >= args.size())
    {
        std::cerr << "usage: hushlon-window-check --screenshot SCREEN.xwd --output FOLDER [--quiet]\n";
        return 2;
    }

    const auto screen = readXwd (juce::File (args[screenshotIndex + 1]));
    if (! screen.isValid())
    {
        std::cerr << "not a screenshot this tool reads: " << args[screenshotIndex + 1] << "\n";
        return 2;
    }

    // Without its archive the editor is a plain grey face: too easy to match.
    if (locateAssetArchive().isEmpty())
    {
        std::cerr << "no asset archive: set HUSHLON_ASSET_ROOT or install Assets.vqa\n";
        return 2;
    }

    const auto expected = drawEditor();
    // Without this check locate would try no offset and return (0, 0), and compare would read past
    // the screen.
    if (screen.getWidth() < expected.getWidth() || screen.getHeight() < expected.getHeight())
    {
        std::cerr << "the screen is smaller than the editor\n";
        return 2;
    }

    const auto origin = locate (screen, expected);

    // The plates with the controls on them, the knob group alone, and the whole window.
    const juce::Rectangle<int> plates (16, 88, 992, 232);
    // The knob group is the right-hand part of the plates, from x 624 to 1008, so a fault in the
    // knobs is weighed twice.
    const juce::Rectangle<int> knobs (624, 88, 384, 232);
    const auto whole = compare (screen, origin, expected, expected.getBounds());
    const auto onPlates = compare (screen, origin, expected, plates);
    const auto onKnobs = compare (screen, origin, expected, knobs);

    // For example, the knob area holds 384 * 232 = 89088 pixels, so fewer than about 891 of them
    // may differ.
    const auto matches = whole.differingFraction < 0.02 && onPlates.differingFraction < 0.01 && onKnobs.differingFraction < 0.01
                         && whole.meanDifference < 4.0;

    // In quiet mode a mismatch exits with 1 before anything is written or printed; a match still
    // writes the files and the report.
    if (quiet && ! matches)
        return 1;

    const juce::File output (args[outputIndex + 1]);
    output.createDirectory();
    writePng (screen, output.getChildFile ("window-screenshot.png"));
    // The crop has the editor's size and is taken at the offset found above.
    writePng (screen.getClippedImage (expected.getBounds() + origin), output.getChildFile ("window-editor.png"));

    // The expected drawing is saved only on a mismatch, so it can be set beside window-editor.png.
    if (! matches)
        writePng (expected, output.getChildFile ("window-expected.png"));

    std::cout << "editor found at (" << origin.x << ", " << origin.y << ") of a " << screen.getWidth() << " x "
              << screen.getHeight() << " screen\n"
              << "differing pixels: window " << 100.0 * whole.differingFraction << "%, plates "
              << 100.0 * onPlates.differingFraction << "%, knobs " << 100.0 * onKnobs.differingFraction
              << "%; mean channel difference " << whole.meanDifference << "\n"
              << (matches ? "the window shows the editor" : "the window does NOT show the editor") << "\n";

    return matches ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up JUCE's GUI runtime, which the editor and its snapshot need, for as long as run
    // executes.
    juce::ScopedJuceInitialiser_GUI gui;

    juce::StringArray args;
    // Skips the program name and decodes each argument as UTF-8.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    return run (args);
}
