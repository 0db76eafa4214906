#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QWidget;

namespace Dalvex {

// The help-page window: shows one help document of the program folder above
// a strip with the Close button. Modal; it keeps nothing between showings.
class frmQuickHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuickHelp(QWidget *parent = nullptr);

    // Shows the document with the caption (empty keeps "Quick Help") and
    // returns when the window is closed.
    static void ShowDoc(const QString &Docpath, const QString &MyName, QWidget *owner = nullptr);

    QTextBrowser *wb() const { return m_wb; }
    Q_INVOKABLE void cmdClose_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();

    QTextBrowser *m_wb = nullptr;
    QWidget *m_picMain = nullptr;
    QPushButton *m_cmdClose = nullptr;
};

} // namespace Dalvex
