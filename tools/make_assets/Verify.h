#pragma once

#include <juce_core/juce_core.h>

namespace makeassets
{

// Checks a written archive against the asset table: its format, that it holds exactly the
// table's entries once each, that every image decodes to its expected size and that every font
// makes a typeface with outlines. Returns the problems found, one a line; empty means good.
juce::StringArray verifyArchive (const juce::File& archiveFile);

} // namespace makeassets
