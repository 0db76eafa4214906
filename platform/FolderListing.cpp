/*
 * Lists a folder's files without dot-names, sorted by name ignoring case.
 */
#include "platform/FolderListing.h"

#include <QDir>

#include <algorithm>

QFileInfoList ListFolderFiles(const QString &folder)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    files.removeIf([](const QFileInfo &file) { return file.fileName().startsWith(QLatin1Char('.')); });
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int order = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        // Names equal but for case fall back to an exact UTF-16 comparison, so "B" comes before
        // "b".
        return order != 0 ? order < 0 : a.fileName() < b.fileName();
    });
    return files;
}
