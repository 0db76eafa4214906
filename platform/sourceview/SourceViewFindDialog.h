#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SourceView;

// What the last search looked for; shared by every source view, so that
// Find Next and Find Previous go on after the find and replace dialogs.
struct SourceViewSearch {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
    bool upwards = false;

    static SourceViewSearch &current();
};

// The find dialog and the find and replace dialog of a source view. It stays
// open beside the view while the user searches.
class SourceViewFindDialog : public QDialog
{
    Q_OBJECT

public:
    SourceViewFindDialog(SourceView *view, bool replace);

    bool isReplaceDialog() const { return m_replace; }
    void setReplaceMode(bool replace);

    void setFindText(const QString &text);
    void setReplaceText(const QString &text);
    void setOptions(bool matchCase, bool wholeWord, bool regularExpression, bool upwards);
    QString statusText() const;

public slots:
    // The buttons.
    bool findNext();
    bool replace();
    int replaceAll();

private:
    void storeSearch();
    // Why the search's regular expression cannot be searched for ("" when it can).
    QString expressionProblem() const;

    SourceView *m_view;
    bool m_replace;
    QComboBox *m_find;
    QLabel *m_replaceLabel;
    QLineEdit *m_replacement;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QCheckBox *m_regularExpression;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QLabel *m_status;
};
