#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace makeassets
{

// The four font files that the tool packs; the drawings use them too.
enum class FontRole
{
    label,   // knob, switch and group labels
    light,   // information panel title
    regular, // information panel description, version label
    bold     // information panel value
};

struct FontSet
{
    juce::MemoryBlock bytes[4];
    juce::Typeface::Ptr typefaces[4];

    juce::Font get (FontRole role, float height) const;
};

using DrawFunction = void (*) (juce::Graphics& g, int width, int height, const FontSet& fonts);

enum class AssetKind
{
    image,
    font
};

// One entry of the archive: what the editor asks for by name, and the pixel size it must have.
struct AssetInfo
{
    const char* name;
    AssetKind kind;
    int width;         // image entries: pixel width
    int height;        // image entries: pixel height (the filmstrip: all its frames)
    DrawFunction draw; // image entries
    FontRole font;     // font entries
    const char* use;   // what the editor does with it, for the contact sheet
};

// Every entry of Assets.vqa, in archive order. Drawing, packing and verification all read it.
const std::vector<AssetInfo>& assetTable();

const AssetInfo* findAsset (const juce::String& name);

// Learn filmstrip geometry: square frames stacked top to bottom, one per 16 ms editor tick.
constexpr int learnFrameSize = 200;
constexpr int learnFrameCount = 60;

} // namespace makeassets
