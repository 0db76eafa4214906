#pragma once

#include <QString>

// A function of a library of its own, so the library that calls it depends on it.
QString testHelperCaption();
