/*
 * Checks that presets are saved as a 16-byte PresetHeader followed by the processor's blob, and
 * that loading accepts only well-formed files. Each test works in a fresh folder. fileWith plants
 * raw bytes there, so loading can be fed files that PresetFile::write would never produce. A
 * failed load must leave the caller's block as it was, and saving must never leave a second file
 * in the folder. A failed save must also leave the old file as it was.
 */
#include "editor/PresetFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>
#include <tuple>

namespace
{
// A blob shaped like the processor's: profile flag, 40 floats, reserved flag, Gain.
juce::MemoryBlock makeBlob (size_t size = 166, float fill = 0.25f)
{
    // The block is zero-filled, so the profile flag, the reserved flag and any bytes left unset
    // read as 0.
    juce::MemoryBlock blob (size, true);
    auto* bytes = static_cast<uint8_t*> (blob.getData());

    // Floats go at offsets 1, 5, ..., 157, 40 in all, and never beyond byte 160, so a 161-byte
    // blob still gets all 40 while shorter ones get fewer.
    for (size_t offset = 1; offset + 4 <= juce::jmin<size_t> (size, 161); offset += 4)
        std::memcpy (bytes + offset, &fill, 4);

    // Byte 161 stays 0 as the reserved flag, and Gain fills bytes 162 to 165 only when the blob
    // has room for it.
    if (size >= 166)
    {
        const auto gain = 0.5f;
        std::memcpy (bytes + 162, &gain, 4);
    }

    return blob;
}

void putFloat (juce::MemoryBlock& block, size_t offset, float value)
{
    std::memcpy (static_cast<char*> (block.getData()) + offset, &value, 4);
}

void putUint32 (juce::MemoryBlock& block, size_t offset, uint32_t value)
{
    // Header words are written low byte first whatever the host's byte order, matching what
    // readFrom expects.
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (static_cast<char*> (block.getData()) + offset, &littleEndian, 4);
}

class PresetFileTest : public ::testing::Test
{
protected:
    // The temporary file only supplies a unique path; SetUp makes a folder there instead of a
    // file.
    juce::TemporaryFile folderName;
    juce::File folder;

    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Writes bytes as they are, bypassing PresetFile, and returns the file for the test to load.
    juce::File fileWith (const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }
};
} // namespace

TEST_F (PresetFileTest, WrittenFileIsHeaderThenBlob)
{
    const auto blob = makeBlob();
    const auto file = folder.getChildFile ("a.hlnpreset");
    ASSERT_TRUE (PresetFile::write (file, blob));

    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    // 182 is the 16 header bytes plus the 166-byte blob.
    ASSERT_EQ (data.getSize(), 182u);

    const uint8_t expectedHeader[] { 'w', 'm', 'r', 'O', 'l', 'a', 'm', 'M', 0, 0, 0, 1, 0xB6, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (data.getData(), expectedHeader, sizeof (expectedHeader)), 0);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 16, blob.getData(), 166), 0);

    // readFrom assembles each four-byte field low byte first, so the bytes checked above fix the
    // words asserted here.
    const auto header = PresetHeader::readFrom (data.getData());
    EXPECT_EQ (header.magic0, 0x4F726D77u);
    EXPECT_EQ (header.magic1, 0x4D6D616Cu);
    EXPECT_EQ (header.version, 0x01000000u);
    EXPECT_EQ (header.totalSize, 182u);

    juce::MemoryBlock readBack;
    ASSERT_TRUE (PresetFile::read (file, readBack));
    EXPECT_EQ (readBack, blob);
}

TEST_F (PresetFileTest, SavingOverAPresetReplacesItAndLeavesNoTemporaryFile)
{
    // The preset being replaced is larger (400 bytes), so a save that only overwrote in place
    // would leave a longer file.
    const auto file = fileWith ("old.hlnpreset", makeBlob (400, 0.75f));

    ASSERT_TRUE (PresetFile::write (file, makeBlob()));
    EXPECT_EQ (file.getSize(), 182);

    juce::MemoryBlock readBack;
    ASSERT_TRUE (PresetFile::read (file, readBack));
    EXPECT_EQ (readBack, makeBlob());
    // A single entry means whatever the save went through has been removed or renamed into place.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFileTest, FailedSaveLeavesTheOldFileAlone)
{
    const auto old = makeBlob (166, 0.75f);
    // The old file is a valid preset built by makeFileData, so it can be read back after the
    // failed save.
    const auto file = fileWith ("old.hlnpreset", PresetFile::makeFileData (old));

    // A file size limit below the preset's size makes the write come up short, as a full disk
    // would (permissions do not stop a test that runs as root).
    rlimit saved {};
    // The limit and the signal handler are saved so both can be put back once the write is done.
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, writing past the limit makes the write call fail instead of ending the
    // process.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 100 bytes is below the 182 that the new preset needs.
    limited.rlim_cur = 100;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    const auto written = PresetFile::write (file, makeBlob());

    // The limit and handler are restored before any check, so the reads that follow are not cut
    // short.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);

    juce::MemoryBlock readBack;
    ASSERT_TRUE (PresetFile::read (file, readBack));
    EXPECT_EQ (readBack, old);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFileTest, SavingFailsForUnwritableTargets)
{
    // A folder, a file in a folder that does not exist and an empty File are all refused, and the
    // folder is left in place.
    EXPECT_FALSE (PresetFile::write (folder, makeBlob()));
    EXPECT_FALSE (PresetFile::write (folder.getChildFile ("missing").getChildFile ("a.hlnpreset"), makeBlob()));
    EXPECT_FALSE (PresetFile::write (juce::File(), makeBlob()));
    EXPECT_TRUE (folder.isDirectory());
}

// The extension plays no part in loading; only the contents count.
TEST_F (PresetFileTest, LoadingAcceptsAnyExtensionAndTheShortestRestorableBlob)
{
    juce::MemoryBlock blob;
    ASSERT_TRUE (PresetFile::read (fileWith ("preset.txt", PresetFile::makeFileData (makeBlob())), blob));
    EXPECT_EQ (blob.getSize(), 166u);

    // A blob that ends after the reserved flag is restorable; so are 163 to 165 bytes, whose
    // stray Gain bytes the processor replaces with the default.
    for (size_t size : { 162u, 163u, 165u, 200u })
    {
        SCOPED_TRACE (size);
        ASSERT_TRUE (PresetFile::read (fileWith ("short.hlnpreset", PresetFile::makeFileData (makeBlob (size))), blob));
        EXPECT_EQ (blob.getSize(), size);
    }
}

// Every case must fail and leave the block exactly as passed in, "untouched".
TEST_F (PresetFileTest, LoadingRejectsEveryMalformedFile)
{
    const auto valid = PresetFile::makeFileData (makeBlob());

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
    };

    std::vector<Case> cases;
    cases.push_back ({ "empty file", {} });
    cases.push_back ({ "shorter than a header", juce::MemoryBlock (valid.getData(), 15) });
    // An empty blob gives a header whose totalSize is 16.
    cases.push_back ({ "header only, totalSize 16", PresetFile::makeFileData ({}) });
    cases.push_back ({ "blob shorter than 162 bytes", PresetFile::makeFileData (makeBlob (161)) });

    // One header field changed at a time.
    for (const auto& [what, offset, field] : { std::tuple<const char*, size_t, uint32_t> { "wrong magic0", 0, 0x4F726D78 },
                                               { "wrong magic1", 4, 0 },
                                               { "wrong version", 8, 0x02000000 },
                                               { "totalSize beyond the file", 12, 183 } })
    {
        auto changed = valid;
        putUint32 (changed, offset, field);
        cases.push_back ({ what, changed });
    }

    auto extraBytes = valid;
    // One byte after the blob makes the file 183 bytes against a totalSize of 182.
    extraBytes.append ("x", 1);
    cases.push_back ({ "bytes after the blob", extraBytes });

    auto truncated = valid;
    truncated.setSize (181);
    cases.push_back ({ "truncated", truncated });

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Offsets count from the file's start, so 16 is added to each position within the blob.
    for (const auto& [offset, value] : { std::pair<size_t, float> { 16 + 1, nan }, // first profile level
                                         { 16 + 65, inf },                         // a crossover frequency
                                         { 16 + 157, -inf },                       // the Learn value
                                         { 16 + 162, nan } })                      // Gain
    {
        auto nonFinite = valid;
        putFloat (nonFinite, offset, value);
        cases.push_back ({ "non-finite float", nonFinite });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = fileWith ("bad.hlnpreset", c.data);

        juce::MemoryBlock blob ("untouched", 9);
        EXPECT_FALSE (PresetFile::read (file, blob));
        EXPECT_EQ (blob, juce::MemoryBlock ("untouched", 9));
    }

    juce::MemoryBlock blob;
    // A path with no file and a folder both fail to load.
    EXPECT_FALSE (PresetFile::read (folder.getChildFile ("missing.hlnpreset"), blob));
    EXPECT_FALSE (PresetFile::read (folder, blob));
}

// Loading reads only a regular file of at most maxFileSize bytes. A file just over it is refused
// even when its header and blob are valid (the blob's bytes after the 166th are ignored).
TEST_F (PresetFileTest, LoadingRefusesFilesOverTheSizeCap)
{
    // The cap itself must load and one byte more must not.
    for (const auto size : { PresetFile::maxFileSize, PresetFile::maxFileSize + 1 })
    {
        SCOPED_TRACE (size);
        // Subtracting the header size makes makeFileData's output exactly size bytes long.
        auto data = PresetFile::makeFileData (makeBlob (size - PresetHeader::size));
        ASSERT_EQ (data.getSize(), size);

        juce::MemoryBlock blob;
        EXPECT_EQ (PresetFile::read (fileWith ("big.hlnpreset", data), blob), size <= PresetFile::maxFileSize);
    }
}

// A named pipe is not read (and opening it does not wait for a writer). Should the read block all
// the same, a watchdog opens the pipe for writing and closes it, which ends any wait: the test
// then fails instead of hanging.
TEST_F (PresetFileTest, LoadingRefusesANamedPipeWithoutWaiting)
{
    const auto pipe = folder.getChildFile ("pipe.hlnpreset");
    // mkfifo makes a named pipe that no process holds open.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    std::atomic<bool> done { false };
    std::atomic<bool> watchdogStepped { false };
    std::thread watchdog (
        [&]
        {
            // The watchdog stays idle for 2 seconds and only then opens the pipe for writing.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
            while (! done.load())
            {
                if (std::chrono::steady_clock::now() < deadline)
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                    continue;
                }

                // With O_NONBLOCK, opening a pipe for writing fails while no reader has it open,
                // so a success here shows that read opened the pipe and was still holding it.
                const auto writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                {
                    watchdogStepped = true;
                    ::close (writer);
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });

    juce::MemoryBlock blob ("untouched", 9);
    const auto loaded = PresetFile::read (pipe, blob);
    // done stops the watchdog's loop; it is joined before the checks so the thread never outlives
    // the test.
    done = true;
    watchdog.join();

    EXPECT_FALSE (loaded);
    // A false flag means read returned within the 2 seconds without the watchdog having to end a
    // wait.
    EXPECT_FALSE (watchdogStepped.load());
    EXPECT_EQ (blob, juce::MemoryBlock ("untouched", 9));
}

// The longest name a file system takes (255 bytes) saves and loads like any other, and no
// temporary file stays behind.
TEST_F (PresetFileTest, SavingWorksForTheLongestNameTheFileSystemTakes)
{
    const juce::String extension (".hlnpreset");
    // 245 'n's plus the 10-byte extension make exactly 255 bytes.
    const auto name = juce::String::repeatedString ("n", 255 - extension.length()) + extension;
    ASSERT_EQ (name.getNumBytesAsUTF8(), 255u);
    const auto file = folder.getChildFile (name);

    ASSERT_TRUE (PresetFile::write (file, makeBlob()));
    ASSERT_TRUE (PresetFile::write (file, makeBlob (166, 0.75f))); // over an existing one, too

    juce::MemoryBlock readBack;
    ASSERT_TRUE (PresetFile::read (file, readBack));
    EXPECT_EQ (readBack, makeBlob (166, 0.75f));
    // The first count skips hidden files and the second does not, so a dot-named temporary file
    // left behind would show as a difference between them.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
