#pragma once

#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewFindDialog.h"
#include "platform/sourceview/SourceViewHotkeys.h"

#include <QStringList>

#include <gtest/gtest.h>

// Languages and a clean slate for the source-view tests.
namespace SourceViewFixtures {

inline LanguageDefinition definition(bool caseSensitive, int style,
                                     std::initializer_list<std::pair<LanguageList, QStringList>> lists)
{
    LanguageDefinition def;
    def.caseSensitive = caseSensitive;
    def.style = style;
    for (const auto &[which, items] : lists)
        def.setList(which, items.join(QLatin1Char('\n')));
    return def;
}

inline LanguageDefinition cLike()
{
    return definition(true, LanguageDefinition::Procedural,
                      {{LanguageList::Keywords, {"int", "return", "if", "#include"}},
                       {LanguageList::Operators, {"+", "-", "*", "/", "=", "(", ")", "<", ">"}},
                       {LanguageList::EscapeCharacter, {"\\"}},
                       {LanguageList::MultiLineCommentStarts, {"/*"}},
                       {LanguageList::MultiLineCommentEnds, {"*/"}},
                       {LanguageList::ScopeKeywordStarts, {"{"}},
                       {LanguageList::ScopeKeywordEnds, {"}"}},
                       {LanguageList::SingleLineComments, {"//"}},
                       {LanguageList::StringDelimiters, {"\"", "'"}},
                       {LanguageList::TerminationCharacter, {";"}}});
}

inline LanguageDefinition htmlLike()
{
    return definition(false, LanguageDefinition::Sgml,
                      {{LanguageList::MultiLineCommentStarts, {"<!--"}},
                       {LanguageList::MultiLineCommentEnds, {"-->"}},
                       {LanguageList::StringDelimiters, {"\"", "'"}},
                       {LanguageList::TagAttributeNames, {"href", "class"}},
                       {LanguageList::TagElementNames, {"html", "p", "a", "body"}},
                       {LanguageList::TagEntities, {"&amp;", "&lt;"}}});
}

inline LanguageDefinition basicLike()
{
    return definition(false, LanguageDefinition::Procedural,
                      {{LanguageList::Keywords, {"Dim", "If", "Then", "End"}},
                       {LanguageList::Operators, {"=", "+", "<>"}},
                       {LanguageList::ScopeKeywordStarts, {"Sub", "Function"}},
                       {LanguageList::ScopeKeywordEnds, {"Next", "Wend"}},
                       {LanguageList::SingleLineComments, {"'", "Rem"}},
                       {LanguageList::StringDelimiters, {"\""}}});
}

inline LanguageDefinition pascalLike()
{
    return definition(false, LanguageDefinition::Procedural,
                      {{LanguageList::Keywords, {"begin", "end"}},
                       {LanguageList::EscapeCharacter, {"\\"}},
                       {LanguageList::MultiLineCommentStarts, {"(*", "{"}},
                       {LanguageList::MultiLineCommentEnds, {"*)", "}"}},
                       {LanguageList::StringDelimiters, {"'"}}});
}

// Every test starts with no languages and the program's first hotkey table.
class SourceViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LanguageRegistry::unregisterAll();
        SourceViewHotkeys::resetToDefaults();
        SourceViewSearch::current() = SourceViewSearch();
    }
    void TearDown() override { LanguageRegistry::unregisterAll(); }
};

} // namespace SourceViewFixtures
