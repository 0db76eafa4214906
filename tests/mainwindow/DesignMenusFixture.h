#pragma once

// A loaded main window whose documents get the stand-in design view; a web
// page can be put in its design view with the design menus shown.
#include "DesignFake.h"
#include "DocumentFixture.h"

#include <QAction>
#include <QMenu>

class DesignMenus : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (main)
            maker.install(*main);
    }

    // A web page shown in its (stand-in) design view, the design menus shown.
    FakeDesignView *designPage(const QString &name = QStringLiteral("page.htm"))
    {
        frmDoc *document = open(file(name, "<p>x</p>"));
        EXPECT_NE(document, nullptr);
        if (!document || !document->ensureDesignView())
            return nullptr;
        document->ViewMode = 1;
        main->updateViewModeMenus(true, -1);
        return maker.made.last();
    }

    QAction *element(const char *name, int index) const { return main->menuElement(QString::fromLatin1(name), index); }
    QAction *item(const char *name) const { return main->menuItem(QString::fromLatin1(name)); }
    void openMenu(const char *name) { main->menuOpened(main->menu(QString::fromLatin1(name))); }

    FakeDesignViewMaker maker;
    QList<FakeDesignView *> &designs = maker.made;
};
