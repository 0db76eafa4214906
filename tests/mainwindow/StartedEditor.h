#pragma once

#include "TestSupport.h"

#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

// The editor started as `main` starts it, with an empty command line, in a
// program folder with the shipped data: the welcome dialog that such a start
// shows is cancelled, as a user who wants no template does.
inline void startEditorWithoutFile(std::unique_ptr<EditorStartup> &startup, QPointer<frmMain> &main)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    startup = std::make_unique<EditorStartup>();
    TestSupport::dialogs().expect(QStringLiteral("form"), QStringLiteral("Cancel"), QStringLiteral("Welcome To"));
    ASSERT_EQ(Main(QString(), *startup), StartOutcome::Running);
    TestSupport::dialogs().clear();
    main = startup->mainWindow();
    ASSERT_TRUE(main);
}

// The editor started as `main` starts it with "/nointro" (no welcome dialog),
// its main window the active one.
inline void startEditorWithoutIntro(std::unique_ptr<EditorStartup> &startup, QPointer<frmMain> &main)
{
    startup = std::make_unique<EditorStartup>();
    ASSERT_EQ(Main(QStringLiteral("/nointro"), *startup), StartOutcome::Running);
    main = startup->mainWindow();
    ASSERT_TRUE(main);
    QApplication::setActiveWindow(main);
}

// The editor started as `main` starts it with one file on its command line.
inline void startEditorOnFile(const QString &path, std::unique_ptr<EditorStartup> &startup, QPointer<frmMain> &main)
{
    startup = std::make_unique<EditorStartup>();
    ASSERT_EQ(Main(QLatin1Char('"') + path + QLatin1Char('"'), *startup), StartOutcome::Running);
    main = startup->mainWindow();
    ASSERT_TRUE(main);
}
