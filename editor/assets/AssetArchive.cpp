/*
 * Finds the installed asset archive by walking down from a base folder one existing folder at a
 * time, then serves named entries from it. The constructor reads the header and, when its count
 * fits inside the file, reads the whole directory into memory in one go. Each lookup scans that
 * in-memory copy and reads only the matched entry's bytes from the open stream. Fetched bytes stay
 * cached by name until released, so loadImage releases its entry after decoding while loadFont
 * leaves it cached. Image bytes pass isSafeToDecodeImage and font bytes a FreeType check before
 * the framework decodes them.
 */
#include "editor/assets/AssetArchive.h"

#include "editor/assets/ImageDataCheck.h"

#include <unistd.h>

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H
#endif

#include <cstring>
#include <limits>

namespace
{
bool existsOnDisk (const juce::File& file)
{
    const auto path = file.getFullPathName();
    // An empty path counts as missing; otherwise only existence is tested, not whether the file
    // can be read.
    return path.isNotEmpty() && ::access (path.toRawUTF8(), F_OK) == 0;
}

uint32_t readLittleEndian (const uint8_t* bytes) noexcept
{
    return juce::ByteOrder::littleEndianInt (bytes);
}

// The framework's FreeType typeface dereferences a null face (and a missing character map) when
// given bytes that FreeType cannot open, so check them the same way before handing them over.
bool isUsableFontData (const void* data, int32_t size)
{
#if JUCE_LINUX || JUCE_BSD
    // Non-positive sizes never reach FreeType. The library is created and torn down on every call,
    // so no FreeType state is shared between checks.
    if (size <= 0)
        return false;

    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    auto usable = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), size, 0, &face) == 0;

    if (usable)
    {
        // Usable only with at least one character map and distinct ascender and descender; the
        // face is closed before the library is released.
        usable = face->num_charmaps > 0 && face->ascender != face->descender;
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable;
#else
    // On other platforms only null or empty data is refused.
    return data != nullptr && size > 0;
#endif
}
} // namespace

juce::String locateAssetArchive()
{
    return locateAssetArchive (assetArchiveBaseFolder());
}

juce::File assetArchiveBaseFolder()
{
    // Tests and the window screenshot run the editor on the build's archive, copied below a
    // private folder, without installing it.
    const auto testRoot = juce::SystemStats::getEnvironmentVariable ("HUSHLON_ASSET_ROOT", {});
    if (testRoot.isNotEmpty())
        return juce::File (testRoot);

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::String locateAssetArchive (const juce::File& baseFolder)
{
    auto file = baseFolder.getChildFile ("Application Support").getChildFile ("Ormwick").getChildFile ("Hushlon");
    // Each level is checked before descending, so the result is empty as soon as one step is
    // absent, for example when appdata exists but Assets.vqa does not.
    if (! existsOnDisk (file))
        return {};

    juce::StringArray parts;
    parts.addTokens ("appdata/Assets.vqa", "/", "");

    for (const auto& part : parts)
    {
        file = file.getChildFile (part);
        if (! existsOnDisk (file))
            return {};
    }

    return file.getFullPathName();
}

AssetArchive::AssetArchive (const juce::String& path)
{
    if (path.isEmpty() || ::access (path.toRawUTF8(), F_OK) != 0)
        return;

    stream = std::make_unique<juce::FileInputStream> (juce::File (path));
    if (! stream->openedOk())
    {
        stream.reset();
        return;
    }

    uint8_t header[8] = {};
    const auto headerRead = stream->read (header, static_cast<int> (sizeof (header)));

    // The directory's length comes from the file itself: it is believed only when the whole
    // directory lies inside the file, so a corrupt count can neither cause a huge allocation nor
    // leave part of the directory unread.
    int64_t directoryLength = 0;
    // A short header or a wrong magic word leaves directoryLength at 0, so no directory is read.
    if (headerRead == static_cast<int> (sizeof (header)) && readLittleEndian (header) == magic)
    {
        const auto count = static_cast<int64_t> (readLittleEndian (header + 4));
        // Each entry takes a 64-byte name record plus a 4-byte offset and a 4-byte size, so 3
        // entries need 32 + 3 × 72 = 248 bytes. A 32-bit count cannot overflow this in int64.
        const auto wanted = headerSize + directoryBytesPerEntry * count;
        const auto fileLength = stream->getTotalLength();

        if (wanted <= fileLength && wanted <= std::numeric_limits<int32_t>::max())
            directoryLength = wanted;
    }

    // At least one zeroed byte is allocated, so directory is never null even for a rejected file.
    // directorySize then stays 0, and entryCount answers 0.
    directory.allocate (static_cast<size_t> (juce::jmax (directoryLength, int64_t { 1 })), true);

    // The read restarts at 0, so the copy holds the header too; entryCount re-reads the magic word
    // and count from memory because of this.
    if (directoryLength > 0 && stream->setPosition (0)
        && stream->read (directory.get(), static_cast<int> (directoryLength)) == static_cast<int> (directoryLength))
    {
        directorySize = static_cast<size_t> (directoryLength);
    }
}

AssetArchive::~AssetArchive()
{
    cache.clear();
    directory.free();
    stream.reset();
}

uint32_t AssetArchive::entryCount() const noexcept
{
    // Once directorySize is set it equals headerSize plus directoryBytesPerEntry times this count,
    // so every position derived from the count lies inside the directory block.
    if (directory == nullptr || directorySize < 8 || readLittleEndian (directory.get()) != magic)
        return 0;

    return readLittleEndian (directory.get() + 4);
}

int32_t AssetArchive::readDirectoryInt (int64_t position) const noexcept
{
    return static_cast<int32_t> (readLittleEndian (directory.get() + position));
}

bool AssetArchive::nameMatches (uint32_t index, const char* name, size_t nameLength) const noexcept
{
    // A stored name ends at its NUL, which must lie inside its record: a record without one
    // matches nothing, and nothing past the record is ever read.
    if (nameLength >= static_cast<size_t> (nameRecordSize))
        return false;

    // Name records follow the 32-byte header back to back, so entry 2's record starts at 32 + 2 ×
    // 64 = 160.
    const auto* record = directory.get() + headerSize + nameRecordSize * static_cast<int64_t> (index);
    return std::memcmp (record, name, nameLength) == 0 && record[nameLength] == 0;
}

const void* AssetArchive::getResource (const char* name, int32_t& size)
{
    // Cleared first so every failure path below reports size 0.
    size = 0;

    if (name == nullptr)
        return nullptr;

    const std::string key (name);

    // A cached name is answered without touching the stream.
    if (const auto cached = cache.find (key); cached != cache.end())
    {
        size = cached->second.size;
        return cached->second.data.get();
    }

    const auto count = entryCount();
    if (count == 0 || stream == nullptr)
        return nullptr;

    for (uint32_t i = 0; i < count; ++i)
    {
        if (! nameMatches (i, key.data(), key.size()))
            continue;

        // After the header come all name records, then all offsets, then all sizes, 4 bytes each.
        // For 3 entries the offsets start at 224 and the sizes at 236.
        const auto offsetsStart = headerSize + nameRecordSize * static_cast<int64_t> (count);
        const auto sizesStart = offsetsStart + 4 * static_cast<int64_t> (count);
        const auto offset = static_cast<int64_t> (readDirectoryInt (offsetsStart + 4 * static_cast<int64_t> (i)));
        const auto entrySize = readDirectoryInt (sizesStart + 4 * static_cast<int64_t> (i));

        // Only the first entry of a name is ever found, so a bad one hides later duplicates too.
        if (offset < 0 || entrySize < 0 || offset + entrySize > stream->getTotalLength())
            return nullptr;

        CachedEntry entry;
        // At least one byte is allocated, so an empty entry still yields a non-null pointer with
        // size 0.
        entry.data.malloc (static_cast<size_t> (juce::jmax (entrySize, 1)));
        entry.size = entrySize;

        // A failed seek or short read returns before anything is cached.
        if (! stream->setPosition (offset) || stream->read (entry.data.get(), entrySize) != entrySize)
            return nullptr;

        auto& stored = cache[key];
        stored = std::move (entry);
        size = stored.size;
        return stored.data.get();
    }

    return nullptr;
}

void AssetArchive::releaseResource (const char* name)
{
    if (name != nullptr)
        cache.erase (std::string (name));
}

juce::Image AssetArchive::loadImage (const char* name)
{
    int32_t size = 0;
    const auto* data = getResource (name, size);

    juce::Image image;
    // At least 5 bytes are required before the safety check runs.
    if (data != nullptr && size >= 5 && isSafeToDecodeImage (data, static_cast<size_t> (size)))
        image = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));

    // Released on every path, decoded or not, so no raw bytes stay cached after this call.
    releaseResource (name);
    return image;
}

juce::Font AssetArchive::loadFont (const char* name)
{
    int32_t size = 0;
    const auto* data = getResource (name, size);

    if (data == nullptr || ! isUsableFontData (data, size))
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    if (typeface == nullptr)
        return {};

    return juce::Font (typeface);
}

OWTextStyle getLabelFont (AssetArchive& archive)
{
    // A function-local static, initialised once from the archive of the first call; each style
    // below applies its own height to it.
    static const juce::Font labelFont = archive.loadFont ("fonts/Moon-Bold.otf");

    OWTextStyle style;
    style.placement = TextPlacement::below;
    style.textColour = 0xffeeedeb;
    style.colour2 = 0xffeeedeb;
    style.colour3 = 0xffeeedeb;
    style.extraWord1 = 0;
    style.extraWord2 = 0;
    style.extraOffset = { 0.0f, 3.0f };
    style.textOffset = { 0.0f, 14.0f };
    style.font = labelFont.withHeight (22.0f);
    style.textHeight = 22.0f;
    return style;
}
