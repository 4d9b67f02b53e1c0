/*
 * Defines the fixed list of archive entries and the lookups over it. Image entries carry a pixel
 * size, a draw function and a note on their use; font entries carry a FontRole instead. assetTable
 * builds the vector once, as a function-local static, and returns a reference to it. Pointers from
 * findAsset therefore stay valid for the rest of the program. FontSet::get turns a role into a
 * font by indexing its typeface array with the enum's integer value.
 */
#include "AssetTable.h"
#include "Artwork.h"

namespace makeassets
{

juce::Font FontSet::get (FontRole role, float height) const
{
    // The role's underlying value indexes the four-element array. FontRole has exactly four
    // enumerators, 0 to 3, so every role is in range.
    const auto& typeface = typefaces[static_cast<int> (role)];
    // A role whose typeface was never loaded falls back to the default juce::Font, so drawing
    // still produces text. Only the height is applied to either font.
    juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    return font.withHeight (height);
}

namespace
{
    // Image entries fill the font field with FontRole::label so that the aggregate is complete.
    // The contact sheet reads that field only for font entries.
    AssetInfo image (const char* name, int width, int height, DrawFunction draw, const char* use)
    {
        return { name, AssetKind::image, width, height, draw, FontRole::label, use };
    }

    // Font entries have zero size and a null draw function. Callers that draw images must filter
    // by kind first, as the contact sheet does.
    AssetInfo font (const char* name, FontRole role, const char* use)
    {
        return { name, AssetKind::font, 0, 0, nullptr, role, use };
    }
} // namespace

// Sizes: an "@2x" image is drawn into the double-size background at its natural size, or scaled
// down by half into its window rectangle, so it is twice the window pixels it covers. The
// filmstrip is drawn unscaled into the 200-pixel Learn button, one square frame at a time.
const std::vector<AssetInfo>& assetTable()
{
    // clang-format off
    static const std::vector<AssetInfo> table {
        image ("bg_l@2x.png", 2048, 670, drawBackground, "window background, stretched over the whole 1024 x 335 window"),
        image ("divider_A@2x.png", 352, 16, drawDivider, "rule under the SMOOTH, SC HPF and TREBLE labels"),
        image ("btn_load-save_default@2x.png", 192, 64, drawLoadSaveBackdrop, "backdrop behind the load and save buttons (96 x 32)"),
        image ("btn_load_default.png", 96, 64, drawLoadDefault, "load preset button (48 x 32, drawn at half size)"),
        image ("btn_load_hover.png", 96, 64, drawLoadHover, "load preset button, mouse over"),
        image ("btn_load_active.png", 96, 64, drawLoadActive, "load preset button, pressed"),
        image ("btn_save_default.png", 96, 64, drawSaveDefault, "save preset button (48 x 32, drawn at half size)"),
        image ("btn_save_hover.png", 96, 64, drawSaveHover, "save preset button, mouse over"),
        image ("btn_save_active.png", 96, 64, drawSaveActive, "save preset button, pressed"),
        image ("btn_tab_learn@2x.png", 48, 48, drawTabLearn, "tab icon"),
        image ("btn_tab_adsr@2x.png", 48, 48, drawTabEnvelope, "tab icon"),
        image ("btn_tab_settings@2x.png", 48, 48, drawTabSettings, "tab icon"),
        image ("hushlon_logo@2x.png", 312, 88, drawProductLogo, "product logo (156 x 44); the version label sits at its lower left"),
        image ("ormwck-logo-rounded-white copy@2x.png", 80, 16, drawMakerLogo, "maker logo (40 x 8)"),
        image ("knob_m_front@2x.png", 128, 128, drawKnobFront, "knob cap, rotated with the value and scaled to the knob's width"),
        image ("knob_m_back_combo@2x.png", 160, 160, drawKnobBackMedium, "scale behind 64-pixel knobs, offset (0, -6)"),
        image ("knob_s_back_combo@2x.png", 120, 120, drawKnobBackSmall, "scale behind 48-pixel knobs, offset (0, -4)"),
        image ("knob_xs_back_combo@2x.png", 100, 100, drawKnobBackExtraSmall, "scale behind knobs under 48 pixels, offset (0, -2)"),
        image ("lbl_hpf@2x.png", 40, 24, drawHighPassLabel, "high-pass sign right of the SC HPF label"),
        image ("switch_on@2x.png", 48, 32, drawSwitchOn, "LOOKAHEAD switch, on (24 x 16)"),
        image ("switch_off@2x.png", 48, 32, drawSwitchOff, "LOOKAHEAD switch, off (24 x 16)"),
        image ("learn/ear_a@2x.png", 200, 200, drawEar, "Learn button face (100 x 100)"),
        image ("learn/ear_inv_a@2x.png", 200, 200, drawEarActive, "Learn button face while learning; pulses"),
        image ("learn/ear_b@2x.png", 200, 200, drawEarRing, "Learn ring, turns slowly while processing"),
        image ("learn/ear_inv_b@2x.png", 200, 200, drawEarRingActive, "Learn ring while learning"),
        image ("learn/learn.png", learnFrameSize, learnFrameSize * learnFrameCount, drawLearnFilmstrip,
               "Learn filmstrip: 60 square 200-pixel frames, one per tick, fades in while learning"),
        font ("fonts/Moon-Bold.otf", FontRole::label, "labels of the knobs, the switch, LEARN and the envelope"),
        font ("fonts/Overpass-Light.ttf", FontRole::light, "information panel title"),
        font ("fonts/Overpass-Regular.ttf", FontRole::regular, "information panel description and version label"),
        font ("fonts/Overpass-Bold.ttf", FontRole::bold, "information panel value"),
    };
    // clang-format on

    return table;
}

// Scans the entries in table order and returns the first exact, case-sensitive name match. It
// returns nullptr when no entry matches. The pointer refers into the static table, so it never
// dangles.
const AssetInfo* findAsset (const juce::String& name)
{
    for (const auto& asset : assetTable())
        if (name == asset.name)
            return &asset;

    return nullptr;
}

} // namespace makeassets
