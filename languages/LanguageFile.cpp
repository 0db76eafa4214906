/*
 * Turns a language definition into the text of its file and reads such files back, for the edit
 * dialog's record, for registration and for the Run menu. LanguageFileText builds the text that
 * SaveToFile writes as UTF-8. The three readers all take their lines from ReadDefinitionLines and
 * match keys in lower case. The writer and the readers share two encodings: "&newl;" stands for a
 * line break inside the description and a command's lines, and an LF inside a "Command" value
 * separates the menu name from the lines.
 */
#include "languages/LanguageFile.h"

#include "core/Registry.h"
#include "core/TextFiles.h"
#include "languages/DefinitionLines.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace Dalvex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNewLine = QStringLiteral("&newl;");
const QChar kLf = QLatin1Char('\n');

// Every line break (CR LF, a lone CR, a lone LF) replaced by `with`, so that
// a value can never spill onto a line of its own.
QString joinLineBreaks(QString text, const QString &with)
{
    // CR LF must be replaced before the lone CR and LF, or one break would become two: "a\r\nb"
    // with "&newl;" gives "a&newl;b", not "a&newl;&newl;b".
    text.replace(kCrLf, with);
    text.replace(QLatin1Char('\r'), with);
    text.replace(kLf, with);
    return text;
}

// The check box or combo box value the dialog reader sets, or nullopt when
// the control would refuse it.
std::optional<int> controlValue(const QString &value, int lowest, int highest)
{
    // Rounding is to the nearest whole number with halves to even, so "1.5" gives 2 and "2.5"
    // gives 2. Anything outside [lowest, highest] is turned down, and the caller then keeps the
    // field's old value.
    const double number = std::nearbyint(LeadingNumber(value));
    if (number < lowest || number > highest)
        return std::nullopt;
    return int(number);
}

} // namespace

QString LanguageFileText(LanguageFileRecord &record)
{
    const QString dashes = QStringLiteral("//") + QString(65, QLatin1Char('-'));
    QString text;
    auto line = [&text](const QString &content) {
        text += content;
        text += kCrLf;
    };
    line(dashes);
    line(QStringLiteral("// Quorbel Editor Freeware - Language Definition File"));
    line(QStringLiteral("// Created By Quorbel Editor At ")
         + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    line(dashes);
    line(QString());
    line(QStringLiteral("Name=") + joinLineBreaks(record.name, QStringLiteral(" ")));
    line(QStringLiteral("Author=") + joinLineBreaks(record.author, QStringLiteral(" ")));
    // A line of the description must never become a key of its own.
    line(QStringLiteral("Description=") + joinLineBreaks(record.description, kNewLine));
    // The check box and style fields are written as plain numbers, which LoadFromFile reads back
    // through controlValue.
    line(QStringLiteral("Case=") + QString::number(record.caseSensitive));
    line(QStringLiteral("Break=") + QString::number(record.breakBefore));
    line(QStringLiteral("Style=") + QString::number(record.style));
    // Extensions typed on several lines stay extensions: the lines become blanks.
    line(QStringLiteral("File Extensions=") + TrimBlanks(joinLineBreaks(record.extensions, QStringLiteral(" "))));
    // A single replace only halves a run of blanks ("a    b" becomes "a  b"), so the loop repeats
    // until no pair is left and the result is "a b". The reduced value stays in the record.
    for (int row = 0; row < kLangPropCount; ++row) {
        QString &value = record.properties[size_t(row)];
        while (value.contains(QLatin1String("  ")))
            value.replace(QLatin1String("  "), QLatin1String(" "));
        line(LangProps()[size_t(row)].Caption + QLatin1Char('=') + joinLineBreaks(value, QStringLiteral(" ")));
    }
    for (const LanguageCommand &command : record.commands) {
        // All other breaks are joined away, so the LF placed here is the only one in the value,
        // and the readers split the value into exactly two parts at it.
        line(QStringLiteral("Command=") + joinLineBreaks(command.menuName, QStringLiteral(" ")) + kLf
             + joinLineBreaks(command.lines, kNewLine));
    }
    // The extra CR LF leaves a blank line at the end of the file.
    text += kCrLf;
    return text;
}

bool SaveToFile(LanguageFileRecord &record, const QString &fileName)
{
    const QString text = LanguageFileText(record);
    return WriteFileAtomically(fileName, text.toUtf8());
}

bool LoadFromFile(const QString &fileName, LanguageFileRecord &record)
{
    // The record is cleared only after the read succeeds, so a failed read leaves it as it was.
    const std::optional<QList<DefinitionLine>> lines = ReadDefinitionLines(fileName);
    if (!lines)
        return false;
    record.commands.clear();
    for (QString &value : record.properties)
        value.clear();
    for (const DefinitionLine &line : *lines) {
        // Keys are compared in lower case, so "NAME=" and "Name=" fill the same field.
        const QString &key = line.lowerKey;
        if (key == QLatin1String("name")) {
            record.name = line.value;
        } else if (key == QLatin1String("author")) {
            record.author = line.value;
        } else if (key == QLatin1String("description")) {
            QString description = line.value;
            record.description = description.replace(kNewLine, kCrLf);
        } else if (key == QLatin1String("file extensions")) {
            record.extensions = line.value;
        } else if (key == QLatin1String("break")) {
            // An out-of-range value, such as "Break=3", is ignored, and the field keeps what it
            // held before.
            if (const auto value = controlValue(line.value, 0, 2))
                record.breakBefore = *value;
        } else if (key == QLatin1String("case")) {
            if (const auto value = controlValue(line.value, 0, 2))
                record.caseSensitive = *value;
        } else if (key == QLatin1String("style")) {
            // The style accepts -1 (none), 0 or 1, matching the record's combo box index.
            if (const auto value = controlValue(line.value, -1, 1))
                record.style = *value;
        } else if (key == QLatin1String("command")) {
            // split always yields at least one part, so a value without an LF gives a menu name
            // and leaves the lines empty.
            const QStringList parts = line.value.split(kLf);
            LanguageCommand command;
            command.menuName = parts.value(0);
            if (parts.size() > 1) {
                QString lines = parts.at(1);
                command.lines = lines.replace(kNewLine, kCrLf);
            }
            record.commands.append(command);
        } else {
            // Any other key is looked up among the LangProps captions by its key as written. A key
            // that matches none, with row -1, is dropped.
            const int row = LangPropIndex(line.key);
            if (row >= 0)
                record.properties[size_t(row)] = line.value;
        }
    }
    return true;
}

std::optional<LanguageRegistration> ReadLanguageRegistration(const QString &path)
{
    const std::optional<QList<DefinitionLine>> lines = ReadDefinitionLines(path);
    if (!lines)
        return std::nullopt;
    LanguageRegistration result;
    for (const DefinitionLine &line : *lines) {
        const QString &key = line.lowerKey;
        if (key == QLatin1String("name")) {
            result.name = line.value;
        } else if (key == QLatin1String("author") || key == QLatin1String("description")) {
            continue;
        } else if (key == QLatin1String("break")) {
            // A value that ToBoolean cannot read leaves the default false.
            if (const auto flag = ToBoolean(line.value))
                result.breakBefore = *flag;
        } else if (key == QLatin1String("case")) {
            if (const auto flag = ToBoolean(line.value))
                result.caseSensitive = *flag;
        } else if (key == QLatin1String("style")) {
            // The style stays a double here; RegisterLangDef rounds it.
            result.style = LeadingNumber(line.value);
        } else if (key == QLatin1String("file extensions")) {
            result.extensions = line.value;
        } else {
            const int row = LangPropIndex(line.key);
            if (row >= 0)
                result.properties[size_t(row)] = line.value;
        }
    }
    // Items that are separated by blanks in the file become separated by LF, so "if else" turns
    // into "if\nelse".
    for (QString &value : result.properties)
        value.replace(QLatin1Char(' '), kLf);
    // Backslashes become slashes before the tail is taken, so a path written with either separator
    // keeps only its file name.
    result.fileName = GetPathTail(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')), QStringLiteral("/"));
    return result;
}

QList<LanguageCommand> ReadRunCommands(const QString &path)
{
    QList<LanguageCommand> commands;
    const std::optional<QList<DefinitionLine>> lines = ReadDefinitionLines(path);
    // An unreadable file yields an empty list rather than a failure.
    if (!lines)
        return commands;
    for (const DefinitionLine &line : *lines) {
        if (line.lowerKey != QLatin1String("command"))
            continue;
        const QStringList parts = line.value.split(kLf);
        LanguageCommand command;
        // Unlike LoadFromFile, the menu name and lines are trimmed here.
        command.menuName = TrimBlanks(parts.value(0));
        if (parts.size() > 1) {
            QString text = parts.at(1);
            command.lines = TrimBlanks(text.replace(kNewLine, kCrLf));
        }
        commands.append(command);
    }
    return commands;
}

} // namespace Dalvex
