/*
 * Implements the DesktopTest helpers: fixtures read with the program folder filled in, a text dump
 * of the classes hive, folders of executable scripts, and file snapshots for before-and-after
 * comparisons. The helpers use gtest only to report a missing fixture.
 */
#include "DesktopTestHelpers.h"

#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace DesktopTest {

QByteArray fixture(const QString &name, const QString &programFolder)
{
    // SUITE_TESTS_SOURCE_DIR must be a string macro given at build time, since it is pasted onto
    // the literal.
    const QString folder = QStringLiteral(SUITE_TESTS_SOURCE_DIR "/core/fixtures/");
    QByteArray bytes = TestSupport::readFile(folder + name);
    // A missing or empty fixture fails the test but still returns, so the caller compares against
    // empty bytes.
    if (bytes.isEmpty())
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    // Every occurrence of @PROGRAMS@ is replaced; with the default empty folder the marker is
    // simply removed.
    return bytes.replace("@PROGRAMS@", programFolder.toUtf8());
}

QString classesDump()
{
    IniFile hive(SettingsStore::hiveFile(SettingsStore::Hive::ClassesRoot), IniFile::ValueStyle::Escaped);
    QString out;
    for (const QString &section : hive.sections()) {
        out += QLatin1Char('[') + section + QStringLiteral("]\n");
        // A key without a value shows as <missing>, so the dump still lists it.
        for (const QString &key : hive.keys(section))
            out += key + QLatin1Char('=') + hive.value(section, key).value_or(QStringLiteral("<missing>"))
                   + QLatin1Char('\n');
    }
    return out;
}

QString makeProgramFolder(const QString &relative, const QStringList &programs)
{
    const QString folder = TestSupport::path(relative);
    QDir().mkpath(folder);
    for (const QString &program : programs) {
        const QString path = TestSupport::writeFile(folder + QStringLiteral("/") + program, "#!/bin/sh\n");
        // Owner read, write and execute only: the same set that the sibling test treats as
        // runnable.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QMap<QString, FileState> snapshot(const QString &folder)
{
    QMap<QString, FileState> out;
    // Hidden and system files are included, so dot-files count too. Folders themselves are not
    // listed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        FileState state;
        state.bytes = TestSupport::readFile(path);
        // If stat fails, the inode and time stay at zero and only the bytes tell files apart.
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            state.inode = info.st_ino;
            // Seconds and the nanosecond part are joined into nanoseconds, for example 2 s and 5
            // ns give 2000000005.
            state.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        }
        out.insert(path, state);
    }
    return out;
}

} // namespace DesktopTest
