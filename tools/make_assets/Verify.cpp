/*
 * Checks a written archive in two passes. First it unpacks the bytes with the archive format's
 * reader and compares the entry names against the asset table: the count, any name stored twice,
 * and any name the table does not know. Then, for each table entry, it checks the stored data. An
 * image must have an intact PNG chunk chain, and must then decode through AssetArchive to the
 * table's size with at least one visible pixel. A font must build a typeface with outlines for a
 * sample text. Problems are collected as text and checking goes on, so one run lists them all;
 * only an unreadable or unpackable file ends it early.
 */
#include "Verify.h"
#include "ArchiveFile.h"
#include "AssetTable.h"

#include "editor/assets/AssetArchive.h"

#include <set>

namespace makeassets
{

namespace
{
    // Four bytes, most significant first; e.g. 00 00 00 0D gives 13.
    juce::uint32 readBigEndian (const juce::uint8* p)
    {
        return (static_cast<juce::uint32> (p[0]) << 24) | (static_cast<juce::uint32> (p[1]) << 16)
               | (static_cast<juce::uint32> (p[2]) << 8) | static_cast<juce::uint32> (p[3]);
    }

    // Bitwise, one byte at a time, low bit first. (0u - (crc & 1u)) is all ones when the low bit
    // is set and zero otherwise, so the constant is folded in only on a set bit. Starting from all
    // ones and inverting at the end give the value that PNG stores after each chunk.
    juce::uint32 crc32 (const juce::uint8* p, size_t length)
    {
        juce::uint32 crc = 0xffffffffu;
        for (size_t i = 0; i < length; ++i)
        {
            crc ^= p[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // The PNG reader of the JUCE build we link can crash on a damaged file instead of failing, so
    // the chunk structure and checksums are checked before anything is decoded.
    juce::String findPngDamage (const juce::MemoryBlock& data)
    {
        static const juce::uint8 signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());
        const size_t size = data.getSize();

        if (size < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
            return "not a PNG file";

        // Each chunk is 4 bytes of length, 4 of type, the data, and 4 of checksum, so 12 bytes
        // besides the data. The loop runs while at least that much remains.
        for (size_t pos = sizeof (signature); pos + 12 <= size;)
        {
            const size_t length = readBigEndian (bytes + pos);
            // Comparing with the room left, rather than adding length to pos, keeps a huge stored
            // length from wrapping round. pos + 12 <= size holds here, so the subtraction cannot
            // go below zero.
            if (length > size - pos - 12)
                return "PNG chunk runs past the end of the entry";

            // The checksum covers the type and the data, length + 4 bytes from the type on, and is
            // stored right after the data.
            if (crc32 (bytes + pos + 4, length + 4) != readBigEndian (bytes + pos + 8 + length))
                return "PNG chunk checksum mismatch";

            // The end chunk ends the walk; bytes after it are not examined.
            if (std::memcmp (bytes + pos + 4, "IEND", 4) == 0)
                return {};

            pos += length + 12;
        }

        return "PNG without its end chunk";
    }

    // A drawing that went wrong usually leaves nothing at all.
    bool hasVisiblePixels (const juce::Image& image)
    {
        // Stops at the first pixel with any alpha; an image with no visible pixel is read to its
        // last pixel.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                    return true;
        return false;
    }

    // The picture as the editor gets it: through the archive reader's own loading, with every
    // check it makes before decoding.
    void checkImage (const AssetInfo& asset, const juce::MemoryBlock& data, AssetArchive& archive, juce::StringArray& problems)
    {
        // The structural check runs first, so the loader never sees data that failed it.
        const auto damage = findPngDamage (data);
        if (damage.isNotEmpty())
        {
            problems.add (juce::String (asset.name) + ": " + damage);
            return;
        }

        // The image comes from AssetArchive reading the archive file itself, not from data. Both
        // are the same file's bytes, so this tests the loader the editor uses.
        const auto image = archive.loadImage (asset.name);
        if (! image.isValid())
            problems.add (juce::String (asset.name) + ": the editor's loader refuses it");
        else if (image.getWidth() != asset.width || image.getHeight() != asset.height)
            problems.add (juce::String (asset.name) + ": " + juce::String (image.getWidth()) + " x "
                          + juce::String (image.getHeight()) + " pixels, expected " + juce::String (asset.width) + " x "
                          + juce::String (asset.height));
        else if (! hasVisiblePixels (image))
            problems.add (juce::String (asset.name) + ": fully transparent");
    }

    void checkFont (const AssetInfo& asset, const juce::MemoryBlock& data, juce::StringArray& problems)
    {
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        if (typeface == nullptr)
        {
            problems.add (juce::String (asset.name) + ": not a font");
            return;
        }

        // Every label the editor writes must have outlines, not just a name in a font table.
        const juce::String sample ("ATTACK - THRESHOLD - RELEASE SMOOTH SC HPF v1.2.2 Learning: -32.5 dB %");
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (sample, glyphs, offsets);

        for (int i = 0; i < glyphs.size(); ++i)
        {
            if (sample[i] == ' ')
                continue;

            juce::Path outline;
            // A negative glyph number means the character has no glyph. Only the first failing
            // character is reported for a font.
            if (glyphs[i] < 0 || ! typeface->getOutlineForGlyph (glyphs[i], outline) || outline.isEmpty())
            {
                problems.add (juce::String (asset.name) + ": no outline for '" + juce::String::charToString (sample[i]) + "'");
                return;
            }
        }
    }
} // namespace

juce::StringArray verifyArchive (const juce::File& archiveFile)
{
    juce::StringArray problems;
    juce::MemoryBlock bytes;

    if (! archiveFile.loadFileAsData (bytes))
    {
        problems.add ("cannot read " + archiveFile.getFullPathName());
        return problems;
    }

    std::vector<ArchiveEntry> entries;
    juce::String error;
    if (! unpackArchive (bytes, entries, error))
    {
        problems.add (error);
        return problems;
    }

    // Opened on the same file and used only by checkImage.
    AssetArchive archive (archiveFile.getFullPathName());

    const auto& table = assetTable();
    // A wrong count is recorded, but checking goes on so the missing or extra names are named too.
    if (entries.size() != table.size())
        problems.add ("holds " + juce::String (static_cast<int> (entries.size())) + " entries, expected "
                      + juce::String (static_cast<int> (table.size())));

    std::set<juce::String> seen;
    for (const auto& entry : entries)
    {
        // The first copy of a name passes. Every later copy is reported as a duplicate and not
        // looked up again.
        if (! seen.insert (entry.name).second)
            problems.add (entry.name + ": stored twice (only the first would ever be found)");
        else if (findAsset (entry.name) == nullptr)
            problems.add (entry.name + ": not an entry the editor asks for");
    }

    for (const auto& asset : table)
    {
        // Takes the first entry with the name, the same one the duplicate message says a reader
        // would find.
        const auto found = std::find_if (entries.begin(), entries.end(),
                                         [&asset] (const ArchiveEntry& e) { return e.name == asset.name; });
        if (found == entries.end())
        {
            problems.add (juce::String (asset.name) + ": missing");
            continue;
        }

        if (asset.kind == AssetKind::image)
            checkImage (asset, found->data, archive, problems);
        else
            checkFont (asset, found->data, problems);
    }

    return problems;
}

} // namespace makeassets
