#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// The languages every source view of the process colours by. A definition is
// registered under a name and found again by that name in any letter case.

// The thirteen word and character lists of a language, in their fixed order.
enum class LanguageList {
    Keywords,
    Operators,
    EscapeCharacter,
    MultiLineCommentStarts,
    MultiLineCommentEnds,
    ScopeKeywordStarts,
    ScopeKeywordEnds,
    SingleLineComments,
    StringDelimiters,
    TagAttributeNames,
    TagElementNames,
    TagEntities,
    TerminationCharacter,
};
constexpr int kLanguageListCount = 13;

struct LanguageDefinition {
    enum Style { Procedural = 0, Sgml = 1 };

    bool caseSensitive = false;
    int style = Procedural;
    // Each list as registered: items separated by LF.
    std::array<QString, kLanguageListCount> lists;

    QString list(LanguageList which) const { return lists[static_cast<int>(which)]; }
    void setList(LanguageList which, const QString &items) { lists[static_cast<int>(which)] = items; }
    // The items of a list; empty items (two LFs in a row) are dropped.
    QStringList items(LanguageList which) const;

    // A list as callers read it back: the comment-mark lists carry one LF
    // after their last item, so that "the text before the last LF" is the mark.
    QString readBack(LanguageList which) const;
};

namespace LanguageRegistry {

// Keeps a copy of the definition under the name, replacing one of that name
// in any letter case. An empty name registers nothing and gives false.
bool registerLanguage(const QString &name, const LanguageDefinition &definition);
// Removes the language of that name; nothing happens when there is none.
void unregisterLanguage(const QString &name);
void unregisterAll();

// The definition of that name, or null.
std::shared_ptr<const LanguageDefinition> find(const QString &name);
// The name as it was registered, or an empty text.
QString registeredName(const QString &name);
QStringList names();

// Counts every change of the registry, so views can notice a redefinition.
quint64 generation();

} // namespace LanguageRegistry

// The captions of the thirteen lists, as language files name them.
QString languageListCaption(LanguageList which);
