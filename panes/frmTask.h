#pragma once

#include "panes/ListRowEditor.h"

class QComboBox;
class QSlider;

namespace Dalvex {

// "Taskpad": writes and edits the rows of the assistant pane's task list and
// applies a change of a row's check box. Made for one action and dropped
// after it.
class frmTask : public ListRowEditor
{
    Q_OBJECT
public:
    // The categories come from `categoriesFile` ("catnote.dat").
    frmTask(ListView *lstTodo, const QString &categoriesFile, QWidget *parent = nullptr);
    ~frmTask() override;

    // "new" (row null) and "edit" show the dialog modally and return when it
    // has closed; "check" applies the row's check box at once, unseen. Any
    // other action does nothing.
    Q_INVOKABLE void DoAction(const QString &Act, QTreeWidgetItem *It);

    // The category list used when "catnote.dat" cannot be read.
    static const QStringList kDefaultCategories;
    static const QString kNotCompleted;
    static const QString kCompleted;

    QComboBox *cmbMain() const { return m_cmbMain; }
    QComboBox *cmbCats() const { return m_cmbCats; }
    QSlider *sldMain() const { return m_sldMain; }

    // Gives a row its status, progress, icon and greyed look for `completed`.
    static void applyState(ListView *list, QTreeWidgetItem *row, bool completed);
    // The slider step of a "Progress" text ("45% Completed" gives 4, halves
    // to the even neighbour); 0 when it holds no number.
    static int progressStep(const QString &progress);

protected:
    QString blankNameMessage() const override;
    bool saveRow() override;

private:
    void fillFrom(QTreeWidgetItem *row);

    QComboBox *m_cmbMain = nullptr;
    QComboBox *m_cmbCats = nullptr;
    QString m_categoriesFile;
    QSlider *m_sldMain = nullptr;
    // The row an "edit" was opened for.
    QTreeWidgetItem *m_row = nullptr;
};

} // namespace Dalvex
