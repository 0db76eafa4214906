#pragma once

#include <QString>

// A text of `count` blanks: what a change too long to copy is told as, by
// its length. A long one is read from one stretch of blanks mapped again and
// again into the address space for the life of the program, so it costs
// neither memory nor the time to fill it, and copies of it stay valid.
QString blankText(qsizetype count);
