#pragma once

#include "TestSupport.h"

#include "StandInOpener.h"

#include "core/Forms.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"

#include <QPointer>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidget>

using namespace Dalvex;

// The assistant pane, made as the start-up makes it, in place of the
// fixture's stand-in; `recent` reads its Recent list, newest first.
class RecentFilesPane
{
public:
    explicit RecentFilesPane(frmMain &main)
    {
        if (QWidget *standIn = Forms::find(QStringLiteral("frmOutput")))
            standIn->setObjectName(QStringLiteral("outputStandIn"));
        m_pane = new frmOutput(main);
        Forms::add(m_pane);
    }

    QStringList recent() const
    {
        QStringList paths;
        for (int row = 0; m_pane && row < m_pane->lstRec()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *entry = m_pane->lstRec()->topLevelItem(row);
            paths << entry->text(1) + QLatin1Char('/') + entry->text(0);
        }
        return paths;
    }

private:
    QPointer<frmOutput> m_pane;
};
