#pragma once

#include "panes/ListRowEditor.h"

class QComboBox;

namespace Dalvex {

// "Notes": writes and edits the rows of the assistant pane's note list. Made
// for one action and dropped after it.
class frmNotes : public ListRowEditor
{
    Q_OBJECT
public:
    // The categories come from `categoriesFile` ("categ.dat").
    frmNotes(ListView *lstNotes, const QString &categoriesFile, QWidget *parent = nullptr);
    ~frmNotes() override;

    // "new" (row null) and "edit" show the dialog modally and return when it
    // has closed; any other action does nothing.
    Q_INVOKABLE void DoAction(const QString &Act, QTreeWidgetItem *It);

    // The category list used when "categ.dat" cannot be read.
    static const QStringList kDefaultCategories;

    QComboBox *cmbMain() const { return m_cmbMain; }

protected:
    QString blankNameMessage() const override;
    bool saveRow() override;

private:
    QComboBox *m_cmbMain = nullptr;
    QString m_categoriesFile;
    // The row an "edit" was opened for.
    QTreeWidgetItem *m_row = nullptr;
};

} // namespace Dalvex
