#pragma once

#include "tools/make_assets/ArchiveFile.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Archives for the reader's tests, packed by make_assets' own writer. Broken ones start out well
// formed: once packed, a test overwrites fields at the positions makeassets::ArchiveLayout gives,
// or cuts the file short.
struct TestArchive
{
    TestArchive& add (const std::string& name, const std::vector<uint8_t>& data)
    {
        EXPECT_FALSE (packed.has_value()) << "entries are added before the packed bytes are changed";
        entries.push_back ({ juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())),
                             juce::MemoryBlock (data.data(), data.size()) });
        return *this;
    }

    TestArchive& add (const std::string& name, const std::string& text)
    {
        return add (name, std::vector<uint8_t> (text.begin(), text.end()));
    }

    makeassets::ArchiveLayout layout() const { return { static_cast<juce::int64> (entries.size()) }; }

    // The archive's bytes, packed on first use; the changes below apply to these.
    juce::MemoryBlock& bytes()
    {
        if (! packed.has_value())
        {
            packed.emplace();
            juce::String error;
            EXPECT_TRUE (makeassets::packArchive (entries, *packed, error)) << error;
        }

        return *packed;
    }

    // Overwrites a 32-bit field: the magic word, the count, an entry's offset or size.
    TestArchive& setWord (juce::int64 position, int64_t value)
    {
        makeassets::writeArchiveWord (bytes(), position, static_cast<juce::uint32> (value));
        return *this;
    }

    // Overwrites an entry's name record with these bytes, zero-filled: the writer refuses empty
    // names, and bytes that fill the whole record leave it without a NUL.
    TestArchive& setNameRecord (juce::int64 index, const std::string& record)
    {
        const auto recordSize = static_cast<size_t> (AssetArchive::nameRecordSize);
        auto* start = static_cast<char*> (bytes().getData()) + layout().nameRecord (index);
        std::memset (start, 0, recordSize);
        std::memcpy (start, record.data(), std::min (record.size(), recordSize));
        return *this;
    }

    TestArchive& truncate (juce::int64 size)
    {
        bytes().setSize (static_cast<size_t> (size));
        return *this;
    }

    // Writes the archive to file, replacing what was there.
    bool writeTo (const juce::File& file)
    {
        const auto& archive = bytes();
        return file.replaceWithData (archive.getData(), archive.getSize());
    }

    std::vector<makeassets::ArchiveEntry> entries;
    std::optional<juce::MemoryBlock> packed;
};
