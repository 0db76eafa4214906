// A closed document leaves the Run menu rebuilt for what is still open.
#include "TestSupport.h"

#include "core/Forms.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// A main window whose Run menu notes each rebuild and whether slot 1 was free then.
class RunMenuMain : public frmMain
{
    Q_OBJECT
public:
    using frmMain::frmMain;
    void resetRunMenu() override { rebuilds << documentTable().SlotFree[1]; }
    QList<bool> rebuilds;
};

TEST(ClosingRunMenu, TheRunMenuIsRebuiltAfterTheSlotIsFree)
{
    auto *main = new RunMenuMain;
    main->MDIForm_Load();
    main->show();
    QApplication::processEvents();

    QString path = TestSupport::writeFile(QStringLiteral("run.txt"), "text");
    ASSERT_TRUE(OpenDocumentFile(main, path));
    QApplication::processEvents();
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->slot(), 1);
    main->rebuilds.clear();
    document->close();
    QApplication::processEvents();
    ASSERT_FALSE(main->rebuilds.isEmpty());
    EXPECT_TRUE(main->rebuilds.last());

    for (QWidget *window : Forms::loaded()) {
        if (window != main)
            Forms::unload(window);
    }
    QApplication::processEvents();
    delete main;
}

} // namespace

#include "ClosingRunMenuTest.moc"
