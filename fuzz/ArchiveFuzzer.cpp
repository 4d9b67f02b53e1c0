// Feeds arbitrary files to the asset archive reader: opening, lookups, the cache, releasing and
// image and font loading must stay inside the file's bytes and never crash, whatever the file says.

#include "editor/assets/AssetArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const juce::File& scratchFile()
{
    static const juce::File file = juce::File::createTempFile (".vqa");
    return file;
}

// Touches every byte handed out, so that the address checks see any read past the entry.
uint32_t checkEntry (const void* data, int32_t size)
{
    if (data == nullptr)
    {
        if (size != 0)
            std::abort(); // a missing entry must report size 0
        return 0;
    }

    if (size < 0)
        std::abort();

    uint32_t sum = 0;
    const auto* bytes = static_cast<const uint8_t*> (data);
    for (int32_t i = 0; i < size; ++i)
        sum += bytes[i];
    return sum;
}

// The name in the input's first directory record, so that the fuzzer can reach real entries.
std::string firstRecordName (const uint8_t* data, size_t size)
{
    if (size <= 32)
        return {};

    const auto available = std::min<size_t> (size - 32, 63);
    const auto* record = reinterpret_cast<const char*> (data + 32);
    return std::string (record, strnlen (record, available));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& file = scratchFile();
    if (! file.replaceWithData (data, size))
        return 0;

    AssetArchive archive (file.getFullPathName());

    const auto recordName = firstRecordName (data, size);
    const std::string longName (64, 'n');
    const char* names[] = { recordName.c_str(), "fonts/Moon-Bold.otf", "learn/learn.png", "", longName.c_str() };

    volatile uint32_t sink = 0;

    for (const auto* name : names)
    {
        int32_t size1 = -1;
        const auto* first = archive.getResource (name, size1);
        sink = sink + checkEntry (first, size1);

        // A second lookup must come from the cache.
        int32_t size2 = -1;
        const auto* second = archive.getResource (name, size2);
        if (second != first || size2 != size1)
            std::abort();

        archive.releaseResource (name);
        archive.releaseResource (name);
    }

    const auto image = archive.loadImage (recordName.c_str());
    if (image.isValid())
        sink = sink + static_cast<uint32_t> (image.getWidth());

    // Font bytes go through the font engine only after they were checked.
    const auto font = archive.loadFont (recordName.c_str());
    sink = sink + static_cast<uint32_t> (font.getTypefaceName().length());

    // The image entry was released: looking it up again reads the file afresh.
    int32_t again = -1;
    sink = sink + checkEntry (archive.getResource (recordName.c_str(), again), again);

    return 0;
}
