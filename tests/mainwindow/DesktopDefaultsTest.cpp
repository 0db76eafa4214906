// The editor's start-up publishes its "Edit With" entries to the desktop
// without taking any type's default program from the user: asked with the
// real xdg-mime in the test's own data and config folders, every type but
// the editor's own answers what it answered before, and every entry written
// passes desktop-file-validate and runs.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

const QStringList kOtherTypes = {QStringLiteral("text/plain"), QStringLiteral("text/x-csrc"),
                                 QStringLiteral("image/png")};
const QString kLookupType = QStringLiteral("application/x-quorbeleditor2-lookup");
const QStringList kOurEntries = {QStringLiteral("orvane-dalvex-edit-with-quorbel-editor.desktop"),
                                 QStringLiteral("orvane-dalvex-edit-with-binary-editor.desktop")};

QString systemFolder()
{
    return TestSupport::path(QStringLiteral("system"));
}

QString applicationsFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
}

// A program of another vendor, installed in the stand-in system folder.
void installOtherEditor()
{
    TestSupport::writeFile(systemFolder() + QStringLiteral("/applications/other-editor.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Other Editor\nExec=true %f\n"
                           "MimeType=text/plain;text/x-csrc;image/png;\n");
}

QProcessEnvironment desktopEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No desktop session: xdg-mime reads the freedesktop files itself.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                             "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
        env.remove(QString::fromUtf8(name));
    return env;
}

// Runs a desktop tool to its end; its exit code and output.
std::pair<int, QString> runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(desktopEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(TestSupport::kProgramCeilingMs))
        return {-1, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll()).trimmed()};
}

QString defaultFor(const QString &type)
{
    return runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}).second;
}

QMap<QString, QString> defaultsOfOtherTypes()
{
    QMap<QString, QString> out;
    for (const QString &type : kOtherTypes)
        out[type] = defaultFor(type);
    return out;
}

// One start of the editor through its shipped start-up, then closed again.
void startTheEditorOnce()
{
    QPointer<frmMain> main;
    {
        EditorStartup startup;
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        main = startup.mainWindow();
        ASSERT_TRUE(main);
        main->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(main.isNull());
}

// What an earlier version left: entries that listed every type, the
// desktop's cache made from them, and itself as the default of some types.
void turnIntoAHomeOfAnEarlierVersion()
{
    for (const QString &name : kOurEntries) {
        const QString path = applicationsFolder() + QStringLiteral("/") + name;
        QByteArray text = TestSupport::readFile(path);
        text.replace("MimeType=", "MimeType=image/png;text/plain;text/x-csrc;");
        if (!text.contains("MimeType="))
            text += "MimeType=image/png;text/plain;text/x-csrc;\n";
        TestSupport::writeFile(path, text);
    }
    runTool(QStringLiteral("update-desktop-database"), {applicationsFolder()});
    const QString list = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
    QByteArray text = TestSupport::readFile(list);
    const QByteArray ours = kOurEntries[1].toUtf8() + ";";
    text.replace("text/plain=other-editor.desktop", "text/plain=" + ours + "other-editor.desktop");
    const QByteArray taken = "text/x-csrc=" + ours + "\nimage/png=" + ours + "\n";
    if (text.contains("[Default Applications]\n"))
        text.replace("[Default Applications]\n", "[Default Applications]\n" + taken);
    else
        text.prepend("[Default Applications]\n" + taken + "\n");
    TestSupport::writeFile(list, text);
}

struct DesktopCase {
    const char *name;
    QByteArray userList;     // the user's mimeapps.list before the first start
    QByteArray systemCache;  // the stand-in system folder's mimeinfo.cache
    bool olderVersionBefore; // the home was set up by an earlier version
    bool otherEditor = true; // another editor that names the types is installed
};

void PrintTo(const DesktopCase &c, std::ostream *out)
{
    *out << c.name;
}

class DesktopDefaults : public testing::TestWithParam<DesktopCase>
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
            GTEST_SKIP() << "xdg-utils and desktop-file-utils are needed (scripts/install-deps.sh)";
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        // The stand-in system folder first; the real one still gives the MIME database.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemFolder()) + ":/usr/local/share:/usr/share");
    }
    void TearDown() override
    {
        if (m_savedDataDirs.isEmpty())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    }

private:
    QByteArray m_savedDataDirs;
};

TEST_P(DesktopDefaults, StartingTheEditorKeepsEveryOtherTypesDefaultAndOffersItsEntries)
{
    const DesktopCase &c = GetParam();
    if (c.otherEditor)
        installOtherEditor();
    if (!c.userList.isEmpty())
        TestSupport::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"), c.userList);
    if (!c.systemCache.isEmpty())
        TestSupport::writeFile(systemFolder() + QStringLiteral("/applications/mimeinfo.cache"), c.systemCache);
    const QMap<QString, QString> before = defaultsOfOtherTypes();

    startTheEditorOnce();
    if (c.olderVersionBefore) {
        turnIntoAHomeOfAnEarlierVersion();
        // The earlier version had taken the types over.
        ASSERT_NE(defaultsOfOtherTypes(), before);
        startTheEditorOnce();
    }

    EXPECT_EQ(defaultsOfOtherTypes(), before);
    // The editor's own types are its own.
    EXPECT_EQ(defaultFor(kLookupType), kOurEntries[0]);

    // The entries are offered for the other types, after the user's own choices.
    const QString list = QString::fromUtf8(
        TestSupport::readFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list")));
    EXPECT_TRUE(list.contains(QStringLiteral("[Added Associations]\n"))) << list.toStdString();
    for (const QString &type : kOtherTypes)
        EXPECT_TRUE(list.contains(type + QStringLiteral("=") + kOurEntries[0] + QStringLiteral(";") + kOurEntries[1]
                                  + QStringLiteral(";\n")))
            << list.toStdString();
    // The user's own lines stay as they were; a repaired one keeps the user's choice.
    if (!c.userList.isEmpty() && !c.olderVersionBefore) {
        EXPECT_TRUE(list.startsWith(QString::fromUtf8(c.userList))) << list.toStdString();
    }
    if (c.olderVersionBefore) {
        EXPECT_FALSE(list.section(QStringLiteral("[Added Associations]"), 0, 0).contains(QStringLiteral("orvane-")))
            << list.toStdString();
    }

    // Every entry written is valid and runs a program that is there.
    const QStringList written = QDir(applicationsFolder())
                                    .entryList({QStringLiteral("orvane-*.desktop")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({kOurEntries[1], kOurEntries[0]}));
    for (const QString &name : written) {
        const QString path = applicationsFolder() + QStringLiteral("/") + name;
        const auto [code, output] = runTool(QStringLiteral("desktop-file-validate"), {path});
        EXPECT_EQ(code, 0) << name.toStdString() << ": " << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("error"))) << output.toStdString();
        const QString text = QString::fromUtf8(TestSupport::readFile(path));
        const QString exec = text.section(QStringLiteral("\nExec="), 1).section(QLatin1Char('\n'), 0, 0);
        const QString program = exec.section(QLatin1Char('"'), 1, 1);
        EXPECT_TRUE(exec.endsWith(QStringLiteral("\" %f"))) << exec.toStdString();
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        for (const QString &type : kOtherTypes)
            EXPECT_FALSE(text.contains(type + QStringLiteral(";"))) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Homes, DesktopDefaults,
    testing::Values(
        DesktopCase{"the user chose another editor",
                    "[Default Applications]\ntext/plain=other-editor.desktop\ntext/x-csrc=other-editor.desktop\n"
                    "image/png=other-editor.desktop\n",
                    "", false},
        DesktopCase{"the system names another editor", "",
                    "[MIME Cache]\ntext/plain=other-editor.desktop;\ntext/x-csrc=other-editor.desktop;\n"
                    "image/png=other-editor.desktop;\n",
                    false},
        DesktopCase{"nothing was chosen", "", "", false, false},
        DesktopCase{"an earlier version took the defaults", "",
                    "[MIME Cache]\ntext/plain=other-editor.desktop;\nimage/png=other-editor.desktop;\n", true},
        DesktopCase{"an earlier version took types nobody had", "", "", true, false},
        DesktopCase{"an earlier version took the defaults the user chose",
                    "[Default Applications]\ntext/plain=other-editor.desktop\n", "", true}),
    [](const testing::TestParamInfo<DesktopCase> &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

} // namespace
