/*
 * Reads the number a text starts with by matching it from the text's start and converting only the
 * matched part, so trailing letters ("12abc") are ignored.
 */
#include "binaryeditor/LeadingNumber.h"

#include <QRegularExpression>

#include <cmath>

namespace Tarvik {

namespace BinEditor {

std::optional<double> leadingNumber(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = leading.match(text);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // An exponent past double's range ("1e400") fails here; callers such as readNumber then hold
    // the value at one end of their range.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace BinEditor

} // namespace Tarvik
