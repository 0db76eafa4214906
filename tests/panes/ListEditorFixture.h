#pragma once

#include "AssistantListsFixture.h"
#include "ModalAnswer.h"

#include "core/AppState.h"

#include <QFile>
#include <QTest>
#include <QWidget>

using namespace Dalvex;

// The task and note editors over an owner window, editing the real pane's
// lists, in an English locale with a fixed clock.
class ListEditors : public AssistantLists
{
protected:
    void SetUp() override
    {
        AssistantLists::SetUp();
        owner.setGeometry(200, 150, 900, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Runs `act` on the editor of type E once it is shown modally, then runs
    // the action; false when the editor never came.
    template <typename E>
    bool whileShown(E &editor, const QString &action, QTreeWidgetItem *row, std::function<void(E &)> act)
    {
        auto seen = whenModalShown<E>(std::move(act));
        editor.DoAction(action, row);
        return *seen;
    }

    // A category file with these bytes; a null array removes it.
    static void writeCategories(const QString &path, const QByteArray &bytes)
    {
        QFile::remove(path);
        if (bytes.isNull())
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString stampNow() const { return QStringLiteral("05 Mar 2026, 02:07:09 PM"); }

    QWidget owner;
};
