#include "editor/PresetFile.h"

#include <cmath>
#include <cstring>

namespace
{
// The blob's float fields: the 16 profile levels, the 15 crossover frequencies and the nine
// parameter values run from byte 1 to byte 160; the Gain value follows the reserved flag.
constexpr size_t firstFloatOffset = 1;
constexpr size_t numLeadingFloats = 16 + 15 + 9;
constexpr size_t gainOffset = 162;

bool isFiniteFloatAt (const uint8_t* bytes, size_t offset) noexcept
{
    const auto bits = juce::ByteOrder::littleEndianInt (bytes + offset);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return std::isfinite (value);
}
} // namespace

void PresetHeader::writeTo (void* destination) const noexcept
{
    auto* bytes = static_cast<uint8_t*> (destination);
    const uint32_t fields[] { magic0, magic1, version, totalSize };

    for (size_t i = 0; i < 4; ++i)
    {
        const auto field = juce::ByteOrder::swapIfBigEndian (fields[i]);
        std::memcpy (bytes + 4 * i, &field, sizeof (field));
    }
}

PresetHeader PresetHeader::readFrom (const void* source) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (source);

    PresetHeader header;
    header.magic0 = juce::ByteOrder::littleEndianInt (bytes);
    header.magic1 = juce::ByteOrder::littleEndianInt (bytes + 4);
    header.version = juce::ByteOrder::littleEndianInt (bytes + 8);
    header.totalSize = juce::ByteOrder::littleEndianInt (bytes + 12);
    return header;
}

bool PresetHeader::isRecognised() const noexcept
{
    return magic0 == expectedMagic0 && magic1 == expectedMagic1 && version == expectedVersion;
}

namespace PresetFile
{
bool isRestorableBlob (const void* data, size_t size) noexcept
{
    if (data == nullptr || size < minimumBlobSize)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);

    for (size_t i = 0; i < numLeadingFloats; ++i)
        if (! isFiniteFloatAt (bytes, firstFloatOffset + 4 * i))
            return false;

    // Fewer than four bytes after the reserved flag are not a Gain value; the processor then
    // takes the default.
    return size < gainOffset + 4 || isFiniteFloatAt (bytes, gainOffset);
}

juce::MemoryBlock makeFileData (const juce::MemoryBlock& blob)
{
    PresetHeader header;
    header.totalSize = static_cast<uint32_t> (PresetHeader::size + blob.getSize());

    juce::MemoryBlock data (PresetHeader::size + blob.getSize());
    header.writeTo (data.getData());

    if (! blob.isEmpty())
        std::memcpy (static_cast<char*> (data.getData()) + PresetHeader::size, blob.getData(), blob.getSize());

    return data;
}

bool extractBlob (const juce::MemoryBlock& fileData, juce::MemoryBlock& blob)
{
    const auto size = fileData.getSize();
    if (size < PresetHeader::size)
        return false;

    const auto header = PresetHeader::readFrom (fileData.getData());
    if (! header.isRecognised() || header.totalSize != size)
        return false;

    const auto* blobStart = static_cast<const char*> (fileData.getData()) + PresetHeader::size;
    const auto blobSize = size - PresetHeader::size;

    if (! isRestorableBlob (blobStart, blobSize))
        return false;

    blob.replaceAll (blobStart, blobSize);
    return true;
}

bool write (const juce::File& target, const juce::MemoryBlock& blob)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    const auto data = makeFileData (blob);
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream stream (temporary.getFile(), 16384);
        if (! stream.openedOk())
            return false;

        if (! stream.write (data.getData(), data.getSize()))
            return false;

        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }

    // A short write that the stream did not notice would still leave a damaged preset behind.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (data.getSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool read (const juce::File& file, juce::MemoryBlock& blob)
{
    juce::MemoryBlock fileData;
    if (! file.existsAsFile() || ! file.loadFileAsData (fileData))
        return false;

    return extractBlob (fileData, blob);
}
} // namespace PresetFile
