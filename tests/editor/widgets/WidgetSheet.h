#pragma once

#include "editor/widgets/OWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A contact sheet of widgets in their states, written as a PNG for a person to look at. Each
// cell holds one picture and a caption; addWidget pictures a widget as the editor shows it: its
// still parts composed into a background the way the editor composes them (at the background's
// doubled scale), with the widget's live painting on top.
//
//     WidgetSheet sheet ("Knobs");
//     sheet.addWidget ("value 0.5", knob);
//     sheet.writePng ("knobs.png");
//
// Two layouts: a titled grid of equal cells, pictures scaled down to fit (the constructor), or
// rows of pictures at their own size, each captioned above, for controls too wide for a grid cell
// (inRows(), with newRow() to start the next row).
class WidgetSheet
{
public:
    explicit WidgetSheet (juce::String sheetTitle, int numColumns = 5, int cellWidth = 220, int cellHeight = 200)
        : title (std::move (sheetTitle)),
          columns (numColumns),
          cellSize (cellWidth, cellHeight)
    {
    }

    static WidgetSheet inRows()
    {
        WidgetSheet sheet ({});
        sheet.rowLayout = true;
        return sheet;
    }

    // The directory for pictures that tests write: $HUSHLON_TEST_OUTPUT_DIR (the CTest run sets
    // it), else a folder in the temporary directory. Created when missing.
    static juce::File outputDirectory()
    {
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("HUSHLON_TEST_OUTPUT_DIR", {});
        const auto directory =
            fromEnvironment.isNotEmpty()
                ? juce::File (fromEnvironment)
                : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("hushlon-test-output");
        directory.createDirectory();
        return directory;
    }

    // Pictures widget at twice its size on a background of fill colour, with margin window
    // pixels around it so that labels outside the widget show. The widget is lent to a
    // temporary parent, shown, and given back to its own parent (if any) at its old bounds and
    // visibility.
    static juce::Image composeWidget (juce::Component& widget, juce::Point<int> margin = { 40, 24 },
                                      juce::Colour fill = juce::Colour (0xff2a2c30))
    {
        auto* const oldParent = widget.getParentComponent();
        const auto oldIndex = oldParent != nullptr ? oldParent->getIndexOfChildComponent (&widget) : -1;
        const auto oldBounds = widget.getBounds();
        const auto wasVisible = widget.isVisible();

        juce::Component host;
        host.setSize (widget.getWidth() + 2 * margin.x, widget.getHeight() + 2 * margin.y);
        host.addChildComponent (widget);
        widget.setTopLeftPosition (margin);
        widget.setVisible (true); // the background walk skips invisible components

        OWBackground background;
        background.colour = fill.getARGB();
        background.rebuild (host, static_cast<float> (host.getWidth()), static_cast<float> (host.getHeight()));

        auto picture = background.getImage().createCopy();
        {
            juce::Graphics g (picture);
            g.drawImageAt (widget.createComponentSnapshot (widget.getLocalBounds(), true, 2.0f), 2 * margin.x, 2 * margin.y);
        }

        host.removeChildComponent (&widget);

        if (oldParent != nullptr)
            oldParent->addChildComponent (widget, oldIndex);

        widget.setBounds (oldBounds);
        widget.setVisible (wasVisible);
        return picture;
    }

    void addWidget (const juce::String& caption, juce::Component& widget, juce::Point<int> margin = { 40, 24 })
    {
        addImage (caption, composeWidget (widget, margin));
    }

    // Any picture; in the grid it is scaled down to fit its cell, never up.
    void addImage (const juce::String& caption, const juce::Image& picture) { rows.back().push_back ({ caption, picture }); }

    // In the rows layout, the pictures added from here on go into a new row.
    void newRow() { rows.emplace_back(); }

    // Every picture added, in order.
    std::vector<juce::Image> pictures() const
    {
        std::vector<juce::Image> all;
        for (const auto& row : rows)
            for (const auto& cell : row)
                all.push_back (cell.picture);
        return all;
    }

    juce::Image render() const { return rowLayout ? renderRows() : renderGrid(); }

    // Writes the sheet into outputDirectory(), replacing an older file; returns the file, or a
    // default File when writing failed.
    juce::File writePng (const juce::String& fileName) const
    {
        const auto file = outputDirectory().getChildFile (fileName);
        file.deleteFile();

        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (render(), stream))
            return {};

        return file;
    }

private:
    struct Cell
    {
        juce::String caption;
        juce::Image picture;
    };

    juce::Image renderGrid() const
    {
        constexpr int titleHeight = 36;
        constexpr int captionHeight = 22;
        std::vector<Cell> cells;
        for (const auto& row : rows)
            cells.insert (cells.end(), row.begin(), row.end());

        const auto numCells = static_cast<int> (cells.size());
        const auto gridRows = juce::jmax (1, (numCells + columns - 1) / columns);

        juce::Image sheet (juce::Image::ARGB, columns * cellSize.x, titleHeight + gridRows * cellSize.y, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff18191b));
        g.setColour (juce::Colours::white);
        g.setFont (20.0f);
        g.drawText (title, 10, 0, sheet.getWidth() - 20, titleHeight, juce::Justification::centredLeft);
        g.setFont (14.0f);

        for (int i = 0; i < numCells; ++i)
        {
            const auto& cell = cells[static_cast<size_t> (i)];
            const juce::Rectangle<int> bounds ((i % columns) * cellSize.x, titleHeight + (i / columns) * cellSize.y, cellSize.x,
                                               cellSize.y);
            const auto pictureArea = bounds.reduced (6).withTrimmedBottom (captionHeight);

            g.setColour (juce::Colour (0xff3a3c40));
            g.drawRect (bounds.reduced (2));

            if (cell.picture.isValid())
                g.drawImage (cell.picture, pictureArea.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

            g.setColour (juce::Colour (0xffd0d0d0));
            g.drawText (cell.caption, bounds.reduced (6).removeFromBottom (captionHeight), juce::Justification::centred, true);
        }

        return sheet;
    }

    juce::Image renderRows() const
    {
        constexpr int margin = 16;
        constexpr int captionHeight = 18;

        int width = 0;
        int height = margin;
        for (const auto& row : rows)
        {
            int rowWidth = margin;
            int rowHeight = 0;
            for (const auto& cell : row)
            {
                rowWidth += cell.picture.getWidth() + margin;
                rowHeight = juce::jmax (rowHeight, cell.picture.getHeight());
            }
            width = juce::jmax (width, rowWidth);
            height += captionHeight + rowHeight + margin;
        }

        juce::Image sheet (juce::Image::ARGB, juce::jmax (1, width), height, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff2a2c30)); // close to the editor's plates
        g.setFont (13.0f);

        int y = margin;
        for (const auto& row : rows)
        {
            int x = margin;
            int rowHeight = 0;
            for (const auto& cell : row)
            {
                g.setColour (juce::Colours::lightgrey);
                g.drawText (cell.caption, x, y, cell.picture.getWidth(), captionHeight, juce::Justification::centredLeft);
                g.setColour (juce::Colours::white.withAlpha (0.15f));
                g.drawRect (x - 1, y + captionHeight - 1, cell.picture.getWidth() + 2, cell.picture.getHeight() + 2);
                g.setOpacity (1.0f);
                g.drawImageAt (cell.picture, x, y + captionHeight);
                x += cell.picture.getWidth() + margin;
                rowHeight = juce::jmax (rowHeight, cell.picture.getHeight());
            }
            y += captionHeight + rowHeight + margin;
        }
        return sheet;
    }

    juce::String title;
    int columns;
    juce::Point<int> cellSize;
    bool rowLayout = false;
    std::vector<std::vector<Cell>> rows { 1 };
};
