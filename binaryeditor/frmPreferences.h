#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Tarvik {

class frmMain;
struct BinaryEditorState;

// The Preferences dialog: options, colours, the view font and the page
// shape, applied to the running editor at once. The settings file takes
// them when the program ends.
class frmPreferences : public QDialog
{
    Q_OBJECT
public:
    frmPreferences(BinaryEditorState &state, frmMain &main);

    Q_INVOKABLE void cmdApply_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void cmdExit_Click();
    // Picks a colour for a box with the colour picker, shown modally; a
    // picker closed without a choice leaves the box as it was.
    Q_INVOKABLE void txtColor_Click(int index);

    std::int32_t boxColor(int index) const { return m_colors[index]; }
    void setBoxColor(int index, std::int32_t color);
    QCheckBox *chkBox(int index) const { return m_chkBox[index]; }
    QCheckBox *chkAutoSave() const { return m_autoSave; }
    QLineEdit *txtInterval() const { return m_interval; }
    QLabel *lblInterval() const { return m_intervalLabel; }
    QComboBox *cmbFontName() const { return m_fontName; }
    QLineEdit *txtFontSize() const { return m_fontSize; }
    QCheckBox *chkFontsBold() const { return m_bold; }
    QComboBox *cmbRows() const { return m_rows; }
    QComboBox *cmbColumns() const { return m_columns; }

private:
    // What the dialog's controls hold, to tell what changed since the last
    // Apply; the view font and the page shape apart from the rest, since
    // only they are fitted to the screen.
    struct Choices {
        std::array<std::int32_t, 4> colors{};
        std::array<bool, 4> boxes{};
        bool autoSave = false;
        QString interval;
        QString fontName;
        QString fontSize;
        bool bold = false;
        bool italic = false;
        QString rows;
        QString columns;
        bool sameOptions(const Choices &other) const;
        bool sameLayout(const Choices &other) const;
    };

    void load();
    void chkAutoSave_Click();
    Choices choices() const;
    void applyOptions();
    void applyLayout();

    BinaryEditorState &m_state;
    frmMain &m_main;
    std::array<std::int32_t, 4> m_colors{};
    std::array<QWidget *, 4> m_colorBoxes{};
    std::array<QCheckBox *, 4> m_chkBox{};
    QCheckBox *m_autoSave = nullptr;
    QLineEdit *m_interval = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QComboBox *m_fontName = nullptr;
    QLineEdit *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QComboBox *m_rows = nullptr;
    QComboBox *m_columns = nullptr;
    Choices m_applied;
};

} // namespace Tarvik
