#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Dalvex {

// A project template: a folder below the templates folder whose files are
// copied into each project made from it.
struct ProjectTemplate {
    QString folder; // full path
    QString name;   // the folder's own name
    QString icon;   // its "icon.ico" (any letter case); empty when missing
    QString caption() const { return name + QStringLiteral(" Project"); }
};

// The templates, in name order ignoring case; none when the folder is missing.
QList<ProjectTemplate> ListProjectTemplates(const QString &templatesFolder);
// The template's "info.txt" (any letter case); its expected path when missing.
QString TemplateInfoFile(const QString &templateFolder);
// Copies every file directly in the template, but for dot-files, "info.txt"
// and "icon.ico", into the project folder, replacing files of the same name.
// Only regular files up to a document's size are copied. Gives the names that
// were not copied, each followed by why in brackets when that is known.
QStringList CopyTemplateFiles(const QString &templateFolder, const QString &projectFolder);

} // namespace Dalvex
