#include "editor/PresetFile.h"

#include "processor/ProcessorStateBlob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

namespace
{
// Reads a regular file of at most maxBytes whole. The file is opened without blocking (opening a
// named pipe would otherwise wait for a writer) and checked on the open descriptor, so the bytes
// read are those of the file that passed the check; one that grows meanwhile is refused.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return false;

    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;

    const struct Closer
    {
        int descriptor;
        ~Closer() { ::close (descriptor); }
    } closer { descriptor };

    // clang-format off
    struct stat info {};
    // clang-format on
    if (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || static_cast<unsigned long long> (info.st_size) > maxBytes)
        return false;

    // One byte more than the file holds, to notice a file that grew after the check.
    const auto capacity = static_cast<size_t> (info.st_size) + 1;
    juce::MemoryBlock buffer (capacity);
    size_t filled = 0;

    while (filled < capacity)
    {
        const auto got = ::read (descriptor, static_cast<char*> (buffer.getData()) + filled, capacity - filled);

        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;

        filled += static_cast<size_t> (got);
    }

    if (filled == capacity)
        return false;

    buffer.setSize (filled);
    data.swapWith (buffer);
    return true;
}

// A short hidden name in target's folder. The target's own name plus a suffix, which the
// framework's temporary files use, would pass the file system's limit for long target names.
juce::File temporaryFileBeside (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    juce::File candidate;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        candidate =
            folder.getChildFile (".hlnpreset-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp");
        if (! candidate.exists())
            break;
    }

    return candidate;
}
} // namespace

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
    juce::TemporaryFile temporary (target, temporaryFileBeside (target));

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
    if (! readRegularFile (file, maxFileSize, fileData))
        return false;

    return extractBlob (fileData, blob);
}
} // namespace PresetFile
