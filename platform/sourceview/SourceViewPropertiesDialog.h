#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QSpinBox;
class SourceView;

// The source view's own properties dialog: its colours, font styles and
// options. OK puts the choices on the view; Cancel leaves it as it was.
class SourceViewPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog edits `view` and is owned by `owner` (the view itself when
    // none is given; null gives a window of its own).
    explicit SourceViewPropertiesDialog(SourceView *view);
    SourceViewPropertiesDialog(SourceView *view, QWidget *owner);

    // The choices as they stand in the dialog.
    int color(int colorClass) const { return m_colors[size_t(colorClass)]; }
    void setColor(int colorClass, int color);
    int fontStyle(int styleClass) const { return m_fontStyles[size_t(styleClass)]; }
    void setFontStyle(int styleClass, int style);

    // Asks for the colour of the selected class through the colour dialog.
    void chooseColor();
    // Asks for the font family and size through the font dialog.
    void chooseFont();
    QString fontName() const { return m_fontName; }
    // Puts every choice on the view.
    void applyToView();

    QCheckBox *optionBox(const QString &objectName) const;
    QSpinBox *numberingStartBox() const { return m_numberingStart; }
    QDoubleSpinBox *fontSizeBox() const { return m_fontSize; }
    QComboBox *indentBox() const { return m_indent; }
    QListWidget *colorList() const { return m_colorList; }

    static QString colorClassName(int colorClass);
    static QString fontClassName(int styleClass);

private:
    QWidget *createColorsPage();
    QWidget *createFontsPage();
    QWidget *createOptionsPage();
    void refreshColorSwatch(int colorClass);

    SourceView *m_view;
    std::array<int, 31> m_colors{};
    std::array<int, 12> m_fontStyles{};
    QListWidget *m_colorList = nullptr;
    QListWidget *m_fontList = nullptr;
    QComboBox *m_fontStyle = nullptr;
    QCheckBox *m_leftMargin = nullptr;
    QCheckBox *m_selBounds = nullptr;
    QCheckBox *m_lineToolTips = nullptr;
    QCheckBox *m_numbering = nullptr;
    QCheckBox *m_syntax = nullptr;
    QCheckBox *m_whitespace = nullptr;
    QCheckBox *m_crlf = nullptr;
    QCheckBox *m_expandTabs = nullptr;
    QCheckBox *m_normalizeCase = nullptr;
    QComboBox *m_numberingStyle = nullptr;
    QSpinBox *m_numberingStart = nullptr;
    QComboBox *m_indent = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QString m_fontName;
};
