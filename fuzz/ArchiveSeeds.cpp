// Writes the archive fuzzer's seed corpus into the folder given: well-formed archives (with a real
// PNG entry, with duplicate names, with no entries) packed by make_assets' own writer, and broken
// ones made from a packed archive by overwriting its fields or cutting it short.
//   ArchiveSeeds FOLDER

#include "tools/make_assets/ArchiveFile.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

namespace
{
juce::MemoryBlock pngBytes (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), juce::Colour (0xffff8020));
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock textBytes (const char* text)
{
    return { text, std::strlen (text) };
}

bool pack (const std::vector<makeassets::ArchiveEntry>& entries, juce::MemoryBlock& archive)
{
    juce::String error;
    if (makeassets::packArchive (entries, archive, error))
        return true;

    std::cerr << "ArchiveSeeds: " << error << "\n";
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: ArchiveSeeds FOLDER\n";
        return 2;
    }

    // A font entry that only starts like one, so that the fuzzer reaches the font checks.
    auto fontStart = textBytes ("OTTO");
    fontStart.setSize (16, true);

    juce::MemoryBlock twoEntries, pngFirst, duplicates, empty, oneEntry;
    const auto packed = pack ({ { "learn/learn.png", pngBytes (4, 4) }, { "fonts/Moon-Bold.otf", fontStart } }, twoEntries)
                        && pack ({ { "bg_l@2x.png", pngBytes (2, 3) } }, pngFirst)
                        && pack ({ { "a", textBytes ("one") }, { "a", textBytes ("two") } }, duplicates) && pack ({}, empty)
                        && pack ({ { "a", textBytes ("AAAA") } }, oneEntry);
    if (! packed)
        return 1;

    // The one-entry archive broken three ways.
    auto wrongMagic = oneEntry;
    makeassets::writeArchiveWord (wrongMagic, makeassets::ArchiveLayout::magicField,
                                  juce::ByteOrder::swap (AssetArchive::magic)); // its bytes in reverse order
    auto hugeCount = oneEntry;
    makeassets::writeArchiveWord (hugeCount, makeassets::ArchiveLayout::countField, 0xffffffffu);
    auto cut = oneEntry;
    cut.setSize (5); // the magic word and one byte of the count

    const std::pair<const char*, const juce::MemoryBlock&> seeds[] = {
        { "two-entries", twoEntries },
        { "png-first", pngFirst },
        { "duplicates", duplicates },
        { "empty", empty },
        { "wrong-magic", wrongMagic },
        { "huge-count", hugeCount },
        { "short", cut },
    };

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "ArchiveSeeds: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& [name, bytes] : seeds)
    {
        if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
        {
            std::cerr << "ArchiveSeeds: cannot write " << name << "\n";
            return 1;
        }
    }

    return 0;
}
