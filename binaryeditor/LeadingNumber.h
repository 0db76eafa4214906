#pragma once

#include <QString>
#include <optional>

namespace Tarvik {

// The number a typed or stored text begins with: blanks, an optional sign,
// digits with an optional fraction and exponent. A text with no digits
// there reads as 0; a number too large for a double gives nullopt.
namespace BinEditor {

std::optional<double> leadingNumber(const QString &text);

} // namespace BinEditor

} // namespace Tarvik
