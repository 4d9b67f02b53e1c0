/*
 * Packs named byte blobs into one archive block and unpacks them again. The block holds a header
 * with a magic word and entry count, then a directory of fixed-size name records with offset and
 * size words, then each entry's data on a 4-byte boundary. All words are 32-bit little-endian,
 * written by writeArchiveWord and read by readWord at positions ArchiveLayout computes. Unpacking
 * checks the header, the directory's extent, each name's NUL and each entry's bounds before
 * copying, and stops at the first problem with an error message.
 */
#include "ArchiveFile.h"

namespace makeassets
{

namespace
{
    // The largest signed 32-bit value. Offsets and sizes are read back as int32, with negative
    // values rejected.
    constexpr juce::int64 maxFileSize = 0x7fffffff;

    // Assembles four bytes, lowest first: bytes 01 00 00 00 give 1. The caller must ensure
    // position + 4 lies within the block.
    juce::uint32 readWord (const juce::MemoryBlock& block, juce::int64 position)
    {
        const auto* bytes = static_cast<const juce::uint8*> (block.getData()) + position;
        juce::uint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<juce::uint32> (bytes[i]) << (8 * i);
        return value;
    }

    // The magic word's bytes as they stand in the file, for messages.
    juce::String magicOnDisk()
    {
        // Lists the bytes lowest first, the order in which the little-endian word is stored.
        juce::StringArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.add ("'" + juce::String::charToString (static_cast<juce::juce_wchar> ((AssetArchive::magic >> (8 * i)) & 0xffu))
                       + "'");
        return bytes.joinIntoString (", ");
    }
} // namespace

// Does no bounds check, so position + 4 must lie within archive.
void writeArchiveWord (juce::MemoryBlock& archive, juce::int64 position, juce::uint32 value)
{
    auto* bytes = static_cast<juce::uint8*> (archive.getData()) + position;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> ((value >> (8 * i)) & 0xffu);
}

bool packArchive (const std::vector<ArchiveEntry>& entries, juce::MemoryBlock& archive, juce::String& error)
{
    // directoryEnd is where the first entry's data may begin.
    const ArchiveLayout layout { static_cast<juce::int64> (entries.size()) };
    auto total = layout.directoryEnd();
    std::vector<juce::int64> offsets;

    for (const auto& entry : entries)
    {
        // The name's UTF-8 byte length without its terminator must be from 1 to
        // archiveMaxNameLength.
        const auto nameLength = entry.name.toUTF8().sizeInBytes() - 1;
        if (nameLength == 0 || nameLength > static_cast<size_t> (archiveMaxNameLength))
        {
            error = "entry name \"" + entry.name + "\" must be 1 to " + juce::String (archiveMaxNameLength) + " bytes long";
            return false;
        }

        // Rounds up to a multiple of 4: 13 becomes 16 and 16 stays 16.
        total = (total + 3) & ~static_cast<juce::int64> (3); // entries start on 4-byte boundaries
        offsets.push_back (total);
        total += static_cast<juce::int64> (entry.data.getSize());
    }

    // Checked before any memory is allocated.
    if (total > maxFileSize)
    {
        error = "the archive would exceed 2 GiB";
        return false;
    }

    // The true flag zero-fills the block, so padding and the name-record bytes after each name
    // stay zero.
    archive.setSize (static_cast<size_t> (total), true);
    writeArchiveWord (archive, ArchiveLayout::magicField, AssetArchive::magic);
    writeArchiveWord (archive, ArchiveLayout::countField, static_cast<juce::uint32> (layout.count));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto index = static_cast<juce::int64> (i);
        const auto name = entries[i].name.toUTF8();
        // The name is copied without its terminator; the zero-filled record supplies the NUL that
        // unpacking searches for.
        archive.copyFrom (name.getAddress(), static_cast<int> (layout.nameRecord (index)), name.sizeInBytes() - 1);
        writeArchiveWord (archive, layout.offsetField (index), static_cast<juce::uint32> (offsets[i]));
        writeArchiveWord (archive, layout.sizeField (index), static_cast<juce::uint32> (entries[i].data.getSize()));
        archive.copyFrom (entries[i].data.getData(), static_cast<int> (offsets[i]), entries[i].data.getSize());
    }

    return true;
}

bool unpackArchive (const juce::MemoryBlock& archive, std::vector<ArchiveEntry>& entries, juce::String& error)
{
    // On failure, entries may still hold the entries read before the bad one.
    entries.clear();
    const auto fileSize = static_cast<juce::int64> (archive.getSize());

    // The block must at least hold the magic and count words.
    if (fileSize < ArchiveLayout::countField + ArchiveLayout::fieldSize)
    {
        error = "file shorter than its header";
        return false;
    }

    if (readWord (archive, ArchiveLayout::magicField) != AssetArchive::magic)
    {
        error = "wrong magic (expected the bytes " + magicOnDisk() + ")";
        return false;
    }

    const ArchiveLayout layout { static_cast<juce::int64> (readWord (archive, ArchiveLayout::countField)) };
    // The count comes from the file, so the whole directory must fit before any record is read.
    if (layout.directoryEnd() > fileSize)
    {
        error = "directory of " + juce::String (layout.count) + " entries runs past the end of the file";
        return false;
    }

    for (juce::int64 i = 0; i < layout.count; ++i)
    {
        const auto* nameField = static_cast<const char*> (archive.getData()) + layout.nameRecord (i);
        const auto* nul =
            static_cast<const char*> (std::memchr (nameField, 0, static_cast<size_t> (AssetArchive::nameRecordSize)));
        if (nul == nullptr)
        {
            error = "entry " + juce::String (i) + " has no NUL inside its " + juce::String (AssetArchive::nameRecordSize)
                    + "-byte name";
            return false;
        }

        // Read as signed, so stored values above 0x7fffffff turn negative and fail the bounds
        // check below.
        const auto offset = static_cast<juce::int32> (readWord (archive, layout.offsetField (i)));
        const auto size = static_cast<juce::int32> (readWord (archive, layout.sizeField (i)));
        ArchiveEntry entry;
        entry.name = juce::String::fromUTF8 (nameField, static_cast<int> (nul - nameField));

        // The sum is formed in 64 bits, so a large offset plus size cannot wrap.
        if (offset < 0 || size < 0 || static_cast<juce::int64> (offset) + size > fileSize)
        {
            error = "entry \"" + entry.name + "\" lies outside the file (offset " + juce::String (offset) + ", size "
                    + juce::String (size) + ")";
            return false;
        }

        entry.data.append (static_cast<const char*> (archive.getData()) + offset, static_cast<size_t> (size));
        entries.push_back (std::move (entry));
    }

    return true;
}

} // namespace makeassets
