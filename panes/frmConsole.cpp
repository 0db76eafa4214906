/*
 * Builds the Console Options dialog from two colour rows, a font row and a bold box, fills them
 * from the interface settings when it is constructed, and writes each change back as soon as it is
 * made. The colour numbers are kept in m_colors, and showColor() keeps each box's background in
 * step with them. cmdColor_Click reads a number to start the chooser and saves what the box then
 * holds. The font button goes through the shared font dialog, then saves bold through
 * chkBold_Click(), followed by the name and the size.
 */
#include "panes/frmConsole.h"

#include "core/CommonDialog.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/PaneHost.h"
#include "platform/DialogSeam.h"
#include "platform/SystemColors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace Dalvex {

namespace {

// The settings of the two colour boxes, by index.
const InterfaceSetting &colorSetting(int index)
{
    // Index 0 is the text colour; any other index maps to the back colour.
    return index == 0 ? SettingsKeys::ConsoleTextColor : SettingsKeys::ConsoleBackColor;
}

void save(const InterfaceSetting &setting, const QString &text)
{
    // Every value is stored as text, so callers turn numbers into strings first.
    SaveInterfaceSetting(QString(), setting.section, setting.value, text);
}

} // namespace

const int frmConsole::kWindowColor = int(SystemColors::systemColorNumber(5));
const QString frmConsole::kDefaultFont = QStringLiteral("Verdana");

frmConsole::frmConsole(PaneHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmConsole"));
    setWindowTitle(QStringLiteral("Console Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The controls must exist before Form_Load(), which writes into them.
    buildControls();
    Form_Load();
}

frmConsole::~frmConsole() = default;

int frmConsole::colorNumber(int index) const
{
    // at() throws for an index outside 0..1 instead of reading past the array.
    return m_colors.at(size_t(index));
}

void frmConsole::buildControls()
{
    auto *frame = new QGroupBox(QStringLiteral("Assistant Output Console Options"), this);
    auto *grid = new QGridLayout(frame);
    const QStringList labels{QStringLiteral("Text Color :"), QStringLiteral("Back Color :")};
    for (int index = 0; index < 2; ++index) {
        auto *box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtColor%1").arg(index));
        box->setReadOnly(true);
        box->setAutoFillBackground(true);
        auto *button = new QPushButton(QStringLiteral(">"), frame);
        button->setObjectName(QStringLiteral("cmdColor%1").arg(index));
        // Keeps a colour button from becoming the default while it has focus, so Enter still goes
        // to Done.
        button->setAutoDefault(false);
        // The box never takes input: its focus goes to its button.
        box->setFocusProxy(button);
        // The index is captured by value, so each button opens the chooser for its own row.
        connect(button, &QPushButton::clicked, this, [this, index] { cmdColor_Click(index); });
        grid->addWidget(new QLabel(labels.at(index), frame), index, 0);
        grid->addWidget(box, index, 1);
        grid->addWidget(button, index, 2);
        m_txtColor[size_t(index)] = box;
        m_cmdColor[size_t(index)] = button;
    }
    m_txtFont = new QLineEdit(kDefaultFont, frame);
    m_txtFont->setObjectName(QStringLiteral("txtFont"));
    m_cmdFont = new QPushButton(QStringLiteral(">"), frame);
    m_cmdFont->setObjectName(QStringLiteral("cmdFont"));
    m_cmdFont->setAutoDefault(false);
    m_chkBold = new QCheckBox(QStringLiteral("Use Bold Font"), frame);
    m_chkBold->setObjectName(QStringLiteral("chkBold"));
    grid->addWidget(new QLabel(QStringLiteral("Font :"), frame), 2, 0);
    grid->addWidget(m_txtFont, 2, 1);
    grid->addWidget(m_cmdFont, 2, 2);
    grid->addWidget(m_chkBold, 3, 1, 1, 2);

    m_cmdDone = new QPushButton(QStringLiteral("Done"), this);
    m_cmdDone->setObjectName(QStringLiteral("cmdDone"));
    m_cmdDone->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdDone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdFont, &QPushButton::clicked, this, &frmConsole::cmdFont_Click);
    connect(m_chkBold, &QCheckBox::clicked, this, &frmConsole::chkBold_Click);
    connect(m_cmdDone, &QPushButton::clicked, this, &QDialog::accept);
}

void frmConsole::Form_Load()
{
    for (int index = 0; index < 2; ++index) {
        const InterfaceSetting &setting = colorSetting(index);
        // The value already in m_colors (0 or kWindowColor at first) is the default when nothing
        // is stored.
        const auto stored = ToWholeNumber(
            GetInterfaceSetting(QString(), setting.section, setting.value, m_colors[size_t(index)]));
        // Text that is not a whole number, or a number outside 32 bits such as 4294967296, leaves
        // the default in place.
        const bool fits = stored && *stored >= std::numeric_limits<qint32>::min()
                          && *stored <= std::numeric_limits<qint32>::max();
        showColor(index, fits ? int(*stored) : m_colors[size_t(index)]);
    }
    const InterfaceSetting &font = SettingsKeys::ConsoleFont;
    // The box's current text, kDefaultFont, is the default font name.
    m_txtFont->setText(GetInterfaceSetting(QString(), font.section, font.value, m_txtFont->text()).toString());
    const InterfaceSetting &bold = SettingsKeys::ConsoleFontBold;
    // The bold box changes only when the stored value reads as a whole number, and any nonzero
    // number checks it.
    if (const auto stored = ToWholeNumber(GetInterfaceSetting(QString(), bold.section, bold.value, 0)))
        m_chkBold->setChecked(*stored != 0);
}

void frmConsole::showColor(int index, int number)
{
    // m_colors holds the value that colorNumber() returns and that cmdColor_Click() saves.
    m_colors[size_t(index)] = number;
    QLineEdit *box = txtColor(index);
    QPalette colours = box->palette();
    // Converted to quint32 so a negative system colour number keeps its bits for
    // colorFromNumber().
    colours.setColor(QPalette::Base, SystemColors::colorFromNumber(quint32(number)));
    box->setPalette(colours);
}

void frmConsole::cmdColor_Click(int index)
{
    const quint32 number = quint32(colorNumber(index));
    // A system colour starts the chooser from its present value.
    const int start = SystemColors::isSystemColorNumber(number)
                          ? int(SystemColors::numberFromColor(SystemColors::colorFromNumber(number)))
                          : int(number);
    const int chosen = m_host.chooseColor(start);
    // A result of -1 means the chooser was cancelled, and the box keeps its colour.
    if (chosen != -1)
        showColor(index, chosen);
    // Also runs after a cancel, which writes the unchanged number again.
    save(colorSetting(index), QString::number(colorNumber(index)));
}

void frmConsole::cmdFont_Click()
{
    Dialogs::FontChoice start;
    start.name = m_txtFont->text();
    start.bold = m_chkBold->isChecked();
    start.size = SharedDialogFontSize();
    const std::optional<Dialogs::FontChoice> chosen = Dialogs::provider().chooseFont(start, QStringLiteral("Font"));
    if (!chosen)
        return;
    // The chosen size becomes the shared dialog size, so the next font dialog starts from it.
    SharedDialogFontSize() = chosen->size;
    m_txtFont->setText(chosen->name);
    m_chkBold->setChecked(chosen->bold);
    // setChecked() does not emit clicked(), so the bold state returned by the font dialog is saved
    // by calling the handler directly.
    chkBold_Click();
    save(SettingsKeys::ConsoleFont, m_txtFont->text());
    save(SettingsKeys::ConsoleFontSize, QString::number(chosen->size));
}

void frmConsole::chkBold_Click()
{
    // Bold is stored as "1" or "0"; Form_Load() reads any nonzero number as checked.
    save(SettingsKeys::ConsoleFontBold, m_chkBold->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace Dalvex
