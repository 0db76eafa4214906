/*
 * Rewrites a mimeapps.list so that our desktop entries stand only under the MIME types offered in
 * [Added Associations] and, when asked, leave [Default Applications]. `applied` works on the text
 * alone, line by line. It remembers the section it is in and the types [Added Associations]
 * already lists, so that the types the section lacks can be added when it ends. `publish` reads
 * each list, applies the offer and writes only a text that changed.
 */
#include "platform/MimeAppsList.h"

#include "platform/DesktopFiles.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MimeAppsList {

namespace {

const QString kAdded = QStringLiteral("[Added Associations]");
const QString kDefaults = QStringLiteral("[Default Applications]");

QString configHome()
{
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return QDir::cleanPath(fromEnv);
    return Paths::join({QDir::homePath(), QStringLiteral(".config")});
}

QString joinedList(const QStringList &entries)
{
    // Every list ends in ";": {"a.desktop", "b.desktop"} gives "a.desktop;b.desktop;".
    return entries.join(QLatin1Char(';')) + QLatin1Char(';');
}

// The lines of our entries for the types of `offered` that the section did
// not list yet, in the order of the types.
QStringList newAssociationLines(const Offer &offer, const QStringList &seen)
{
    QStringList lines;
    for (auto it = offer.offered.begin(); it != offer.offered.end(); ++it) {
        if (!seen.contains(it.key()) && !it.value().isEmpty())
            lines << it.key() + QLatin1Char('=') + joinedList(it.value());
    }
    return lines;
}

} // namespace

QString userListPath()
{
    return Paths::join({configHome(), QStringLiteral("mimeapps.list")});
}

QString legacyListPath()
{
    return Paths::join({DesktopFiles::applicationsFolder(), QStringLiteral("mimeapps.list")});
}

QByteArray applied(const QByteArray &text, const Offer &offer)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // A text that ends in a line break splits into a last empty string. It is dropped here so that
    // it does not come back as an extra blank line when the lines are joined again.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    QStringList out;
    QString section;
    QStringList seenAdded;
    bool hadAdded = false;
    auto closeSection = [&] {
        if (section != kAdded)
            return;
        // New types go after the section's last line of its own.
        qsizetype at = out.size();
        // Blank lines at the section's end stay after the new types, as the blank line before the
        // next section.
        while (at > 0 && out.at(at - 1).trimmed().isEmpty())
            --at;
        const QStringList fresh = newAssociationLines(offer, seenAdded);
        for (qsizetype i = 0; i < fresh.size(); ++i)
            out.insert(at + i, fresh.at(i));
    };
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            closeSection();
            section = trimmed;
            hadAdded = hadAdded || section == kAdded;
            out << line;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line needs a key before "=", so a line that begins with "=" or holds none is kept as
        // it stands.
        const bool ours = (section == kAdded || (section == kDefaults && offer.repairDefaults)) && equals > 0
                          && !trimmed.startsWith(QLatin1Char('#'));
        if (!ours) {
            out << line;
            continue;
        }
        const QString type = line.left(equals).trimmed();
        QStringList entries = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList before = entries;
        if (section == kDefaults && offer.ownTypes.contains(type)) {
            out << line;
            continue;
        }
        // Our entries leave every list and, for the offered types, come back at its end.
        // "a.desktop;ours.desktop;" with ours offered gives the same list, so the line stays as it
        // was.
        for (const QString &entry : offer.ours)
            entries.removeAll(entry);
        if (section == kAdded) {
            seenAdded << type;
            entries << offer.offered.value(type);
        }
        // Lists compare without their empty parts, so "a;b" and "a;b;" count as unchanged. A list
        // left empty drops its line.
        if (entries == before)
            out << line;
        else if (!entries.isEmpty())
            out << type + QLatin1Char('=') + joinedList(entries);
    }
    closeSection();
    // With no [Added Associations] at all, one is added at the end, after a blank line.
    if (!hadAdded) {
        const QStringList fresh = newAssociationLines(offer, {});
        if (!fresh.isEmpty()) {
            if (!out.isEmpty() && !out.last().trimmed().isEmpty())
                out << QString();
            out << kAdded << fresh;
        }
    }
    if (out.isEmpty())
        return QByteArray();
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool publish(const Offer &offer)
{
    auto rewrite = [](const QString &path, const Offer &applyThis) {
        // A list that is there but cannot be read (not a regular file, say)
        // is left alone.
        const std::optional<QByteArray> read = RegularFile::read(path, RegularFile::kTextBytes);
        // A missing list reads as empty and is created; a list that exists but cannot be read
        // fails.
        if (!read && QFileInfo::exists(path))
            return false;
        const QByteArray text = read.value_or(QByteArray());
        const QByteArray result = applied(text, applyThis);
        return result == text || DesktopFiles::writeIfChanged(path, result) != DesktopFiles::WriteResult::Failed;
    };
    bool ok = rewrite(userListPath(), offer);
    if (offer.repairDefaults && QFileInfo::exists(legacyListPath())) {
        // The older list only loses what we may have put there.
        Offer repairOnly = offer;
        repairOnly.offered.clear();
        // The older list is rewritten even when the user's list failed.
        ok = rewrite(legacyListPath(), repairOnly) && ok;
    }
    return ok;
}

} // namespace MimeAppsList
