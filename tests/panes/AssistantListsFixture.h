#pragma once

#include "ConsoleTestSupport.h"

#include "core/Forms.h"
#include "core/ListTimeStamp.h"
#include "panes/frmWork.h"
#include "platform/ListView.h"
#include "platform/explorer/FolderFileTree.h"

#include <QLocale>
#include <QTreeWidgetItem>

using namespace Dalvex;

// The assistant pane beside a workdesk (whose project tree gives the recent
// files their icons), in an English locale with a fixed clock; the task and
// note editors and the open routine are recording stand-ins.
class AssistantLists : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ListTimeStamp::setClock([this] { return clock; });
        m_work = std::make_unique<frmWork>(m_workHost);
        Forms::add(m_work.get());
    }

    void TearDown() override
    {
        PaneFixture::TearDown();
        Forms::remove(m_work.get());
        m_work.reset();
        ListTimeStamp::setClock({});
        QLocale::setDefault(m_locale);
    }

    FakePaneHost hooks() override
    {
        FakePaneHost h = PaneFixture::hooks();
        // The project tree is the workdesk's, as the main window gives it.
        h.ProjectTree = [this] { return m_work ? m_work->fftMain() : nullptr; };
        h.TaskAction = [this](const QString &action, QTreeWidgetItem *row) {
            editorCalls << QStringLiteral("task ") + action + (row ? QStringLiteral(" ") + row->text(0) : QString());
        };
        h.NoteAction = [this](const QString &action, QTreeWidgetItem *row) {
            editorCalls << QStringLiteral("note ") + action + (row ? QStringLiteral(" ") + row->text(0) : QString());
        };
        h.OpenDocumentFile = [this](const QString &path) {
            opened << path;
            return openAnswer;
        };
        return h;
    }

    // The texts of one column, top to bottom.
    static QStringList column(const ListView *list, int index)
    {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(index);
        return texts;
    }

    frmWork &work() { return *m_work; }

    QDateTime clock{QDate(2026, 3, 5), QTime(14, 7, 9)};
    QStringList editorCalls;
    QStringList opened;
    bool openAnswer = true;

private:
    QLocale m_locale;
    FakePaneHost m_workHost;
    std::unique_ptr<frmWork> m_work;
};
