/*
 * Keeps a registry, for the whole process, of language definitions keyed by the lower-cased name.
 * Each entry holds the name as registered and a shared, immutable copy of the definition. Every
 * registration, every successful removal and every clear bumps a counter, which lets callers
 * notice that a definition has changed. Lookups fold case the same way as registration, so "CSS"
 * and "css" reach one entry. It also splits a definition's LF-separated lists into items and gives
 * the captions of the thirteen lists.
 */
#include "platform/sourceview/LanguageRegistry.h"

#include <QMap>

namespace {

struct Entry {
    QString name;
    // Shared and const, so a definition handed out by find stays alive and unchanged for its
    // holder even after it is replaced or removed.
    std::shared_ptr<const LanguageDefinition> definition;
};

// Keyed by the lower-case name.
QMap<QString, Entry> &registry()
{
    // Function-local, so the map is built on its first use.
    static QMap<QString, Entry> languages;
    return languages;
}

quint64 g_generation = 0;

} // namespace

QStringList LanguageDefinition::items(LanguageList which) const
{
    // "a\n\nb\n" gives the two items "a" and "b".
    return list(which).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString LanguageDefinition::readBack(LanguageList which) const
{
    const QString value = list(which);
    const bool commentMarks = which == LanguageList::MultiLineCommentStarts
                              || which == LanguageList::MultiLineCommentEnds;
    if (commentMarks && !value.isEmpty() && !value.endsWith(QLatin1Char('\n')))
        return value + QLatin1Char('\n');
    return value;
}

namespace LanguageRegistry {

bool registerLanguage(const QString &name, const LanguageDefinition &definition)
{
    if (name.isEmpty())
        return false;
    // Replacing an entry also takes the new spelling: registering "CSS" after "css" makes names()
    // list "CSS".
    registry().insert(name.toLower(), {name, std::make_shared<const LanguageDefinition>(definition)});
    // Bumped even when the new definition equals the old one.
    ++g_generation;
    return true;
}

void unregisterLanguage(const QString &name)
{
    // The counter only moves when an entry was actually removed.
    if (registry().remove(name.toLower()) > 0)
        ++g_generation;
}

void unregisterAll()
{
    registry().clear();
    // Bumped even when the registry was already empty.
    ++g_generation;
}

std::shared_ptr<const LanguageDefinition> find(const QString &name)
{
    const auto it = registry().constFind(name.toLower());
    return it == registry().constEnd() ? nullptr : it->definition;
}

QString registeredName(const QString &name)
{
    const auto it = registry().constFind(name.toLower());
    return it == registry().constEnd() ? QString() : it->name;
}

QStringList names()
{
    QStringList result;
    // QMap iterates in ascending key order, so the names come out ordered by their lower-cased
    // form.
    for (const Entry &entry : registry())
        result.append(entry.name);
    return result;
}

quint64 generation()
{
    return g_generation;
}

} // namespace LanguageRegistry

QString languageListCaption(LanguageList which)
{
    static const std::array<const char *, kLanguageListCount> captions = {
        "Keywords",
        "Operators",
        "Escape Character",
        "Multi Line Comments 1",
        "Multi Line Comments 2",
        "Scope Keywords 1",
        "Scope Keywords 2",
        "Single Line Comments",
        "String Delimiter",
        "Tag Attribute Names",
        "Tag Element Names",
        "Tag Entities",
        "Termination Character",
    };
    // Indexed by the enum's value, so the caption array has to keep the LanguageList order.
    return QString::fromLatin1(captions[static_cast<int>(which)]);
}
