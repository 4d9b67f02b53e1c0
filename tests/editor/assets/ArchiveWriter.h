#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds asset archives byte by byte for the tests (and the fuzzer's seeds), including broken ones:
// every header and directory field can be overridden after the layout is computed.
struct ArchiveWriter
{
    struct Entry
    {
        std::string name;
        std::vector<uint8_t> data;
        std::optional<int32_t> offset;        // overrides the computed data offset
        std::optional<int32_t> size;          // overrides the real data size
        std::optional<std::vector<uint8_t>> rawNameRecord; // written as is (up to 64 bytes) instead of name
    };

    ArchiveWriter& add (std::string name, std::vector<uint8_t> data)
    {
        entries.push_back ({ std::move (name), std::move (data), {}, {}, {} });
        return *this;
    }

    ArchiveWriter& add (std::string name, const std::string& text)
    {
        return add (std::move (name), std::vector<uint8_t> (text.begin(), text.end()));
    }

    std::vector<uint8_t> build() const
    {
        const auto n = entries.size();
        const auto directoryEnd = 32 + 72 * n;

        std::vector<uint8_t> bytes (directoryEnd, 0);
        putWord (bytes, 0, magic);
        putWord (bytes, 4, count.value_or (static_cast<uint32_t> (n)));

        for (size_t i = 0; i < n; ++i)
        {
            const auto& entry = entries[i];
            const auto record = 32 + 64 * i;

            if (entry.rawNameRecord.has_value())
                std::copy (entry.rawNameRecord->begin(),
                           entry.rawNameRecord->begin() + static_cast<std::ptrdiff_t> (std::min<size_t> (64, entry.rawNameRecord->size())),
                           bytes.begin() + static_cast<std::ptrdiff_t> (record));
            else
                std::copy (entry.name.begin(), entry.name.begin() + static_cast<std::ptrdiff_t> (std::min<size_t> (63, entry.name.size())),
                           bytes.begin() + static_cast<std::ptrdiff_t> (record));

            const auto offset = static_cast<int32_t> (bytes.size());
            bytes.insert (bytes.end(), entry.data.begin(), entry.data.end());

            putWord (bytes, 32 + 64 * n + 4 * i, static_cast<uint32_t> (entry.offset.value_or (offset)));
            putWord (bytes, 32 + 68 * n + 4 * i,
                     static_cast<uint32_t> (entry.size.value_or (static_cast<int32_t> (entry.data.size()))));
        }

        bytes.insert (bytes.end(), trailer.begin(), trailer.end());

        if (truncateTo.has_value() && *truncateTo < bytes.size())
            bytes.resize (*truncateTo);

        return bytes;
    }

    // Writes the archive to file, replacing what was there.
    bool writeTo (const juce::File& file) const
    {
        const auto bytes = build();
        return file.replaceWithData (bytes.data(), bytes.size());
    }

    static void putWord (std::vector<uint8_t>& bytes, size_t position, uint32_t word)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[position + i] = static_cast<uint8_t> (word >> (8 * i));
    }

    std::vector<Entry> entries;
    uint32_t magic = 0x6f776172; // "rawo" on disk
    std::optional<uint32_t> count;
    std::vector<uint8_t> trailer;
    std::optional<size_t> truncateTo;
};
