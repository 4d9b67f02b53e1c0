#include "ArchiveFile.h"

namespace makeassets
{

namespace
{
    constexpr juce::int64 maxFileSize = 0x7fffffff;

    void writeWord (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData()) + offset;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<juce::uint8> ((value >> (8 * i)) & 0xffu);
    }

    juce::uint32 readWord (const juce::MemoryBlock& block, size_t offset)
    {
        const auto* bytes = static_cast<const juce::uint8*> (block.getData()) + offset;
        juce::uint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<juce::uint32> (bytes[i]) << (8 * i);
        return value;
    }

    juce::int64 directoryEnd (juce::int64 count)
    {
        return archiveHeaderSize + (archiveNameSize + 8) * count;
    }
}

bool packArchive (const std::vector<ArchiveEntry>& entries, juce::MemoryBlock& archive, juce::String& error)
{
    const auto count = static_cast<juce::int64> (entries.size());
    juce::int64 total = directoryEnd (count);
    std::vector<juce::int64> offsets;

    for (const auto& entry : entries)
    {
        const auto nameLength = entry.name.toUTF8().sizeInBytes() - 1;
        if (nameLength == 0 || nameLength > static_cast<size_t> (archiveMaxNameLength))
        {
            error = "entry name \"" + entry.name + "\" must be 1 to 63 bytes long";
            return false;
        }

        total = (total + 3) & ~static_cast<juce::int64> (3);   // entries start on 4-byte boundaries
        offsets.push_back (total);
        total += static_cast<juce::int64> (entry.data.getSize());
    }

    if (total > maxFileSize)
    {
        error = "the archive would exceed 2 GiB";
        return false;
    }

    archive.setSize (static_cast<size_t> (total), true);
    writeWord (archive, 0, archiveMagic);
    writeWord (archive, 4, static_cast<juce::uint32> (count));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto name = entries[i].name.toUTF8();
        archive.copyFrom (name.getAddress(), static_cast<int> (archiveHeaderSize + archiveNameSize * static_cast<juce::int64> (i)),
                          name.sizeInBytes() - 1);
        const auto offsetField = static_cast<size_t> (archiveHeaderSize + archiveNameSize * count) + 4 * i;
        const auto sizeField = static_cast<size_t> (archiveHeaderSize + (archiveNameSize + 4) * count) + 4 * i;
        writeWord (archive, offsetField, static_cast<juce::uint32> (offsets[i]));
        writeWord (archive, sizeField, static_cast<juce::uint32> (entries[i].data.getSize()));
        archive.copyFrom (entries[i].data.getData(), static_cast<int> (offsets[i]), entries[i].data.getSize());
    }

    return true;
}

bool unpackArchive (const juce::MemoryBlock& archive, std::vector<ArchiveEntry>& entries, juce::String& error)
{
    entries.clear();
    const auto fileSize = static_cast<juce::int64> (archive.getSize());

    if (fileSize < 8)
    {
        error = "file shorter than its header";
        return false;
    }

    if (readWord (archive, 0) != archiveMagic)
    {
        error = "wrong magic (expected the bytes 'r', 'a', 'w', 'o')";
        return false;
    }

    const auto count = static_cast<juce::int64> (readWord (archive, 4));
    if (directoryEnd (count) > fileSize)
    {
        error = "directory of " + juce::String (count) + " entries runs past the end of the file";
        return false;
    }

    for (juce::int64 i = 0; i < count; ++i)
    {
        const auto* nameField = static_cast<const char*> (archive.getData()) + archiveHeaderSize + archiveNameSize * i;
        const auto* nul = static_cast<const char*> (std::memchr (nameField, 0, archiveNameSize));
        if (nul == nullptr)
        {
            error = "entry " + juce::String (i) + " has no NUL inside its 64-byte name";
            return false;
        }

        const auto offset = static_cast<juce::int32> (readWord (archive, static_cast<size_t> (archiveHeaderSize + archiveNameSize * count + 4 * i)));
        const auto size = static_cast<juce::int32> (readWord (archive, static_cast<size_t> (archiveHeaderSize + (archiveNameSize + 4) * count + 4 * i)));
        ArchiveEntry entry;
        entry.name = juce::String::fromUTF8 (nameField, static_cast<int> (nul - nameField));

        if (offset < 0 || size < 0 || static_cast<juce::int64> (offset) + size > fileSize)
        {
            error = "entry \"" + entry.name + "\" lies outside the file (offset " + juce::String (offset) + ", size " + juce::String (size) + ")";
            return false;
        }

        entry.data.append (static_cast<const char*> (archive.getData()) + offset, static_cast<size_t> (size));
        entries.push_back (std::move (entry));
    }

    return true;
}

} // namespace makeassets
