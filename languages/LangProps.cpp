/*
 * Builds the property table once and looks captions up in it by index.
 */
#include "languages/LangProps.h"

namespace Dalvex {

const std::array<LangProp, kLangPropCount + 1> &LangProps()
{
    // A function-local static is filled on the first call only, and C++ makes that first filling
    // run once even with several threads.
    static const std::array<LangProp, kLangPropCount + 1> table = [] {
        static const char *const rows[kLangPropCount][2] = {
            {"Keywords", "Keywords of this language"},
            {"Operators", "Operators of this language"},
            {"Escape Character", "Escape Character(s) of this language"},
            {"Multi Line Comments 1", "Enter How Multi Line Comments Start"},
            {"Multi Line Comments 2", "Enter How Multi Line Comments End"},
            {"Scope Keywords 1", "Enter How Scope Keywords Start"},
            {"Scope Keywords 2", "Enter How Scope Keywords End"},
            {"Single Line Comments", "Enter How Single Line Comments Start"},
            {"String Delimiter", "Enter The String Delimiter"},
            {"Tag Attribute Names", "Enter The Tag Attribute Names (for SGML style languages)"},
            {"Tag Element Names", "Enter The Tag Element Names (for SGML style languages)"},
            {"Tag Entities", "Enter The Tag Entities (for SGML style languages)"},
            {"Termination Character", "Enter The Line Termination Character"},
        };
        // The last element keeps its default empty caption and description, because the loop fills
        // only the first kLangPropCount rows.
        std::array<LangProp, kLangPropCount + 1> filled;
        for (int row = 0; row < kLangPropCount; ++row)
            filled[size_t(row)] = {QString::fromLatin1(rows[row][0]), QString::fromLatin1(rows[row][1])};
        return filled;
    }();
    return table;
}

int LangPropIndex(const QString &key)
{
    const auto &table = LangProps();
    for (int row = 0; row < kLangPropCount; ++row) {
        // Only rows 0 to 12 are compared, so the empty last row never matches, not even an empty
        // key.
        if (table[size_t(row)].Caption.compare(key, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

} // namespace Dalvex
