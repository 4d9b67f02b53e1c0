#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace makeassets
{

// The asset archive's layout, all numbers little-endian: magic 'owar' and the entry count, 24
// reserved bytes, N names of 64 bytes (NUL-terminated), N signed 32-bit offsets from the start of
// the file, N signed 32-bit sizes, then the entries' bytes.
constexpr juce::uint32 archiveMagic = (static_cast<juce::uint32> ('o') << 24) | (static_cast<juce::uint32> ('w') << 16)
                                    | (static_cast<juce::uint32> ('a') << 8) | static_cast<juce::uint32> ('r');
constexpr int archiveHeaderSize = 32;
constexpr int archiveNameSize = 64;
constexpr int archiveMaxNameLength = archiveNameSize - 1;

struct ArchiveEntry
{
    juce::String name;
    juce::MemoryBlock data;
};

// Lays the entries out in the given order. Fails (false, with a reason) for a name longer than 63
// bytes or an archive too large for signed 32-bit offsets.
bool packArchive (const std::vector<ArchiveEntry>& entries, juce::MemoryBlock& archive, juce::String& error);

// Reads every entry back, checking the magic, the directory and each entry's bounds.
bool unpackArchive (const juce::MemoryBlock& archive, std::vector<ArchiveEntry>& entries, juce::String& error);

} // namespace makeassets
