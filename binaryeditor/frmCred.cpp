/*
 * Shows the fixed-size credits dialog, centred on the screen. It has a white background, a tinted
 * header band and three role and name pairs, each added by addCredit. Close is the default button
 * and accepts the dialog.
 */
#include "binaryeditor/frmCred.h"

#include "binaryeditor/SharedOps.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tarvik {

namespace {

// Each credit is a bold role line, a name indented by 16 pixels and a 6-pixel gap before the next
// pair.
void addCredit(QVBoxLayout *layout, QWidget *parent, const QString &role, const QString &name)
{
    auto *roleLabel = new QLabel(role, parent);
    QFont bold = roleLabel->font();
    bold.setBold(true);
    roleLabel->setFont(bold);
    // With plain text, a role string is never taken as rich text.
    roleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(roleLabel);
    auto *nameLabel = new QLabel(name, parent);
    nameLabel->setIndent(16);
    layout->addWidget(nameLabel);
    layout->addSpacing(6);
}

} // namespace

// Only the title bar is asked for, and the default frame hints are turned off.
frmCred::frmCred(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCred"));
    setWindowTitle(QStringLiteral("Quorbel BinEditor - Credits"));
    // Without autoFillBackground, the white Window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Quorbel Binary Editor"), this);
    // The header fills its own background, so its light-blue band shows against the white dialog.
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, QColor(222, 234, 254));
    header->setPalette(headerPalette);
    QFont big = header->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    header->setFont(big);
    header->setMargin(10);
    layout->addWidget(header);
    addCredit(layout, this, QStringLiteral("Concept, Design & Mainstream Development."),
              QStringLiteral("The Orvane development team"));
    addCredit(layout, this, QStringLiteral("Support & Assistant Development"),
              QStringLiteral("The Orvane support team"));
    addCredit(layout, this, QStringLiteral("Base Starting Code"), QStringLiteral("The Quorbel community"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Close is the default button, so Enter dismisses the dialog.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    adjustSize();
    // The size is fixed to the size hint before centring, so the dialog cannot be resized.
    setFixedSize(sizeHint());
    BinEditor::CenterFormOnScreen(this);
}

} // namespace Tarvik
