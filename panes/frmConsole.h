#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Dalvex {

class PaneHost;
// "Console Options": the assistant pane's console colours, font and bold.
// Every change is written to the "Console" settings as it is made, so the
// dialog has nothing to cancel; the caller applies the settings once it has
// closed.
class frmConsole : public QDialog
{
    Q_OBJECT
public:
    // The colours are chosen with the chooser of the main window that hosts it.
    explicit frmConsole(PaneHost &host, QWidget *parent = nullptr);
    ~frmConsole() override;

    // The colour numbers the two boxes show (a system colour as its
    // negative number).
    int colorNumber(int index) const;

    QLineEdit *txtColor(int index) const { return m_txtColor.at(size_t(index)); }
    QPushButton *cmdColor(int index) const { return m_cmdColor.at(size_t(index)); }
    QLineEdit *txtFont() const { return m_txtFont; }
    QPushButton *cmdFont() const { return m_cmdFont; }
    QCheckBox *chkBold() const { return m_chkBold; }
    QPushButton *cmdDone() const { return m_cmdDone; }

    // The back colour box's own colour: the system window colour.
    static const int kWindowColor;
    static const QString kDefaultFont;

private:
    void buildControls();
    void Form_Load();
    void showColor(int index, int number);
    void cmdColor_Click(int index);
    void cmdFont_Click();
    void chkBold_Click();

    PaneHost &m_host;
    std::array<int, 2> m_colors{0, kWindowColor};
    std::array<QLineEdit *, 2> m_txtColor{};
    std::array<QPushButton *, 2> m_cmdColor{};
    QLineEdit *m_txtFont = nullptr;
    QPushButton *m_cmdFont = nullptr;
    QCheckBox *m_chkBold = nullptr;
    QPushButton *m_cmdDone = nullptr;
};

} // namespace Dalvex
