#pragma once

#include "LanguageFixtures.h"
#include "ModalScope.h"

#include "languages/frmLang.h"
#include "languages/frmLangDef.h"
#include "languages/frmLangOptions.h"
#include "platform/ListView.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace Dalvex;

// The language folder and menu of LanguageTest, and the ways a test drives
// the language dialogs: each action runs while the dialog is shown modal.
class LanguageDialogTest : public LanguageTest
{
protected:
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmLang *>(window))
                window->close();
        }
        QApplication::processEvents();
        LanguageTest::TearDown();
    }

    // Runs the action on the Edit Language dialog once DoAction shows it;
    // `seen` tells whether it was shown. The dialog refreshes the list
    // through `refreshed`.
    bool runDefinition(const QString &action, const QString &file, std::function<void(frmLangDef &)> act)
    {
        frmLangDef dialog(state.Folders.Language, this);
        refreshed = std::make_unique<QSignalSpy>(&dialog, &frmLangDef::ListChanged);
        const auto seen = onModal<frmLangDef>(dialog, [act](frmLangDef &shown) {
            act(shown);
            // Whatever the action left open is cancelled.
            if (shown.isVisible())
                shown.cmdCancel_Click();
        });
        dialog.DoAction(action, file);
        return *seen;
    }

    // "new" with the name typed and OK pressed.
    void saveNew(const QString &name)
    {
        runDefinition(QStringLiteral("new"), QString(), [name](frmLangDef &d) {
            d.txtName->setText(name);
            d.cmdOK_Click();
        });
    }

    // Types the values of a property (LangProps row) into the values box.
    static void typeValues(frmLangDef &d, int row, const QString &values)
    {
        d.cmbProp->setCurrentIndex(row);
        d.txtValues->setPlainText(values);
    }

    QStringList folderFiles() const
    {
        return QDir(state.Folders.Language)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The message boxes shown, as the answerer logged them.
    static QStringList shown() { return TestSupport::dialogs().log(); }

    static void expectBox(const QString &fragment, const QString &answer = QStringLiteral("OK"))
    {
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), answer, fragment);
    }

    std::unique_ptr<QSignalSpy> refreshed;
};
