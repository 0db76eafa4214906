#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Helpers for the tests of the file-type registration and its desktop files.
namespace DesktopTest {

// A fixture file of tests/core/fixtures, with "@PROGRAMS@" replaced by the
// program folder.
QByteArray fixture(const QString &name, const QString &programFolder = QString());

// The classes hive as "[key]" and "name=value" lines ("@" for a key's
// default value), keys in the order they were created.
QString classesDump();

// A program folder inside the test home holding executable stand-ins for the
// named programs.
QString makeProgramFolder(const QString &relative, const QStringList &programs);

// Every file below a folder with its bytes, inode and change time, to show
// that a second run rewrote nothing.
struct FileState {
    QByteArray bytes;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileState &) const = default;
};
QMap<QString, FileState> snapshot(const QString &folder);

} // namespace DesktopTest
