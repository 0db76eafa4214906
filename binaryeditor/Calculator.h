#pragma once

#include <QString>
#include <QStringList>

namespace Tarvik {

// The "&Calculator..." entry starts the first desktop calculator found on PATH.
namespace Calculator {

const QStringList &candidates();
// The full path of the first candidate on PATH, "" when there is none.
QString find();
// Starts it; false when none is found or it cannot start.
bool start();

} // namespace Calculator

} // namespace Tarvik
