#pragma once

#include "platform/ColorSwatches.h"

#include <QDialog>

#include <array>

class QLabel;
class QFrame;

namespace Dalvex {

// "Select Color": 48 fixed colours, 8 custom colours kept in the settings
// and a default entry. Colours are numbers with red in the lowest byte.
class frmColor : public QDialog
{
    Q_OBJECT
public:
    explicit frmColor(QWidget *parent = nullptr);
    ~frmColor() override;

    // Set before showing: the default colour as decimal text, or "".
    QString chdefaultcolor;
    // After closing: the chosen colour as decimal text.
    QString chcolor;
    // After closing: "Default" when the default entry or Cancel closed it, else "".
    QString chdefault;

    // The 48 fixed colours by box index.
    static const std::array<int, 48> &fixedColors();

    // Shows the picker modal with the default colour given (may be "").
    int showPicker();

    void pickFixed(int index);
    void pickCustom(int index);
    void pickDefault();
    // Edits a custom box through the colour dialog; the picker stays open.
    void editCustom(int index);
    void cmdMore_Click();
    int customColor(int index) const { return m_custom.at(index); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadCustomColors();
    void saveCustomColors();
    void finish(int color, const QString &defaultMark);

    std::array<QFrame *, 48> m_fixed{};
    std::array<QFrame *, 8> m_customBoxes{};
    ColorSwatches::CustomColors m_custom{};
    QFrame *m_shape = nullptr;
    int m_defaultColor = 0xFFFFFF;
    bool m_saved = false;
};

// The picker's last result, readable after it unloaded until it is loaded again.
struct ColorChoice {
    QString chcolor;
    QString chdefault;
};
ColorChoice LastColorChoice();

} // namespace Dalvex
