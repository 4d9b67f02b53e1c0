// make_assets: draws every image the editor asks for, takes the four fonts from installed font
// files, and packs them into Assets.vqa with a contact sheet beside it; or, with --verify,
// checks a written archive.

#include "ArchiveFile.h"
#include "AssetTable.h"
#include "ContactSheet.h"
#include "Verify.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace makeassets
{

namespace
{
    const char* const usage =
        "usage: make_assets --output DIR --label-font FILE --light-font FILE --regular-font FILE --bold-font FILE [--images]\n"
        "       make_assets --verify ARCHIVE\n";

    // Filled by parse. fontFiles is indexed by role 0 to 3 in the order of fontFlags, which is
    // also the index into FontSet's arrays and the value of an asset's font role. A
    // default-constructed juce::File stands for "not given".
    struct Options
    {
        juce::File outputDirectory;
        juce::File fontFiles[4];
        bool writeImages = false;
        juce::File verifyFile;
    };

    // Every flag except --images takes the next argument as its value, resolved against the
    // working directory. A flag given twice keeps its last value. Parsing fails on an unknown
    // flag, or on a valued flag that comes last. It succeeds when --output or --verify was given;
    // font files are not looked at here, because loadFonts reports them. Example: "--output out
    // --images" sets outputDirectory to cwd/out and writeImages to true, then returns true.
    bool parse (const juce::StringArray& args, Options& options)
    {
        const char* fontFlags[] = { "--label-font", "--light-font", "--regular-font", "--bold-font" };

        for (int i = 0; i < args.size(); ++i)
        {
            const auto& arg = args[i];
            const bool hasValue = i + 1 < args.size();

            if (arg == "--images")
            {
                options.writeImages = true;
                continue;
            }

            if (! hasValue)
                return false;

            // The value is consumed before the flag is matched, so an unknown flag also swallows
            // the argument after it before parse fails.
            const auto value = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            bool known = false;

            if (arg == "--output")
            {
                options.outputDirectory = value;
                known = true;
            }
            else if (arg == "--verify")
            {
                options.verifyFile = value;
                known = true;
            }

            for (int role = 0; role < 4; ++role)
            {
                if (arg == fontFlags[role])
                {
                    options.fontFiles[role] = value;
                    known = true;
                }
            }

            if (! known)
                return false;
        }

        // When both are given, main runs the verification and ignores the build options.
        return options.verifyFile != juce::File() || options.outputDirectory != juce::File();
    }

    // Stops at the first role that fails. For each role it keeps the raw file bytes, which build
    // stores in the archive as they are, and a typeface made from those same bytes, which the
    // drawing code receives through FontSet.
    bool loadFonts (const Options& options, FontSet& fonts)
    {
        for (int role = 0; role < 4; ++role)
        {
            const auto& file = options.fontFiles[role];
            // An unset file, a missing file, a failed read and a zero-length file all count as
            // missing, so an empty font never reaches the typeface step.
            if (file == juce::File() || ! file.existsAsFile() || ! file.loadFileAsData (fonts.bytes[role])
                || fonts.bytes[role].isEmpty())
            {
                std::cerr << "make_assets: font file '" << file.getFullPathName()
                          << "' is missing; scripts/install-deps.sh installs the font packages (fonts-manrope, fonts-inter)\n";
                return false;
            }

            fonts.typefaces[role] = juce::Typeface::createSystemTypefaceFor (fonts.bytes[role].getData(),
                                                                             fonts.bytes[role].getSize());
            if (fonts.typefaces[role] == nullptr)
            {
                std::cerr << "make_assets: '" << file.getFullPathName() << "' is not a font\n";
                return false;
            }
        }

        return true;
    }

    // Encodes once and hands the same PNG bytes to both uses. An empty file means "encode only":
    // nothing is written and the result is true whenever encoding worked. With bytes given, the
    // caller gets exactly what would be written to disk.
    bool writePng (const juce::Image& image, const juce::File& file, juce::MemoryBlock* bytes = nullptr)
    {
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat png;
        if (! png.writeImageToStream (image, stream))
            return false;

        if (bytes != nullptr)
            *bytes = stream.getMemoryBlock();

        return file == juce::File() || file.replaceWithData (stream.getData(), stream.getDataSize());
    }

    // Fonts come first because every drawing needs them. Each table entry becomes one archive
    // entry, in table order. Images are also kept by name for the preview and the contact sheet.
    // The archive is written before either picture, so a failure there leaves a complete
    // Assets.vqa behind. The return value is main's exit status: 0, or 1 after a message.
    int build (const Options& options)
    {
        FontSet fonts;
        if (! loadFonts (options, fonts))
            return 1;

        if (! options.outputDirectory.createDirectory())
        {
            std::cerr << "make_assets: cannot create " << options.outputDirectory.getFullPathName() << "\n";
            return 1;
        }

        const auto imageDirectory = options.outputDirectory.getChildFile ("images");
        std::vector<ArchiveEntry> entries;
        ImageSet images;

        for (const auto& asset : assetTable())
        {
            ArchiveEntry entry;
            entry.name = asset.name;

            if (asset.kind == AssetKind::font)
            {
                // A font entry stores the file's bytes unchanged, chosen by the asset's role.
                entry.data = fonts.bytes[static_cast<int> (asset.font)];
            }
            else
            {
                // A transparent ARGB canvas of exactly the table's size; the verifier later
                // insists on that size.
                juce::Image image (juce::Image::ARGB, asset.width, asset.height, true);
                {
                    juce::Graphics g (image);
                    asset.draw (g, asset.width, asset.height, fonts);
                }

                // Left empty unless --images was given, in which case writePng only fills
                // entry.data.
                juce::File copy;
                if (options.writeImages)
                {
                    // Spaces become underscores in the file name. Creating the parent makes the
                    // images folder, or a subfolder when the name holds one.
                    copy = imageDirectory.getChildFile (juce::String (asset.name).replaceCharacter (' ', '_'));
                    copy.getParentDirectory().createDirectory();
                }

                if (! writePng (image, copy, &entry.data))
                {
                    std::cerr << "make_assets: cannot encode " << asset.name << "\n";
                    return 1;
                }

                // Only images are kept here; font entries never reach the preview or the sheet.
                images[asset.name] = image;
            }

            entries.push_back (std::move (entry));
        }

        juce::MemoryBlock archive;
        juce::String error;
        if (! packArchive (entries, archive, error))
        {
            std::cerr << "make_assets: " << error << "\n";
            return 1;
        }

        const auto archiveFile = options.outputDirectory.getChildFile ("Assets.vqa");
        if (! archiveFile.replaceWithData (archive.getData(), archive.getSize()))
        {
            std::cerr << "make_assets: cannot write " << archiveFile.getFullPathName() << "\n";
            return 1;
        }

        // The preview is only written with --images, into the images folder next to the individual
        // files.
        if (options.writeImages
            && ! writePng (renderEditorPreview (images, fonts), imageDirectory.getChildFile ("editor-preview.png")))
        {
            std::cerr << "make_assets: cannot write the editor preview\n";
            return 1;
        }

        // The contact sheet is written on every build, beside the archive.
        const auto sheetFile = options.outputDirectory.getChildFile ("contact-sheet.png");
        if (! writePng (renderContactSheet (images, fonts), sheetFile))
        {
            std::cerr << "make_assets: cannot write " << sheetFile.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "make_assets: wrote " << archiveFile.getFullPathName() << " (" << entries.size() << " entries, "
                  << archive.getSize() << " bytes) and " << sheetFile.getFileName() << "\n";
        return 0;
    }

    // Each problem goes to the error output on its own line, prefixed with the archive's file
    // name; any problem at all makes the exit status 1.
    int verify (const juce::File& file)
    {
        const auto problems = verifyArchive (file);
        for (const auto& problem : problems)
            std::cerr << "make_assets: " << file.getFileName() << ": " << problem << "\n";

        if (! problems.isEmpty())
            return 1;

        std::cout << "make_assets: " << file.getFullPathName() << " holds all " << assetTable().size()
                  << " entries, each as expected\n";
        return 0;
    }
} // namespace

} // namespace makeassets

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    makeassets::Options options;
    if (! makeassets::parse (args, options))
    {
        std::cerr << makeassets::usage;
        return 2;
    }

    // Fonts and images need JUCE's shutdown order for their caches.
    juce::ScopedJuceInitialiser_GUI juce;

    if (options.verifyFile != juce::File())
        return makeassets::verify (options.verifyFile);

    return makeassets::build (options);
}
