#pragma once

#include <QColor>

#include <array>
#include <optional>

class QWidget;

// What the two colour pickers (the editor's and the binary editor's "Select
// Color") share: the 48 preset colours, the eight custom swatches edited
// through the colour dialog, and the painting of a swatch. Colours are
// numbers with red in the lowest byte.
namespace ColorSwatches {

using CustomColors = std::array<int, 8>;

// The preset colours by swatch index.
const std::array<int, 48> &presetColors();

// The colour of a number, red in the lowest byte (no system colours).
QColor toQColor(int color);

// Fills the swatch with the colour.
void paint(QWidget *swatch, int color);

// The custom swatch "More" edits: the first still white, else the first.
int swatchForMore(const CustomColors &custom);

// Asks the colour dialog for a new colour of custom swatch `index`, starting
// from its colour and offering the eight as the dialog's custom colours;
// nullopt when cancelled.
std::optional<int> askCustomColor(const CustomColors &custom, int index);

} // namespace ColorSwatches
