#include "tools/make_assets/ArchiveFile.h"
#include "editor/assets/AssetArchive.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

// What make_assets packs comes back whole through its own unpacking and through the editor's
// reader: every name and every byte, entries of any length one after another (each one's length
// moves where the next starts), a duplicate, and a name that fills its record but for the NUL.
TEST (ArchiveFile, PackedEntriesReadBackWhole)
{
    const std::string longestName (static_cast<size_t> (makeassets::archiveMaxNameLength), 'n');
    const std::vector<std::pair<std::string, std::string>> contents {
        { "empty", "" },
        { "learn/learn.png", "x" },
        { "fonts/Moon-Bold.otf", "three" },
        { "empty", "the duplicate is stored but never found" },
        { longestName, "eight by" },
        { "last", std::string ("\0\xff\x01", 3) },
    };

    std::vector<makeassets::ArchiveEntry> entries;
    for (const auto& [name, data] : contents)
        entries.push_back ({ juce::String (name), juce::MemoryBlock (data.data(), data.size()) });

    juce::MemoryBlock packed;
    juce::String error;
    ASSERT_TRUE (makeassets::packArchive (entries, packed, error)) << error;

    std::vector<makeassets::ArchiveEntry> unpacked;
    ASSERT_TRUE (makeassets::unpackArchive (packed, unpacked, error)) << error;
    ASSERT_EQ (unpacked.size(), entries.size());

    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (unpacked[i].name, entries[i].name);
        const auto& data = unpacked[i].data; // as a string: MemoryBlock's own comparison hands memcmp an empty block's null data
        EXPECT_EQ (std::string (static_cast<const char*> (data.getData()), data.getSize()), contents[i].second);
    }

    juce::TemporaryFile file (".vqa");
    ASSERT_TRUE (file.getFile().replaceWithData (packed.getData(), packed.getSize()));
    AssetArchive archive (file.getFile().getFullPathName());

    std::set<std::string> seen;
    for (const auto& [name, data] : contents)
    {
        if (! seen.insert (name).second)
            continue;

        SCOPED_TRACE (name);
        int32_t size = -1;
        const auto* found = static_cast<const char*> (archive.getResource (name.c_str(), size));
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (std::string (found, static_cast<size_t> (size)), data);
    }
}

// A name must fit its record with the NUL that ends it: a record without one matches no lookup, so
// the entry would be packed yet never found. No asset goes without a name, so an empty one is
// refused as well.
TEST (ArchiveFile, RefusesNamesThatDoNotFitARecord)
{
    const auto tooLong = juce::String::repeatedString ("n", makeassets::archiveMaxNameLength + 1);

    for (const auto& name : { juce::String(), tooLong })
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock packed;
        juce::String error;
        EXPECT_FALSE (makeassets::packArchive ({ { name, juce::MemoryBlock ("data", 4) } }, packed, error));
        EXPECT_TRUE (error.isNotEmpty());
    }
}
