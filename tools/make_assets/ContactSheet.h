#pragma once

#include "AssetTable.h"

#include <map>

namespace makeassets
{

using ImageSet = std::map<juce::String, juce::Image>;

// The window as the editor composes it at 1024 x 335, drawn at double size from the images, for
// judging the artwork together.
juce::Image renderEditorPreview (const ImageSet& images, const FontSet& fonts);

// One sheet for a person to look at: the preview, then every entry with its name and size.
juce::Image renderContactSheet (const ImageSet& images, const FontSet& fonts);

} // namespace makeassets
