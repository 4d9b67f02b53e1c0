#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The 16 bytes in front of the processor's state blob in a preset file. Every field is an
// unsigned 32-bit little-endian integer; totalSize counts the whole file, header included.
struct PresetHeader
{
    static constexpr uint32_t expectedMagic0 = 0x4F726D77; // "wmrO" on disk
    static constexpr uint32_t expectedMagic1 = 0x4D6D616C; // "lamM" on disk
    static constexpr uint32_t expectedVersion = 0x01000000;
    static constexpr size_t size = 16;

    uint32_t magic0 = expectedMagic0;
    uint32_t magic1 = expectedMagic1;
    uint32_t version = expectedVersion;
    uint32_t totalSize = 0;

    void writeTo (void* destination) const noexcept;
    static PresetHeader readFrom (const void* source) noexcept;

    // Both magic words and the one known version.
    bool isRecognised() const noexcept;
};

// Reading and writing preset files: the state blob behind a PresetHeader. The file dialogs and
// the alerts belong to the editor; everything here works on files and bytes.
namespace PresetFile
{
constexpr const char* filePattern = "*.hlnpreset";

// The largest file that loading reads: far beyond the 182 bytes of any preset this system writes,
// small enough that a wrong choice in the dialog costs nothing.
constexpr size_t maxFileSize = 1024 * 1024;

// Whether the processor would restore this blob (long enough, every float it holds finite): a
// preset it would refuse is refused before the processor sees it.
bool isRestorableBlob (const void* data, size_t size) noexcept;

// The file's bytes for a blob: header first, then the blob unchanged.
juce::MemoryBlock makeFileData (const juce::MemoryBlock& blob);

// Checks a whole file's bytes (header fields, length, and the blob itself); on success blob holds
// the bytes after the header. On failure blob is left as it was.
bool extractBlob (const juce::MemoryBlock& fileData, juce::MemoryBlock& blob);

// Writes header and blob to a hidden temporary file beside target (under a short name of its own,
// so that any name the file system accepts for target works) and moves it over target only once
// it is complete, so that a failed save leaves any existing file as it was. False on any failure.
bool write (const juce::File& target, const juce::MemoryBlock& blob);

// Reads file whole and extracts its blob; false when it is missing, unreadable, not a regular file
// (a folder, a named pipe, a device), larger than maxFileSize or not valid. Never blocks on a
// pipe and never reads more than maxFileSize + 1 bytes.
bool read (const juce::File& file, juce::MemoryBlock& blob);
} // namespace PresetFile
