/*
 * Checks AssetArchive, which looks up named entries in an archive file, caches their bytes until
 * released and decodes images and fonts from them. The archives are packed with TestArchive and
 * then damaged field by field through its layout. patchFile changes bytes under an open archive,
 * so a lookup shows whether it came from the cache or from a fresh read of the file. Also checks
 * how the archive file is located below a base folder.
 */
#include "editor/assets/AssetArchive.h"
#include "editor/assets/TestArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A scratch folder that disappears with the test. The name is unique across processes, because
// CTest runs the tests in parallel processes.
struct ScratchFolder
{
    // A fresh Uuid in the name keeps parallel test processes from sharing a folder.
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("HushlonArchiveTest-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

struct Lookup
{
    const void* data;
    int32_t size;

    std::string text() const
    {
        // A null result gives an empty string, so a missing entry never builds a string from a
        // null pointer.
        return data != nullptr ? std::string (static_cast<const char*> (data), static_cast<size_t> (size)) : std::string();
    }
};

Lookup lookUp (AssetArchive& archive, const char* name)
{
    // The starting value is not 0, so expectNotFound's check of size 0 shows that getResource
    // wrote the size.
    int32_t size = -12345; // must be overwritten in every case
    const auto* data = archive.getResource (name, size);
    return { data, size };
}

// Overwrites bytes of a file in place, so that an open archive's next read sees them.
void patchFile (const juce::File& file, std::streamoff position, const std::string& bytes)
{
    // Opening for input as well as output keeps the file's length; output alone would truncate it.
    std::fstream out (file.getFullPathName().toStdString(), std::ios::in | std::ios::out | std::ios::binary);
    out.seekp (position);
    out.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
}

// A w x h image of one colour, encoded in format.
std::vector<uint8_t> encodedImage (juce::ImageFileFormat&& format, juce::Image::PixelFormat pixels, int w, int h,
                                   juce::Colour colour)
{
    juce::Image image (pixels, w, h, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    const auto* begin = static_cast<const uint8_t*> (out.getData());
    return { begin, begin + out.getDataSize() };
}

std::vector<uint8_t> pngBytes (int w, int h)
{
    return encodedImage (juce::PNGImageFormat(), juce::Image::ARGB, w, h, juce::Colours::orange);
}

std::vector<uint8_t> jpegBytes (int w, int h)
{
    return encodedImage (juce::JPEGImageFormat(), juce::Image::RGB, w, h, juce::Colours::white);
}

std::vector<uint8_t> systemFontBytes()
{
    // Two usual locations of a system font; when neither exists the result is empty and the font
    // tests skip or pack no font.
    for (const auto* path :
         { "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" })
    {
        juce::MemoryBlock block;
        if (juce::File (path).loadFileAsData (block))
        {
            const auto* begin = static_cast<const uint8_t*> (block.getData());
            return { begin, begin + block.getSize() };
        }
    }
    return {};
}

// Not found means a null pointer and a size of 0, which sets it apart from a found empty entry
// that has a pointer.
void expectNotFound (const Lookup& found)
{
    EXPECT_EQ (found.data, nullptr);
    EXPECT_EQ (found.size, 0);
}
} // namespace

// The location is empty until the folders and the file all exist; an archive with no entries is
// enough, so only presence is checked here.
TEST (AssetArchiveLocation, NeedsEveryFolderAndTheFile)
{
    ScratchFolder scratch;
    const auto base = scratch.folder;
    const auto productFolder = base.getChildFile ("Application Support/Ormwick/Hushlon");
    const auto archive = productFolder.getChildFile ("appdata/Assets.vqa");

    EXPECT_EQ (locateAssetArchive (base), juce::String());

    ASSERT_TRUE (productFolder.createDirectory());
    EXPECT_EQ (locateAssetArchive (base), juce::String());

    ASSERT_TRUE (archive.getParentDirectory().createDirectory());
    EXPECT_EQ (locateAssetArchive (base), juce::String());

    ASSERT_TRUE (TestArchive().writeTo (archive));
    EXPECT_EQ (locateAssetArchive (base), archive.getFullPathName());
}

// The search starts in the machine-wide application-data folder, or in the folder that the test
// variable names; the archive is then found below that folder. Nothing needs to be installed.
TEST (AssetArchiveLocation, SearchStartsInTheMachineWideApplicationDataFolder)
{
    // The variable's value before the test is kept and put back at the end, and an empty value
    // counts as unset.
    constexpr const char* variable = "HUSHLON_ASSET_ROOT";
    const auto saved = juce::SystemStats::getEnvironmentVariable (variable, {});

    unsetenv (variable);
    // With the variable unset, the search starts from the common application data folder.
    EXPECT_EQ (assetArchiveBaseFolder(), juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));

    ScratchFolder scratch;
    const auto archive = scratch.folder.getChildFile ("Application Support/Ormwick/Hushlon/appdata/Assets.vqa");
    ASSERT_TRUE (archive.getParentDirectory().createDirectory());
    ASSERT_TRUE (TestArchive().writeTo (archive));

    setenv (variable, scratch.folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (assetArchiveBaseFolder(), scratch.folder);
    EXPECT_EQ (locateAssetArchive(), archive.getFullPathName());

    if (saved.isNotEmpty())
        setenv (variable, saved.toRawUTF8(), 1);
    else
        unsetenv (variable);
}

// Lookup compares names byte for byte, and of two entries with the same name only the first is
// found.
TEST (AssetArchive, FindsEntriesByExactCaseSensitiveNameAndFirstDuplicate)
{
    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    TestArchive packed;
    packed.add ("learn/learn.png", "first")
        .add ("fonts/Moon-Bold.otf", "font bytes")
        .add ("learn/learn.png", "second")
        .add ("(blanked below)", "empty name")
        .add ("zero", std::string());
    // Record 3 is overwritten with an empty name, so the lookup of "" below finds it.
    packed.setNameRecord (3, ""); // the writer refuses empty names; the reader still finds one
    ASSERT_TRUE (packed.writeTo (file));

    AssetArchive archive (file.getFullPathName());

    EXPECT_EQ (lookUp (archive, "learn/learn.png").text(), "first");
    EXPECT_EQ (lookUp (archive, "fonts/Moon-Bold.otf").text(), "font bytes");
    EXPECT_EQ (lookUp (archive, "").text(), "empty name");

    // Bytes that are no font give the default font (and must not reach the font engine raw).
    EXPECT_EQ (archive.loadFont ("learn/learn.png").getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (archive.loadFont ("zero").getTypefaceName(), juce::Font().getTypefaceName());

    const auto zero = lookUp (archive, "zero");
    // An entry of zero bytes is found with a non-null pointer and size 0.
    EXPECT_NE (zero.data, nullptr); // found, just empty
    EXPECT_EQ (zero.size, 0);

    // Case changes, a trailing space, a shorter name and a longer one all miss.
    for (const auto* name : { "Learn/learn.png", "LEARN/LEARN.PNG", "fonts/moon-bold.otf", "learn/learn.png ", "learn/learn",
                              "learn/learn.pngx", "missing" })
    {
        SCOPED_TRACE (name);
        expectNotFound (lookUp (archive, name));
    }
}

TEST (AssetArchive, CachesUntilReleased)
{
    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    TestArchive packed;
    ASSERT_TRUE (packed.add ("a", "AAAA").add ("b", "BBBB").writeTo (file));
    // The first entry's data starts right after the directory, so this is the offset of "AAAA" in
    // the file.
    const std::streamoff aData = packed.layout().directoryEnd();

    AssetArchive archive (file.getFullPathName());

    // Releasing what was never loaded does nothing.
    archive.releaseResource ("a");
    archive.releaseResource ("nothing");

    const auto first = lookUp (archive, "a");
    ASSERT_EQ (first.text(), "AAAA");

    // The second lookup comes from the cache: same pointer, and the file is not read again.
    patchFile (file, aData, "XXXX");
    const auto second = lookUp (archive, "a");
    EXPECT_EQ (second.data, first.data);
    EXPECT_EQ (second.text(), "AAAA");

    // After a release the next lookup reads the file again.
    archive.releaseResource ("a");
    archive.releaseResource ("a"); // twice is harmless
    // Releasing twice is harmless, and the next lookup reads the file again and sees the patched
    // bytes.
    EXPECT_EQ (lookUp (archive, "a").text(), "XXXX");

    // Releasing one name leaves the others cached.
    const auto b = lookUp (archive, "b");
    archive.releaseResource ("a");
    // Releasing "a" again leaves the cached "b" at the same address.
    EXPECT_EQ (lookUp (archive, "b").data, b.data);
}

// Each of these paths gives an archive on which every call finds nothing or returns a default
// value, without failing.
TEST (AssetArchive, ClosedOrEmptyArchivesFindNothing)
{
    ScratchFolder scratch;
    const auto folder = scratch.folder;

    const auto zeroEntries = folder.getChildFile ("zero.vqa");
    ASSERT_TRUE (TestArchive().writeTo (zeroEntries));

    const auto wrongMagicFile = folder.getChildFile ("magic.vqa");
    ASSERT_TRUE (TestArchive()
                     .add ("a", "AAAA")
                     .setWord (makeassets::ArchiveLayout::magicField, 0x72617761) // the four characters in the wrong order
                     .writeTo (wrongMagicFile));

    const auto shortFile = folder.getChildFile ("short.vqa");
    // The file is cut to 7 bytes, shorter than any complete header.
    ASSERT_TRUE (TestArchive().add ("a", "AAAA").truncate (7).writeTo (shortFile));

    const auto emptyFile = folder.getChildFile ("empty.vqa");
    ASSERT_TRUE (emptyFile.create());

    const juce::String paths[] = {
        zeroEntries.getFullPathName(),
        wrongMagicFile.getFullPathName(),
        shortFile.getFullPathName(),
        emptyFile.getFullPathName(),
        folder.getFullPathName(), // a folder, not a file
        folder.getChildFile ("missing.vqa").getFullPathName(),
        juce::String(),
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        AssetArchive archive (path);
        expectNotFound (lookUp (archive, "a"));
        expectNotFound (lookUp (archive, ""));
        EXPECT_FALSE (archive.loadImage ("a").isValid());
        EXPECT_EQ (archive.loadFont ("a").getTypefaceName(), juce::Font().getTypefaceName());
        archive.releaseResource ("a");
    }
}

// Archives whose directory lies about the file: each bad entry is simply not found, and the
// good entry beside it still is.
TEST (AssetArchive, MalformedDirectoriesAreReadSafely)
{
    // goodEntryFound tells whether the damage spoils only the bad entry or the whole directory.
    struct Case
    {
        const char* what;
        std::function<void (TestArchive&)> damage;
        bool goodEntryFound;
    };

    // The damage is done to a packed archive of the bad entry and the good one, in that order.
    const makeassets::ArchiveLayout layout { 2 };
    const auto countField = makeassets::ArchiveLayout::countField;
    const int32_t intMax = std::numeric_limits<int32_t>::max();
    // A name record filled to its last byte, which leaves no room for the NUL that ends a name.
    const std::string fullRecord (static_cast<size_t> (AssetArchive::nameRecordSize), 'n');

    // clang-format off
    const std::vector<Case> cases = {
        { "negative offset", [=] (TestArchive& a) { a.setWord (layout.offsetField (0), -1); }, true },
        { "most negative offset", [=] (TestArchive& a) { a.setWord (layout.offsetField (0), std::numeric_limits<int32_t>::min()); }, true },
        { "negative size", [=] (TestArchive& a) { a.setWord (layout.sizeField (0), -4); }, true },
        { "size one past the end", [=] (TestArchive& a) { a.setWord (layout.sizeField (0), 4 + 4 + 1); }, true },
        { "offset past the end", [=] (TestArchive& a) { a.setWord (layout.offsetField (0), 100000).setWord (layout.sizeField (0), 1); }, true },
        { "offset and size at the maximum", [=] (TestArchive& a) { a.setWord (layout.offsetField (0), intMax).setWord (layout.sizeField (0), intMax); }, true },
        { "huge size", [=] (TestArchive& a) { a.setWord (layout.sizeField (0), intMax); }, true },
        { "name without NUL", [=] (TestArchive& a) { a.setNameRecord (0, fullRecord); }, true },
        { "count one too many", [=] (TestArchive& a) { a.setWord (countField, 3); }, false },
        { "count at the maximum", [=] (TestArchive& a) { a.setWord (countField, 0xffffffffu); }, false },
        { "count whose directory passes 2 GB", [=] (TestArchive& a) { a.setWord (countField, 0x02000000u); }, false },
        { "file cut inside the directory", [=] (TestArchive& a) { a.truncate (layout.directoryEnd() - 1); }, false },
        { "file cut inside the header", [] (TestArchive& a) { a.truncate (6); }, false },
    };
    // clang-format on

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArchive packed;
        packed.add ("bad", "BAD!").add ("good", "GOOD");
        c.damage (packed);
        ASSERT_TRUE (packed.writeTo (file));

        AssetArchive archive (file.getFullPathName());
        expectNotFound (lookUp (archive, "bad"));
        // Neither the full 64-byte name nor its 63-byte tail matches the record that has no NUL.
        expectNotFound (lookUp (archive, fullRecord.c_str()));
        expectNotFound (lookUp (archive, fullRecord.substr (1).c_str()));
        EXPECT_FALSE (archive.loadImage ("bad").isValid());

        const auto good = lookUp (archive, "good");
        if (c.goodEntryFound)
            EXPECT_EQ (good.text(), "GOOD");
        else
            expectNotFound (good);
    }
}

TEST (AssetArchive, EntriesEndingExactlyAtTheFileEndAreFound)
{
    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    TestArchive packed;
    packed.add ("last", "tail").add ("empty at end", std::string());
    // The empty entry's offset is set to the file's full size, so its data starts exactly at the
    // end of the file.
    packed.setWord (packed.layout().offsetField (1), static_cast<int64_t> (packed.bytes().getSize()));
    ASSERT_TRUE (packed.writeTo (file));

    AssetArchive archive (file.getFullPathName());
    EXPECT_EQ (lookUp (archive, "last").text(), "tail");
    const auto empty = lookUp (archive, "empty at end");
    // An offset equal to the file size with size 0 is found, with a non-null pointer.
    EXPECT_NE (empty.data, nullptr);
    EXPECT_EQ (empty.size, 0);
}

TEST (AssetArchive, LoadsImagesAndNeverKeepsThemCached)
{
    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    const auto png = pngBytes (6, 3);
    TestArchive packed;
    // The entries that are not a whole picture are four bytes of a PNG, four stray bytes and plain
    // text.
    packed.add ("knob@2x.png", png)
        .add ("tiny", std::vector<uint8_t> (png.begin(), png.begin() + 4))
        .add ("four", "GIF8")
        .add ("text", "not an image at all");
    ASSERT_TRUE (packed.writeTo (file));

    AssetArchive archive (file.getFullPathName());

    const auto image = archive.loadImage ("knob@2x.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (image.getHeight(), 3);
    EXPECT_EQ (image.getPixelAt (2, 1).getARGB(), juce::Colours::orange.getARGB());

    for (const auto* name : { "tiny", "four", "text", "missing" })
        EXPECT_FALSE (archive.loadImage (name).isValid()) << name;

    // Released after decoding: a later lookup reads the file again.
    // (The PNG is the first entry, right after the directory; its byte 1 is its 'P'.)
    patchFile (file, packed.layout().directoryEnd() + 1, "X");
    // The decoded picture's entry was released, so this lookup reads the patched byte from the
    // file.
    EXPECT_EQ (static_cast<const char*> (lookUp (archive, "knob@2x.png").data)[1], 'X');
}

// Damaged pictures must come back invalid; the framework's decoders would crash on some of them.
TEST (AssetArchive, DamagedImagesAreInvalidNotFatal)
{
    const auto png = pngBytes (8, 8);
    const auto jpeg = jpegBytes (16, 16);

    auto badHeaderCrc = png;
    badHeaderCrc.at (12) = '!'; // chunk type "IHDR" becomes "!HDR"
    auto badDataCrc = png;
    // Flips one byte 20 from the end, so that the checksum of the chunk around it no longer
    // matches.
    badDataCrc.at (png.size() - 20) ^= 0xff;
    // The first half of the PNG, cut mid-stream.
    const std::vector<uint8_t> truncatedPng (png.begin(), png.begin() + static_cast<std::ptrdiff_t> (png.size() / 2));
    auto hugePng = png;
    hugePng.at (16) = 0x7f; // width far beyond any picture; the header CRC is broken too
    std::vector<uint8_t> notReallyPng { 'x', 'P', 'N', 'G', 1, 2, 3, 4, 5, 6 };
    // Only the first 30 bytes of the JPEG, so it stops long before the picture ends.
    const std::vector<uint8_t> truncatedJpeg (jpeg.begin(), jpeg.begin() + 30);

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    TestArchive packed;
    packed.add ("badHeaderCrc", badHeaderCrc)
        .add ("badDataCrc", badDataCrc)
        .add ("truncatedPng", truncatedPng)
        .add ("hugePng", hugePng)
        .add ("notReallyPng", notReallyPng)
        .add ("truncatedJpeg", truncatedJpeg)
        .add ("jpeg", jpeg);
    ASSERT_TRUE (packed.writeTo (file));

    AssetArchive archive (file.getFullPathName());
    for (const auto* name : { "badHeaderCrc", "badDataCrc", "truncatedPng", "hugePng", "notReallyPng", "truncatedJpeg" })
        EXPECT_FALSE (archive.loadImage (name).isValid()) << name;

    const auto decoded = archive.loadImage ("jpeg");
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 16);
    EXPECT_EQ (decoded.getHeight(), 16);
}

namespace
{
// The common reflected CRC-32 that PNG chunks use; the mask 0u - (crc & 1u) is all ones when the
// low bit is set and 0 otherwise.
uint32_t crc32 (const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk is its length in four big-endian bytes, its four-letter type, its data, and a CRC over
// type and data, which is why the sum starts 4 bytes past the length.
void appendChunk (std::vector<uint8_t>& png, const char* type, const void* data, size_t length)
{
    const auto start = png.size();
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back (static_cast<uint8_t> (length >> shift));
    png.insert (png.end(), type, type + 4);
    const auto* bytes = static_cast<const uint8_t*> (data);
    png.insert (png.end(), bytes, bytes + length);
    const auto crc = crc32 (png.data() + start + 4, length + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back (static_cast<uint8_t> (crc >> shift));
}

// A complete, valid PNG of one grey level: 8-bit greyscale rows of zeros, compressed.
std::vector<uint8_t> blankGreyPng (uint32_t width, uint32_t height)
{
    // The eight-byte PNG signature; the header that follows gives width and height in big-endian
    // order, 8 bits per sample, greyscale, and no interlacing.
    std::vector<uint8_t> png { 137, 80, 78, 71, 13, 10, 26, 10 };
    // clang-format off
    const uint8_t header[] { static_cast<uint8_t> (width >> 24),  static_cast<uint8_t> (width >> 16),
                             static_cast<uint8_t> (width >> 8),   static_cast<uint8_t> (width),
                             static_cast<uint8_t> (height >> 24), static_cast<uint8_t> (height >> 16),
                             static_cast<uint8_t> (height >> 8),  static_cast<uint8_t> (height),
                             8, 0, 0, 0, 0 };
    // clang-format on
    appendChunk (png, "IHDR", header, sizeof (header));

    // The inner scope destroys the compressor before the IDAT chunk is built, so all of its output
    // has been flushed into compressed.
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        // Each row is a 0 filter byte followed by width zero pixels, so even 8193 rows compress to
        // a small file without a picture ever being allocated.
        const std::vector<char> row (width + 1, 0); // filter byte 0, then the pixels
        for (uint32_t y = 0; y < height; ++y)
            zlib.write (row.data(), row.size());
    }
    appendChunk (png, "IDAT", compressed.getData(), compressed.getDataSize());
    appendChunk (png, "IEND", nullptr, 0);
    return png;
}
} // namespace

// The decoder's bound is the picture's area (64 megapixels), not a side: a filmstrip of 60 square
// 200-pixel frames is 12000 pixels tall. A larger picture is refused before anything decodes it,
// however well formed.
TEST (AssetArchive, PicturesAreBoundedByTheirAreaNotBySide)
{
    // The first three are tall or wide but small in area. 8192 by 8193 is 67,117,056 pixels, 8192
    // more than the 67,108,864 of 64 megapixels, so only that picture is refused.
    const std::tuple<const char*, std::vector<uint8_t>, int, int> cases[] {
        { "strip.png", pngBytes (200, 12000), 200, 12000 },
        { "wide.png", pngBytes (9000, 4), 9000, 4 },
        { "strip.jpg", jpegBytes (16, 9000), 16, 9000 },
        { "over.png", blankGreyPng (8192, 8193), 0, 0 },
    };

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    TestArchive packed;
    for (const auto& [name, bytes, width, height] : cases)
        packed.add (name, bytes);
    ASSERT_TRUE (packed.writeTo (file));

    AssetArchive archive (file.getFullPathName());
    for (const auto& [name, bytes, width, height] : cases)
    {
        SCOPED_TRACE (name);
        const auto image = archive.loadImage (name);
        // A refused picture gives an invalid image, whose width and height are 0.
        EXPECT_EQ (image.isValid(), width > 0);
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
    }
}

TEST (AssetArchive, LoadsFontsAndKeepsThemCached)
{
    const auto fontBytes = systemFontBytes();
    // Without a real font file there is nothing to check, so the test is skipped rather than
    // failed.
    if (fontBytes.empty())
        GTEST_SKIP() << "no font file to pack on this machine";

    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    ASSERT_TRUE (TestArchive().add ("fonts/Moon-Bold.otf", fontBytes).add ("fonts/broken.ttf", "no font").writeTo (file));

    AssetArchive archive (file.getFullPathName());

    const auto font = archive.loadFont ("fonts/Moon-Bold.otf");
    EXPECT_EQ (font.getTypefaceName(), juce::String ("DejaVu Sans"));
    // The loaded font comes at the default font's height; only its typeface comes from the entry.
    EXPECT_EQ (font.getHeight(), juce::Font().getHeight());
    EXPECT_GT (font.getStringWidthFloat ("LEARN"), 0.0f);

    // The entry stays cached.
    const auto first = lookUp (archive, "fonts/Moon-Bold.otf");
    EXPECT_EQ (lookUp (archive, "fonts/Moon-Bold.otf").data, first.data);
    EXPECT_EQ (first.size, static_cast<int32_t> (fontBytes.size()));

    // Bytes that are no font and missing entries give the default font.
    EXPECT_EQ (archive.loadFont ("fonts/broken.ttf").getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (archive.loadFont ("fonts/missing.otf").getTypefaceName(), juce::Font().getTypefaceName());
}

TEST (AssetArchive, LabelStyleKeepsTheFontOfTheFirstCall)
{
    ScratchFolder scratch;
    // An archive with an empty path holds no entries, so the first call has no font file to use.
    AssetArchive closed (juce::String {});

    const auto file = scratch.folder.getChildFile ("Assets.vqa");
    // The font bytes may be empty on a machine without the system font; the archive is written
    // either way.
    const auto fontBytes = systemFontBytes();
    ASSERT_TRUE (TestArchive().add ("fonts/Moon-Bold.otf", fontBytes).writeTo (file));
    AssetArchive withFont (file.getFullPathName());

    // The fields checked are the label style's fixed settings: placement below, one colour for all
    // three colours, and a height of 22.
    const auto style = getLabelFont (closed);
    EXPECT_EQ (style.placement, TextPlacement::below);
    EXPECT_EQ (style.textColour, 0xffeeedebu);
    EXPECT_EQ (style.colour2, 0xffeeedebu);
    EXPECT_EQ (style.colour3, 0xffeeedebu);
    EXPECT_EQ (style.extraWord1, 0u);
    EXPECT_EQ (style.extraWord2, 0u);
    EXPECT_EQ (style.extraOffset, juce::Point<float> (0.0f, 3.0f));
    EXPECT_EQ (style.textOffset, juce::Point<float> (0.0f, 14.0f));
    EXPECT_EQ (style.font.getHeight(), 22.0f);
    EXPECT_EQ (style.textHeight, 22.0f);

    // The font is fixed by the first call of the process; a later archive changes nothing.
    const auto later = getLabelFont (withFont);
    EXPECT_EQ (later.font.getTypefaceName(), style.font.getTypefaceName());
    EXPECT_EQ (later.font.getHeight(), 22.0f);
}
