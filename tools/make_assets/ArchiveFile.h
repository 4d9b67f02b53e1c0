#pragma once

#include "editor/assets/AssetArchive.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace makeassets
{

// The one writer of the archive that AssetArchive reads: make_assets packs the editor's assets
// with it, and the tests and the fuzzer's seed corpus build their archives with it (broken ones
// from a packed archive, by overwriting fields at the positions ArchiveLayout gives or by cutting
// it short).
//
// The layout, all numbers little-endian: the reader's magic word and the entry count, reserved
// zero bytes up to the header's size, N NUL-terminated names in fixed-size records, N signed 32-bit
// offsets from the start of the file, N signed 32-bit sizes, then the entries' bytes.

struct ArchiveEntry
{
    juce::String name;
    juce::MemoryBlock data;
};

// Where the fields of an archive of `count` entries lie, in bytes from the start of the file.
struct ArchiveLayout
{
    static constexpr juce::int64 magicField = 0;
    static constexpr juce::int64 countField = 4;
    static constexpr juce::int64 fieldSize = 4;

    juce::int64 nameRecord (juce::int64 index) const noexcept
    {
        return AssetArchive::headerSize + AssetArchive::nameRecordSize * index;
    }

    juce::int64 offsetField (juce::int64 index) const noexcept { return nameRecord (count) + fieldSize * index; }
    juce::int64 sizeField (juce::int64 index) const noexcept { return offsetField (count) + fieldSize * index; }
    juce::int64 directoryEnd() const noexcept { return sizeField (count); }

    juce::int64 count = 0;
};

// The longest name a record holds with its terminating NUL.
constexpr int archiveMaxNameLength = static_cast<int> (AssetArchive::nameRecordSize) - 1;

// Stores a number little-endian in the four bytes at that position, which must lie inside the
// archive.
void writeArchiveWord (juce::MemoryBlock& archive, juce::int64 position, juce::uint32 value);

// Lays the entries out in the given order, each starting on a 4-byte boundary. Fails (false, with
// a reason) for an empty name, a name longer than archiveMaxNameLength bytes or an archive too
// large for signed 32-bit offsets.
bool packArchive (const std::vector<ArchiveEntry>& entries, juce::MemoryBlock& archive, juce::String& error);

// Reads every entry back, checking the magic, the directory and each entry's bounds.
bool unpackArchive (const juce::MemoryBlock& archive, std::vector<ArchiveEntry>& entries, juce::String& error);

} // namespace makeassets
