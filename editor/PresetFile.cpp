#include "editor/PresetFile.h"

#include "processor/ProcessorStateBlob.h"

#include <cstring>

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
    return ProcessorStateBlob::read (data, size).has_value();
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
