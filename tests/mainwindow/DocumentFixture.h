#pragma once

#include "TestSupport.h"

#include "core/Forms.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionTable.h"
#include "mainwindow/EditorStartup.h"
#include "core/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Dalvex;

// The text of the document's file tab in the main window.
inline QString FileTabText(const frmMain *main, const frmDoc *document)
{
    QTabBar *tabs = main->tbFiles();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).toString() == document->tabKey())
            return tabs->tabText(i);
    }
    return QStringLiteral("<no tab>");
}

// A main window loaded by the start-up's own step, as `main` loads it, and
// shown, with an empty document table; every window a test opened is
// unloaded afterwards.
class DocumentsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        startup = std::make_unique<EditorStartup>();
        startup->appState().Folders = m_folders;
        const auto failure = startup->loadMainWindow();
        ASSERT_FALSE(failure) << failure->description.toStdString();
        main = startup->mainWindow();
        ASSERT_TRUE(main);
        main->resize(900, 700);
        main->show();
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (!startup->mainWindow()) {
            startup.reset();
            return;
        }
        // What a test left open closes as Close All closes it, without its
        // question: its changes go.
        for (frmDoc *document : main->findChildren<frmDoc *>())
            document->Changed = false;
        main->documentTable().ClosingAll = true;
        // Unloading one window can take others with it: hold them weakly.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : Forms::loaded())
            windows << window;
        for (const QPointer<QWidget> &window : windows) {
            if (window && window != main)
                Forms::unload(window);
        }
        main->documentTable().ClosingAll = false;
        QApplication::processEvents();
        delete main;
        main = nullptr;
        QApplication::processEvents();
        startup.reset();
        ExtensionTable::clear();
    }

    // Rows of the extension table, as the language definitions add them.
    static void extensions(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        for (const auto &[extension, language] : rows)
            ExtensionTable::add(QString::fromLatin1(extension), QString::fromLatin1(language));
    }

    QString file(const QString &name, const QByteArray &bytes = "line one\r\nline two\r\n")
    {
        return TestSupport::writeFile(name, bytes);
    }

    frmDoc *open(const QString &path)
    {
        QString name = path;
        EXPECT_TRUE(OpenDocumentFile(main, name)) << path.toStdString();
        QApplication::processEvents();
        return activeDocument();
    }

    frmDoc *activeDocument() const { return qobject_cast<frmDoc *>(main->activeChild()); }

    int windowCount() const { return int(main->mdiArea()->subWindowList().size()); }

    QString tabText(const frmDoc *document) const { return FileTabText(main, document); }

    QString currentTabKey() const
    {
        QTabBar *tabs = main->tbFiles();
        return tabs->currentIndex() < 0 ? QString() : tabs->tabData(tabs->currentIndex()).toString();
    }

    // The program folders of the start: set before SetUp, they are what the
    // start-up hands to its main window; after it, those of that start.
    ProgramFolders &folders() { return startup ? startup->appState().Folders : m_folders; }
    const ProgramFolders &folders() const { return startup ? startup->appState().Folders : m_folders; }

    std::unique_ptr<EditorStartup> startup;
    frmMain *main = nullptr;

private:
    ProgramFolders m_folders;
};
