#pragma once

#include "FakePaneHost.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "panes/ConsoleRunner.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include "panes/OutputBox.h"
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

// A pane whose calls into the editor are recorded, with a stand-in helper
// program that logs each run: "start|own-or-kept|folder|batch text", then
// "end|batch text" a moment later. While the file `holdFile()` exists, each
// run ends only once `releaseFile()` exists (a minute at most).
class PaneFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::prepare();
        folders = ProgramFolders::below(ProgramFolder::path());
        m_log = TestSupport::path(QStringLiteral("helper.log"));
        const QString helper = TestSupport::writeFile(
            QStringLiteral("helper.sh"),
            QStringLiteral("#!/bin/sh\n"
                           "if [ \"$1\" = --delete ]; then own=own; shift; else own=kept; fi\n"
                           "text=$(tr -d '\\r' < \"$1\")\n"
                           "printf 'start|%s|%s|%s\\n' \"$own\" \"$(pwd)\" \"$text\" >> '%1'\n"
                           "if [ -e '%2' ]; then\n"
                           "  i=0; while [ ! -e '%3' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                           "else sleep 0.1; fi\n"
                           "printf 'end|%s\\n' \"$text\" >> '%1'\n"
                           "[ $own = own ] && rm -f \"$1\"\n"
                           "exit 0\n")
                .arg(m_log, holdFile(), releaseFile())
                .toUtf8());
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ConsoleRunner::setHelperProgram(helper);
    }

    void TearDown() override
    {
        m_pane.reset();
        ConsoleRunner::setHelperProgram(QString());
    }

    virtual FakePaneHost hooks()
    {
        FakePaneHost h;
        h.State.Folders = folders;
        h.PutStatus = [this](const QString &text, bool ifBreak, bool ifPrompt) {
            if (!text.trimmed().isEmpty())
                echoes << QStringLiteral("%1%2%3").arg(ifPrompt ? QStringLiteral("-> ") : QString(),
                                                       ifBreak ? QStringLiteral("[break]") : QString(), text);
        };
        h.ActiveDocumentFilename = [this] { return document; };
        // The console's script lines go to the main window's script host: recorded here.
        h.DoScript = [this](const QString &caption, const QString &script) {
            scripts << caption + QStringLiteral(" | ") + script;
        };
        h.PanelAreaOf = [this] { return area; };
        return h;
    }

    // The stand-in that panes made by the test are given: the entries of
    // `hooks()` as they stand now.
    FakePaneHost &host()
    {
        m_host = hooks();
        return m_host;
    }

    frmOutput &pane()
    {
        if (!m_pane)
            m_pane = std::make_unique<frmOutput>(host());
        return *m_pane;
    }

    void type(const QString &line)
    {
        pane().txtCom()->setEditText(line);
        pane().cmdRun_Click();
    }

    // Waits until every helper of the pane has ended.
    bool waitForHelpers(int ms = TestSupport::kProgramCeilingMs)
    {
        TestSupport::waitUntil([&] { return pane().runner().pending() == 0; }, ms);
        QCoreApplication::processEvents();
        return pane().runner().pending() == 0;
    }

    static QString holdFile() { return TestSupport::path(QStringLiteral("helper.hold")); }
    static QString releaseFile() { return TestSupport::path(QStringLiteral("helper.release")); }

    QStringList helperLog() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList history()
    {
        QStringList items;
        for (int i = 0; i < pane().txtCom()->count(); ++i)
            items << pane().txtCom()->itemText(i);
        return items;
    }

    QStringList batchFilesLeft() const
    {
        return QDir(ProgramFolder::path()).entryList({QStringLiteral("consrun*")}, QDir::Files);
    }

    // The program folders the panes made by the test are given.
    ProgramFolders folders;
    QStringList echoes;
    QStringList scripts;
    QString document;
    std::optional<std::array<int, 4>> area = std::array<int, 4>{0, 0, 0, 0};

private:
    QString m_log;
    FakePaneHost m_host;
    std::unique_ptr<frmOutput> m_pane;
};
