#pragma once

#include <QString>

#include <array>

namespace Dalvex {

// The thirteen language properties in their fixed order: the caption is the
// key in definition files and the entry of the Edit Language dialog's
// property box, the description is the hint shown for it there.
struct LangProp {
    QString Caption;
    QString Description;
};

constexpr int kLangPropCount = 13;

// Rows 0 to 12 hold the properties; row 13 stays empty. The table is made on
// first use and never changes.
const std::array<LangProp, kLangPropCount + 1> &LangProps();

// The row whose caption equals the key in any letter case; -1 for none.
int LangPropIndex(const QString &key);

} // namespace Dalvex
