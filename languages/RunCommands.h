#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The Run menu's language items and the small rules around them.

namespace Dalvex {

// One language item of the Run menu: its caption and its Tag (the command's
// console lines joined by CR LF, or the guidance marker "s").
struct RunMenuItem {
    QString caption;
    QString tag;
};

inline const QString kGuidanceCaption = QStringLiteral("&Set Compiler Options");
inline const QString kGuidanceTag = QStringLiteral("s");

// The items for a language definition file (full path): one per "Command="
// line, in file order; the guidance item alone when the path is empty, the
// file cannot be read or it names no command.
QList<RunMenuItem> RunMenuItems(const QString &definitionFile);

// The console lines of an item's Tag: its CR LF pieces that are not blank
// once trimmed, untrimmed and in order.
QStringList RunCommandLines(const QString &tag);

// The extension the Language Manager is offered for a document: the text
// after the last "." of the file's name (never of a folder); the whole name
// when it holds no "."; "" for an empty file name.
QString GuidanceExtension(const QString &fileName);

// The project's batch file "compile.bat" in the folder, found without regard
// to letter case (an exact "compile.bat" first); "" when there is none.
QString FindCompileBatch(const QString &projectFolder);

// The help text shown when no project or no batch file is there.
QString CompileBatchHelpText();

} // namespace Dalvex
