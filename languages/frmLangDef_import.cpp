// The Edit Language dialog's import: the thirteen property values, and for
// a definition without a name its case and style, taken from a language
// registered with the source views.
#include "languages/frmLangDef.h"

#include "core/TextFiles.h"
#include "platform/DialogSeam.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace Dalvex {

void frmLangDef::cmdImp_Click()
{
    setHeightTwips(kImportHeightTwips);
    picImp->setVisible(true);
    cmdImp->setEnabled(false);
}

void frmLangDef::cmdDoImp_Click()
{
    setHeightTwips(kHeightTwips);
    picImp->setVisible(false);
    cmdImp->setEnabled(true);
    importFrom(cmbBase->currentText());
}

void frmLangDef::importFrom(const QString &language)
{
    txtValues_Validate();
    // The hidden view refuses a name no language is registered under ("(None)" among them).
    if (language.isEmpty() || !cMax->SetLanguage(language)) {
        Dialogs::MsgBox(QStringLiteral("Unable to import the definitions"), vbInformation);
        return;
    }
    const std::shared_ptr<const LanguageDefinition> source = LanguageRegistry::find(language);
    cMax->SetLanguage(QString());
    if (!source)
        return;
    for (int row = 0; row < kLangPropCount; ++row) {
        // An item that holds a blank keeps it as "&spc;", so it stays one item.
        QString items = source->readBack(static_cast<LanguageList>(row));
        items.replace(QLatin1Char(' '), QStringLiteral("&spc;"));
        items.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_values[size_t(row)] = TrimBlanks(m_values[size_t(row)] + QLatin1Char(' ') + items);
    }
    if (TrimBlanks(txtName->text()).isEmpty()) {
        chkLang->setChecked(source->caseSensitive);
        if (source->style >= 0 && source->style < cmbStyle->count())
            cmbStyle->setCurrentIndex(source->style);
    }
    cmbProp_Click();
}

} // namespace Dalvex
