/*
 * Wraps the assistant pane a started main window made, so a test sees only Recent entries added
 * after construction. A pane that has gone reads as an empty list.
 */
#pragma once

#include "TestSupport.h"

#include "StandInOpener.h"

#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"

#include <QPointer>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidget>

// The assistant pane the start-up made, its Recent list emptied; `recent`
// reads that list, newest first.
class RecentFilesPane
{
public:
    explicit RecentFilesPane(frmMain &main) : m_pane(main.assistantPane())
    {
        if (m_pane)
            m_pane->lstRec()->clear();
    }

    QStringList recent() const
    {
        QStringList paths;
        for (int row = 0; m_pane && row < m_pane->lstRec()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *entry = m_pane->lstRec()->topLevelItem(row);
            // Column 1 holds the folder and column 0 the name, so a row "a.txt" in "/tmp" reads
            // "/tmp/a.txt".
            paths << entry->text(1) + QLatin1Char('/') + entry->text(0);
        }
        return paths;
    }

private:
    QPointer<frmOutput> m_pane;
};
