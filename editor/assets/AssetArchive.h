#pragma once

#include "editor/widgets/OWTextStyle.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// The full path of the installed "Assets.vqa", or an empty string when any folder on the way or
// the file itself is missing. The search starts from assetArchiveBaseFolder().
juce::String locateAssetArchive();

// The machine-wide application-data folder, or the folder that the environment variable
// HUSHLON_ASSET_ROOT names when it is set (tests run the editor on the build's archive this way).
juce::File assetArchiveBaseFolder();

// The same search below another base folder instead of the machine-wide application-data folder.
juce::String locateAssetArchive (const juce::File& baseFolder);

// Read-only access to the editor's asset archive: a small header and directory followed by the
// raw bytes of each entry (PNG images, font files). Entries are read on demand and cached until
// released or until the archive goes. Any file is safe to open: entries that do not lie inside
// the file are simply not found.
class AssetArchive
{
public:
    explicit AssetArchive (const juce::String& path);
    ~AssetArchive();

    // The bytes of the first entry of that name, owned by the archive and valid until the name is
    // released or the archive goes; null with size 0 when there is no such (readable) entry.
    const void* getResource (const char* name, int32_t& size);

    // Frees the cached bytes of that name, if any.
    void releaseResource (const char* name);

    // A decoded image, or an invalid one; never leaves the entry cached.
    juce::Image loadImage (const char* name);

    // A font made from the entry, or the default font; the entry stays cached.
    juce::Font loadFont (const char* name);

    // The archive's magic word: "raw" followed by "o" on disk, read little-endian.
    static constexpr uint32_t magic = 0x6f776172;
    static constexpr int64_t headerSize = 32;
    static constexpr int64_t nameRecordSize = 64;
    static constexpr int64_t directoryBytesPerEntry = nameRecordSize + 4 + 4;

private:
    struct CachedEntry
    {
        juce::HeapBlock<char> data;
        int32_t size = 0;
    };

    uint32_t entryCount() const noexcept;
    bool nameMatches (uint32_t index, const char* name, size_t nameLength) const noexcept;
    int32_t readDirectoryInt (int64_t position) const noexcept;

    std::unique_ptr<juce::FileInputStream> stream;
    juce::HeapBlock<uint8_t> directory;
    size_t directorySize = 0;
    std::unordered_map<std::string, CachedEntry> cache; // keyed by the name's exact bytes

    JUCE_DECLARE_NON_COPYABLE (AssetArchive)
};

// The label style shared by every knob. Its font is loaded from the archive given to the first
// call in the process; later calls reuse it whatever archive they pass.
OWTextStyle getLabelFont (AssetArchive& archive);
