/*
 * Builds the Preferences dialog and moves its settings between the controls and the shared editor
 * state. The constructor lays out the controls, fills them from the state with load() and keeps a
 * snapshot of them in m_applied. Apply writes the plain options and then the view font and page
 * shape into the state, refits and redraws the main window, and takes a new snapshot. Exit
 * compares the controls with that snapshot and rewrites only the half that changed before closing;
 * Cancel closes without writing. The colour boxes keep their values in m_colors through
 * setBoxColor, so choices() and applyOptions() read that array rather than the widgets.
 */
#include "binaryeditor/frmPreferences.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/ByteCells.h"
#include "binaryeditor/HexSettings.h"
#include "binaryeditor/LeadingNumber.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmColor.h"
#include "binaryeditor/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace Tarvik {

namespace {

// A colour box: shows its colour; a click, or Space when Tab has reached it,
// picks the colour. A screen reader reads it as a button named for the
// colour it sets.
class ColorBox : public QPushButton
{
public:
    ColorBox(frmPreferences &dialog, int index, const QString &name, QWidget *parent) : QPushButton(parent)
    {
        setFixedSize(40, 20);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(name);
        setToolTip(name);
        // The lambda holds the dialog by reference, so the dialog must outlive the box. The box is
        // created below the dialog's own widgets, which keeps that true. Index 0 to 3 picks hex
        // foreground, hex background, chr foreground or chr background.
        connect(this, &QPushButton::clicked, this, [&dialog, index] { dialog.txtColor_Click(index); });
    }

protected:
    // The default button look is skipped entirely. The fill comes from the palette's Window role,
    // which setBoxColor sets, and a two-pixel Highlight frame inside the border stands in for the
    // usual focus mark.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        // The outline shrinks by one pixel on the right and bottom so it stays inside the widget;
        // a 40×20 box is outlined from (0,0) to (39,19).
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
};

// A whole number the person typed, half to even; nullopt when too large.
std::optional<double> typedWhole(const QString &text)
{
    const std::optional<double> value = BinEditor::leadingNumber(text);
    // A nullopt from leadingNumber passes straight through to the caller.
    if (!value)
        return std::nullopt;
    // Under the default rounding mode, nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(*value);
}

// Turns a typed row or column count into one the page can take. With no value it gives kMaxCells;
// otherwise the rounded value is clamped into [kMinCells, kMaxCells].
std::int32_t cellCount(const QString &text)
{
    const std::optional<double> value = typedWhole(text);
    if (!value)
        return HexSettings::kMaxCells;
    // The clamp happens in double before the cast, so a huge typed number cannot overflow the
    // int32.
    return static_cast<std::int32_t>(std::clamp<double>(*value, HexSettings::kMinCells, HexSettings::kMaxCells));
}

// The label of a field, which also names the field (and the text part of
// an editable list) for a screen reader: its words without the closing
// colon or full stop.
QLabel *labelFor(QWidget *field, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    // With the label as its buddy, a mnemonic in the caption moves focus to the field.
    label->setBuddy(field);
    QString name = caption;
    // For example, "Font Name:" becomes "Font Name" and "Interval in seconds." becomes "Interval
    // in seconds".
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('.')))
        name.chop(1);
    field->setAccessibleName(name);
    // An editable list takes focus in its own line edit, so that line edit is named too.
    if (auto *list = qobject_cast<QComboBox *>(field); list && list->lineEdit())
        list->lineEdit()->setAccessibleName(name);
    return label;
}

} // namespace

frmPreferences::frmPreferences(BinaryEditorState &state, frmMain &main) : QDialog(&main), m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Quorbel BinEditor - Preferences"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar has no close, minimise or
    // maximise buttons, so the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *misc = new QGroupBox(QStringLiteral("Misc Options"), this);
    auto *miscLayout = new QVBoxLayout(misc);
    // The order of these captions fixes indices 0 to 2 of m_chkBox, which load() and
    // applyOptions() rely on. Index 3 is the Sound box added below.
    const char *miscCaptions[3] = {"Make backup copies", "Load last file on Startup", "Show Tips on Startup"};
    for (int i = 0; i < 3; ++i) {
        m_chkBox[i] = new QCheckBox(QLatin1String(miscCaptions[i]), misc);
        miscLayout->addWidget(m_chkBox[i]);
    }

    auto *autoSave = new QGroupBox(QStringLiteral("AutoSave"), this);
    auto *autoLayout = new QGridLayout(autoSave);
    m_autoSave = new QCheckBox(QStringLiteral("Autosave"), autoSave);
    m_interval = new QLineEdit(autoSave);
    m_interval->setObjectName(QStringLiteral("txtInterval"));
    m_intervalLabel = labelFor(m_interval, QStringLiteral("Interval in seconds."), autoSave);
    m_chkBox[3] = new QCheckBox(QStringLiteral("Sound"), autoSave);
    autoLayout->addWidget(m_autoSave, 0, 0);
    autoLayout->addWidget(m_interval, 1, 0);
    autoLayout->addWidget(m_intervalLabel, 1, 1);
    autoLayout->addWidget(m_chkBox[3], 2, 0);
    // clicked fires only on a user's click, not on setChecked, which is why load() calls
    // chkAutoSave_Click itself.
    connect(m_autoSave, &QCheckBox::clicked, this, [this] { chkAutoSave_Click(); });

    auto *colors = new QGroupBox(QStringLiteral("Colors"), this);
    auto *colorLayout = new QHBoxLayout(colors);
    const char *frames[2] = {"Hex Display", "Chr Display"};
    for (int f = 0; f < 2; ++f) {
        auto *frame = new QGroupBox(QLatin1String(frames[f]), colors);
        auto *grid = new QGridLayout(frame);
        for (int k = 0; k < 2; ++k) {
            // f*2+k gives Hex foreground 0, Hex background 1, Chr foreground 2 and Chr background
            // 3, the order load() and applyOptions() use.
            const int index = f * 2 + k;
            grid->addWidget(new QLabel(k == 0 ? QStringLiteral("Foreground") : QStringLiteral("Background"), frame), k,
                            0);
            auto *box = new ColorBox(
                *this, index,
                QLatin1String(frames[f])
                    + (k == 0 ? QStringLiteral(" foreground color") : QStringLiteral(" background color")),
                frame);
            box->setObjectName(QStringLiteral("txtColor%1").arg(index));
            m_colorBoxes[index] = box;
            grid->addWidget(box, k, 1);
        }
        colorLayout->addWidget(frame);
    }

    auto *fonts = new QGroupBox(QStringLiteral("Fonts"), this);
    auto *fontLayout = new QGridLayout(fonts);
    m_fontName = new QComboBox(fonts);
    m_fontName->setEditable(true);
    m_fontName->addItems({QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Terminal")});
    m_fontSize = new QLineEdit(fonts);
    m_bold = new QCheckBox(QStringLiteral("Bold"), fonts);
    m_italic = new QCheckBox(QStringLiteral("Italic"), fonts);
    // The user cannot change the italic box. load() still sets it from the state, and
    // applyLayout() writes it back unchanged.
    m_italic->setEnabled(false);
    fontLayout->addWidget(labelFor(m_fontName, QStringLiteral("Font Name:"), fonts), 0, 0);
    fontLayout->addWidget(m_fontName, 0, 1);
    fontLayout->addWidget(labelFor(m_fontSize, QStringLiteral("Font Size:"), fonts), 1, 0);
    fontLayout->addWidget(m_fontSize, 1, 1);
    fontLayout->addWidget(m_bold, 2, 0);
    fontLayout->addWidget(m_italic, 2, 1);

    // "&&" shows a literal ampersand in the title instead of making a mnemonic.
    auto *shape = new QGroupBox(QStringLiteral("Rows && Columns"), this);
    auto *shapeLayout = new QGridLayout(shape);
    // What is typed is what is taken: no completion from the list.
    m_rows = new QComboBox(shape);
    m_rows->setEditable(true);
    m_rows->setCompleter(nullptr);
    for (int n : {4, 8, 16, 24, 32})
        m_rows->addItem(QString::number(n));
    m_columns = new QComboBox(shape);
    m_columns->setEditable(true);
    m_columns->setCompleter(nullptr);
    for (int n : {4, 8, 12, 16, 20, 24, 28, 32})
        m_columns->addItem(QString::number(n));
    shapeLayout->addWidget(labelFor(m_rows, QStringLiteral("Rows"), shape), 0, 0);
    shapeLayout->addWidget(m_rows, 0, 1);
    shapeLayout->addWidget(labelFor(m_columns, QStringLiteral("Columns"), shape), 1, 0);
    shapeLayout->addWidget(m_columns, 1, 1);

    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto *apply = new QPushButton(QStringLiteral("&Apply"), this);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    connect(cancel, &QPushButton::clicked, this, &frmPreferences::cmdCancel_Click);
    connect(apply, &QPushButton::clicked, this, &frmPreferences::cmdApply_Click);
    connect(exit, &QPushButton::clicked, this, &frmPreferences::cmdExit_Click);

    auto *grid = new QGridLayout(this);
    grid->addWidget(misc, 0, 0);
    grid->addWidget(autoSave, 0, 1);
    grid->addWidget(colors, 1, 0, 1, 2);
    grid->addWidget(fonts, 2, 0);
    grid->addWidget(shape, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // load() must run before the snapshot is taken. That way m_applied matches the controls, and
    // an Exit with no edits writes nothing.
    load();
    m_applied = choices();
    adjustSize();
    // Fixing the size at the laid-out hint stops the dialog from being resized.
    setFixedSize(sizeHint());
    BinEditor::CenterFormOver(&main, this);
}

void frmPreferences::setBoxColor(int index, std::int32_t color)
{
    // The value kept here is what applyOptions() writes; the palette change only changes what the
    // box paints.
    m_colors[index] = color;
    QPalette p = m_colorBoxes[index]->palette();
    p.setColor(QPalette::Window, BinEditor::colorFromValue(color));
    m_colorBoxes[index]->setPalette(p);
}

void frmPreferences::load()
{
    const BinaryEditorState &s = m_state;
    setBoxColor(0, s.HexForeColor);
    setBoxColor(1, s.HexBackColor);
    setBoxColor(2, s.ChrForeColor);
    setBoxColor(3, s.ChrBackColor);
    m_autoSave->setChecked(s.AutoSaveEnabled);
    m_interval->setText(QString::number(s.AutoSaveInterval));
    // Called by hand because setChecked emits no clicked signal, so the interval field's enabled
    // state follows the loaded flag.
    chkAutoSave_Click();
    m_chkBox[0]->setChecked(s.MakeBackup);
    m_chkBox[1]->setChecked(s.LoadLastFile);
    m_chkBox[2]->setChecked(s.ShowTips);
    m_chkBox[3]->setChecked(s.AutoSaveSound);
    m_fontName->setCurrentText(s.ViewFont.family());
    // lround rounds halves away from zero, so a 10.5 pt font shows as "11".
    m_fontSize->setText(QString::number(std::lround(s.ViewFont.pointSizeF())));
    m_bold->setChecked(s.ViewFont.bold());
    m_italic->setChecked(s.ViewFont.italic());
    // The rows field shows storedCharsInCol and the columns field storedCharsInRow. applyLayout()
    // hands them back to setPageShape as columns first, then rows.
    m_rows->setCurrentText(QString::number(s.storedCharsInCol()));
    m_columns->setCurrentText(QString::number(s.storedCharsInRow()));
}

void frmPreferences::chkAutoSave_Click()
{
    // The interval field and its label are enabled only while Autosave is checked.
    m_interval->setEnabled(m_autoSave->isChecked());
    m_intervalLabel->setEnabled(m_autoSave->isChecked());
}

void frmPreferences::txtColor_Click(int index)
{
    // exec blocks until the picker closes.
    frmColor picker(this);
    picker.exec();
    if (const std::optional<std::int32_t> color = picker.chosen())
        setBoxColor(index, *color);
}

bool frmPreferences::Choices::sameOptions(const Choices &other) const
{
    // Compares exactly the fields applyOptions() writes. Together with sameLayout, every field of
    // Choices is covered, so a change in any control is seen by one of the two.
    return colors == other.colors && boxes == other.boxes && autoSave == other.autoSave
           && interval == other.interval;
}

bool frmPreferences::Choices::sameLayout(const Choices &other) const
{
    // Compares exactly the fields applyLayout() reads.
    return fontName == other.fontName && fontSize == other.fontSize && bold == other.bold && italic == other.italic
           && rows == other.rows && columns == other.columns;
}

frmPreferences::Choices frmPreferences::choices() const
{
    Choices c;
    c.colors = m_colors;
    for (int i = 0; i < 4; ++i)
        c.boxes[size_t(i)] = m_chkBox[size_t(i)]->isChecked();
    c.autoSave = m_autoSave->isChecked();
    // Texts are kept as typed, not parsed, so "16" and "016" count as a change.
    c.interval = m_interval->text();
    c.fontName = m_fontName->currentText();
    c.fontSize = m_fontSize->text();
    c.bold = m_bold->isChecked();
    c.italic = m_italic->isChecked();
    c.rows = m_rows->currentText();
    c.columns = m_columns->currentText();
    return c;
}

void frmPreferences::applyOptions()
{
    BinaryEditorState &s = m_state;
    s.HexForeColor = m_colors[0];
    s.HexBackColor = m_colors[1];
    s.ChrForeColor = m_colors[2];
    s.ChrBackColor = m_colors[3];
    s.LoadLastFile = m_chkBox[1]->isChecked();
    s.MakeBackup = m_chkBox[0]->isChecked();
    s.ShowTips = m_chkBox[2]->isChecked();
    s.AutoSaveEnabled = m_autoSave->isChecked();
    s.AutoSaveSound = m_chkBox[3]->isChecked();

    // The interval as typed; negative is 0, beyond 32 bits the largest value.
    const std::optional<double> interval = typedWhole(m_interval->text());
    const double maxInterval = std::numeric_limits<std::int32_t>::max();
    // For example, "12.5" gives 12 and "-3" gives 0. When typedWhole gives nothing, the interval
    // becomes 2147483647.
    s.AutoSaveInterval = static_cast<std::int32_t>(interval ? std::clamp(*interval, 0.0, maxInterval) : maxInterval);
}

void frmPreferences::applyLayout()
{
    BinaryEditorState &s = m_state;
    // The view font: the name as typed (drawn with the system's fixed-pitch
    // substitute when it lacks it), a size the view can take.
    QFont font = s.ViewFont;
    font.setFamily(m_fontName->currentText());
    font.setStyleHint(QFont::TypeWriter);
    const std::optional<double> size = BinEditor::leadingNumber(m_fontSize->text());
    // A size that cannot be read becomes kMaxFontSize, and any size is then clamped into
    // [kMinFontSize, kMaxFontSize].
    font.setPointSizeF(std::clamp(size.value_or(HexSettings::kMaxFontSize), double(HexSettings::kMinFontSize),
                                  double(HexSettings::kMaxFontSize)));
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    s.ViewFont = font;

    // Arguments go in the order columns, then rows, each passed through cellCount.
    s.setPageShape(cellCount(m_columns->currentText()), cellCount(m_rows->currentText()));
    QApplication::processEvents();
    // pageEnd is the last cell of the page, inclusive: with pageStart 0 and a page of 256 cells it
    // is 255.
    s.pageEnd = s.pageStart + s.mPageSize - 1;
    // Fitting may cut s.ViewFont's size, which is why the check below compares it with the font
    // just set.
    m_main.fitAppliedLayout();
    // A type size cut to fit the screen is the one kept.
    if (s.ViewFont.pointSizeF() != font.pointSizeF())
        m_fontSize->setText(QString::number(std::lround(s.ViewFont.pointSizeF())));
}

void frmPreferences::cmdApply_Click()
{
    // Layout is applied after the options, and the snapshot is taken after both. applyLayout may
    // rewrite the size field, and the snapshot then holds the cut size.
    applyOptions();
    applyLayout();
    m_applied = choices();
    m_main.redrawAfterPreferences();
}

void frmPreferences::cmdCancel_Click()
{
    // Closes without writing; anything already applied stays in the state.
    reject();
}

void frmPreferences::cmdExit_Click()
{
    // What changed since the last Apply is applied, then the dialog closes.
    // The view font and the page shape are fitted to the screen again only
    // when they changed: a page that did not fit is not warned of twice.
    const Choices now = choices();
    if (!now.sameOptions(m_applied))
        applyOptions();
    if (!now.sameLayout(m_applied))
        applyLayout();
    // The snapshot is taken again because applyLayout may have rewritten the font size field.
    m_applied = choices();
    accept();
}

} // namespace Tarvik
