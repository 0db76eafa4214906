/*
 * Builds language definitions for the source-view tests and a fixture that resets static state
 * between them. `definition` joins each list's items with LF and hands the result to setList, so
 * every list is stored as one LF-separated string. cLike, htmlLike, basicLike and pascalLike each
 * feed it a fixed set of lists. copyHoldsTextOf opens an autosave copy in a fresh view and
 * compares its text and encoding with a given view. SourceViewTest clears the language registry,
 * restores the default hotkeys and replaces the current search before each test, then clears the
 * registry again afterwards.
 */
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

// Lists not named in `lists` are never passed to setList, so they keep whatever a default
// LanguageDefinition holds. For example, {"(*", "{"} is stored as "(*\n{".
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

// Case-sensitive and procedural. Here "{" and "}" are scope marks, and both quote kinds delimit
// strings.
inline LanguageDefinition cLike()
{
    return definition(
        true, LanguageDefinition::Procedural,
        {{LanguageList::Keywords,
          {QStringLiteral("int"), QStringLiteral("return"), QStringLiteral("if"), QStringLiteral("#include")}},
         {LanguageList::Operators,
          {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("="),
           QStringLiteral("("), QStringLiteral(")"), QStringLiteral("<"), QStringLiteral(">")}},
         {LanguageList::EscapeCharacter, {QStringLiteral("\\")}},
         {LanguageList::MultiLineCommentStarts, {QStringLiteral("/*")}},
         {LanguageList::MultiLineCommentEnds, {QStringLiteral("*/")}},
         {LanguageList::ScopeKeywordStarts, {QStringLiteral("{")}},
         {LanguageList::ScopeKeywordEnds, {QStringLiteral("}")}},
         {LanguageList::SingleLineComments, {QStringLiteral("//")}},
         {LanguageList::StringDelimiters, {QStringLiteral("\""), QStringLiteral("'")}},
         {LanguageList::TerminationCharacter, {QStringLiteral(";")}}});
}

// Case-insensitive and Sgml-styled, with no keywords or operators. Only the tag, entity, string
// and block-comment lists are filled.
inline LanguageDefinition htmlLike()
{
    return definition(false, LanguageDefinition::Sgml,
                      {{LanguageList::MultiLineCommentStarts, {QStringLiteral("<!--")}},
                       {LanguageList::MultiLineCommentEnds, {QStringLiteral("-->")}},
                       {LanguageList::StringDelimiters, {QStringLiteral("\""), QStringLiteral("'")}},
                       {LanguageList::TagAttributeNames, {QStringLiteral("href"), QStringLiteral("class")}},
                       {LanguageList::TagElementNames,
                        {QStringLiteral("html"), QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("body")}},
                       {LanguageList::TagEntities, {QStringLiteral("&amp;"), QStringLiteral("&lt;")}}});
}

// "'" is a line-comment mark here, while cLike and htmlLike use it as a string delimiter. The word
// "Rem" is a second line-comment mark.
inline LanguageDefinition basicLike()
{
    return definition(false, LanguageDefinition::Procedural,
                      {{LanguageList::Keywords,
                        {QStringLiteral("Dim"), QStringLiteral("If"), QStringLiteral("Then"), QStringLiteral("End")}},
                       {LanguageList::Operators, {QStringLiteral("="), QStringLiteral("+"), QStringLiteral("<>")}},
                       {LanguageList::ScopeKeywordStarts, {QStringLiteral("Sub"), QStringLiteral("Function")}},
                       {LanguageList::ScopeKeywordEnds, {QStringLiteral("Next"), QStringLiteral("Wend")}},
                       {LanguageList::SingleLineComments, {QStringLiteral("'"), QStringLiteral("Rem")}},
                       {LanguageList::StringDelimiters, {QStringLiteral("\"")}}});
}

// "{" opens a block comment here, where cLike treats it as a scope start.
inline LanguageDefinition pascalLike()
{
    return definition(false, LanguageDefinition::Procedural,
                      {{LanguageList::Keywords, {QStringLiteral("begin"), QStringLiteral("end")}},
                       {LanguageList::EscapeCharacter, {QStringLiteral("\\")}},
                       {LanguageList::MultiLineCommentStarts, {QStringLiteral("(*"), QStringLiteral("{")}},
                       {LanguageList::MultiLineCommentEnds, {QStringLiteral("*)"), QStringLiteral("}")}},
                       {LanguageList::StringDelimiters, {QStringLiteral("'")}}});
}

// Every test starts with no languages and the program's first hotkey table.
// Whether the autosave copy at `copy` reads back as the view's text, in the
// encoding of the view's document.
inline testing::AssertionResult copyHoldsTextOf(const QString &copy, const SourceView &view)
{
    // A separate view reads the copy, so the comparison draws nothing from `view`'s own state. A
    // failed open reports that view's LastError.
    SourceView back;
    if (!back.OpenCopy(copy))
        return testing::AssertionFailure() << back.LastError().toStdString();
    if (back.Text() != view.Text())
        return testing::AssertionFailure() << "the copy reads as \"" << back.Text().left(200).toStdString() << '"';
    if (back.fileEncoding() != view.fileEncoding())
        return testing::AssertionFailure() << "the copy names encoding " << int(back.fileEncoding()) << ", not "
                                           << int(view.fileEncoding());
    return testing::AssertionSuccess();
}

class SourceViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LanguageRegistry::unregisterAll();
        SourceViewHotkeys::resetToDefaults();
        // A default-constructed search replaces whatever search text an earlier test left behind,
        // which CmdFindNext would otherwise reuse.
        SourceViewSearch::current() = SourceViewSearch();
    }
    // Clearing the registry here too means plain TEST cases, which skip this fixture's SetUp, also
    // find no languages.
    void TearDown() override { LanguageRegistry::unregisterAll(); }
};

} // namespace SourceViewFixtures
