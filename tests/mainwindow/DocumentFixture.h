#pragma once

#include "TestSupport.h"

#include "core/Forms.h"
#include "documents/DocumentNeighbours.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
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

// A loaded, shown main window with an empty document table; every window a
// test opened is unloaded afterwards, and the documents' remaining
// neighbours are reset.
class DocumentsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EmptyDocumentTable();
        documentNeighbours() = DocumentNeighbours{};
        main = new frmMain;
        main->MDIForm_Load();
        main->resize(900, 700);
        main->show();
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (!main)
            return;
        // What a test left open closes as Close All closes it, without its
        // question: its changes go.
        for (frmDoc *document : main->findChildren<frmDoc *>())
            document->Changed = false;
        ClosingAll = true;
        // Unloading one window can take others with it: hold them weakly.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : Forms::loaded())
            windows << window;
        for (const QPointer<QWidget> &window : windows) {
            if (window && window != main)
                Forms::unload(window);
        }
        ClosingAll = false;
        QApplication::processEvents();
        delete main;
        main = nullptr;
        QApplication::processEvents();
        documentNeighbours() = DocumentNeighbours{};
        setBinaryEditorProgram(QString());
        EmptyDocumentTable();
    }

    QString file(const QString &name, const QByteArray &bytes = "line one\r\nline two\r\n")
    {
        return TestSupport::writeFile(name, bytes);
    }

    frmDoc *open(const QString &path)
    {
        QString name = path;
        EXPECT_TRUE(OpenDocumentFile(name)) << path.toStdString();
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

    frmMain *main = nullptr;
};
