/*
 * The find and replace dialog of a source view, built from the program's one shared search and
 * writing back into it. Each button first copies the fields into that search, then checks a
 * regular expression, and only then asks the view to act, passing it no more than the direction.
 * Switching between find and replace only shows or hides the replacement widgets, so typed text
 * and options stay.
 */
#include "platform/sourceview/SourceViewFindDialog.h"

#include "platform/sourceview/SearchExpression.h"
#include "platform/sourceview/SourceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Made on first use and kept for the whole program; every dialog and view reaches the same object
// through this.
SourceViewSearch &SourceViewSearch::current()
{
    static SourceViewSearch search;
    return search;
}

SourceViewFindDialog::SourceViewFindDialog(SourceView *view, bool replace)
    : QDialog(view), m_view(view), m_replace(replace)
{
    // Closing deletes the dialog, so nothing typed outlives it except what storeSearch put into
    // the shared search.
    setAttribute(Qt::WA_DeleteOnClose);
    const SourceViewSearch &last = SourceViewSearch::current();

    // The list items are earlier search texts, added by storeSearch; the edit line starts with the
    // last one.
    m_find = new QComboBox(this);
    m_find->setEditable(true);
    m_find->setObjectName(QStringLiteral("findText"));
    m_find->setEditText(last.text);
    m_replacement = new QLineEdit(last.replacement, this);
    m_replacement->setObjectName(QStringLiteral("replaceText"));
    m_replaceLabel = new QLabel(tr("Replace &with:"), this);
    m_replaceLabel->setBuddy(m_replacement);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Fi&nd what:"), m_find);
    fields->addRow(m_replaceLabel, m_replacement);

    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_regularExpression = new QCheckBox(tr("Regular e&xpression"), this);
    m_matchCase->setChecked(last.matchCase);
    m_wholeWord->setChecked(last.wholeWord);
    m_regularExpression->setChecked(last.regularExpression);
    auto *direction = new QGroupBox(tr("Direction"), this);
    m_up = new QRadioButton(tr("&Up"), direction);
    m_down = new QRadioButton(tr("&Down"), direction);
    (last.upwards ? m_up : m_down)->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto *options = new QVBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    options->addWidget(m_regularExpression);
    options->addWidget(direction);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *findButton = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    // As the default button, Find Next is what Enter in the fields presses.
    findButton->setDefault(true);
    m_replaceButton = buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole);
    m_replaceAllButton = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
    QPushButton *closeButton = buttons->addButton(QDialogButtonBox::Close);
    connect(findButton, &QPushButton::clicked, this, &SourceViewFindDialog::findNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &SourceViewFindDialog::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &SourceViewFindDialog::replaceAll);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    m_status = new QLabel(this);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(m_status);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);

    // Needed even though m_replace is already set: without it a plain find dialog would show the
    // replace widgets.
    setReplaceMode(replace);
}

// Hidden widgets keep their values, and storeSearch still copies the replacement while they are
// hidden.
void SourceViewFindDialog::setReplaceMode(bool replace)
{
    m_replace = replace;
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    m_replaceLabel->setVisible(replace);
    m_replacement->setVisible(replace);
    m_replaceButton->setVisible(replace);
    m_replaceAllButton->setVisible(replace);
}

void SourceViewFindDialog::setFindText(const QString &text)
{
    m_find->setEditText(text);
}

void SourceViewFindDialog::setReplaceText(const QString &text)
{
    m_replacement->setText(text);
}

void SourceViewFindDialog::setOptions(bool matchCase, bool wholeWord, bool regularExpression, bool upwards)
{
    m_matchCase->setChecked(matchCase);
    m_wholeWord->setChecked(wholeWord);
    m_regularExpression->setChecked(regularExpression);
    (upwards ? m_up : m_down)->setChecked(true);
}

QString SourceViewFindDialog::statusText() const
{
    return m_status->text();
}

// Runs first in every button, so the view searches with what is on screen. A text is added to the
// top of the list only when it is not empty and not already there: searching "foo" twice leaves
// one "foo" item.
void SourceViewFindDialog::storeSearch()
{
    SourceViewSearch &search = SourceViewSearch::current();
    search.text = m_find->currentText();
    search.replacement = m_replacement->text();
    search.matchCase = m_matchCase->isChecked();
    search.wholeWord = m_wholeWord->isChecked();
    search.regularExpression = m_regularExpression->isChecked();
    search.upwards = m_up->isChecked();
    if (!search.text.isEmpty() && m_find->findText(search.text) < 0)
        m_find->insertItem(0, search.text);
}

// Reads the shared search, not the fields, so it is only current after storeSearch.
QString SourceViewFindDialog::expressionProblem() const
{
    const SourceViewSearch &search = SourceViewSearch::current();
    return search.regularExpression ? SearchExpression::problem(search.text) : QString();
}

// The status line doubles as the result of the check: any text there stops the search and stays
// shown. Otherwise the view's own result is returned, searching down unless Up is checked.
bool SourceViewFindDialog::findNext()
{
    storeSearch();
    m_status->setText(expressionProblem());
    if (!m_status->text().isEmpty())
        return false;
    return m_view->findAgain(!SourceViewSearch::current().upwards);
}

bool SourceViewFindDialog::replace()
{
    storeSearch();
    m_status->setText(expressionProblem());
    if (!m_status->text().isEmpty())
        return false;
    return m_view->replaceCurrent();
}

int SourceViewFindDialog::replaceAll()
{
    storeSearch();
    // An expression the engine cannot take finds nothing: that is no "0
    // replaced", the person is told what is wrong with it.
    if (const QString problem = expressionProblem(); !problem.isEmpty()) {
        m_status->setText(problem + QLatin1Char(' ') + tr("Nothing was replaced."));
        return 0;
    }
    const int count = m_view->replaceAll();
    // %n becomes the count, so 3 gives "3 occurrence(s) replaced." unless a translation supplies
    // plural forms.
    m_status->setText(tr("%n occurrence(s) replaced.", nullptr, count));
    return count;
}
