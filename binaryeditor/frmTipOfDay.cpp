/*
 * A dialog that shows a tip drawn at random from a list read once from the tips file at
 * construction. Next Tip draws another tip into the label, and a draw that gives nothing leaves
 * the label as it was. The "Show Tip on startup." box starts from the state's ShowTips flag, and
 * done() writes it back however the dialog closes.
 */
#include "binaryeditor/frmTipOfDay.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/TipsFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>

namespace Tarvik {

frmTipOfDay::frmTipOfDay(BinaryEditorState &state, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setObjectName(QStringLiteral("frmTipOfDay"));
    setWindowTitle(QStringLiteral("Quorbel BinEditor - Your Tip of the Day"));

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto *icon = new QLabel(panel);
    // The current style's information icon, at 32×32 pixels.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *heading = new QLabel(QStringLiteral("Did you know..."), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    m_labelTip = new QLabel(panel);
    m_labelTip->setObjectName(QStringLiteral("LabelTip"));
    m_labelTip->setFont(QFont(QStringLiteral("Arial"), 9));
    m_labelTip->setWordWrap(true);
    m_labelTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The minimum size reserves room for several wrapped lines before the dialog's size is fixed
    // below.
    m_labelTip->setMinimumSize(320, 110);
    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(heading);
    textColumn->addWidget(m_labelTip, 1);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(icon);
    panelLayout->addLayout(textColumn, 1);

    m_showOnStartup = new QCheckBox(QStringLiteral("Show Tip on startup."), this);
    m_showOnStartup->setObjectName(QStringLiteral("chkShowOnStartup"));
    m_showOnStartup->setChecked(m_state.ShowTips);
    auto *next = new QPushButton(QStringLiteral("&Next Tip"), this);
    next->setObjectName(QStringLiteral("cmdNextTip"));
    // Next Tip never becomes the default button, even when it has focus, so Enter presses Close,
    // the default.
    next->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &frmTipOfDay::cmdNextTip_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_showOnStartup);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    // The tips are read only here; Next Tip draws again from this same list.
    m_tips = TipsFile::load(m_state.AppDir + BinEditor::kTipsName);
    // The first tip is drawn before the size is fixed, so the layout is computed with text in the
    // label.
    cmdNextTip_Click();
    adjustSize();
    setFixedSize(sizeHint());
    BinEditor::CenterFormOver(owner, this);
}

QString frmTipOfDay::shownTip() const
{
    return m_labelTip->text();
}

void frmTipOfDay::cmdNextTip_Click()
{
    // The draw is handed a source of random doubles in [0, 1).
    const QString tip = TipsFile::draw(m_tips, [] { return QRandomGenerator::global()->generateDouble(); });
    // An empty draw keeps the current text; during construction the label then stays empty.
    if (!tip.isEmpty())
        m_labelTip->setText(tip);
}

void frmTipOfDay::done(int result)
{
    // done() covers Close and the Escape key alike.
    m_state.ShowTips = m_showOnStartup->isChecked();
    QDialog::done(result);
}

} // namespace Tarvik
