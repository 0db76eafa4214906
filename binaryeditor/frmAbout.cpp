/*
 * Builds the fixed-size About dialog: an icon, a large bold title, a short text and four buttons.
 * The web button opens the product page through HelpLinks. The licence button shows the licence
 * file through the shared DocumentViewer, which is why the state and viewer references are kept.
 * The credits button opens frmCred modally. Esc opens the credits instead of closing the dialog,
 * and only OK accepts it.
 */
#include "binaryeditor/frmAbout.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/DocumentViewer.h"
#include "binaryeditor/HelpLinks.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmCred.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Tarvik {

// The state and viewer are held by reference, so both must outlive the dialog.
frmAbout::frmAbout(BinaryEditorState &state, DocumentViewer &viewer, QWidget *owner)
    : QDialog(owner), m_state(state), m_viewer(viewer)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quorbel BinEditor"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("Quorbel BinEditor"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    auto *text = new QLabel(QStringLiteral("Version 1.1\nA binary file editor by Orvane.\n"
                                           "Shows a file as hexadecimal and characters,\n"
                                           "page by page."),
                            this);
    auto *web = new QPushButton(QStringLiteral("&On the web.."), this);
    web->setObjectName(QStringLiteral("cmdWeb"));
    auto *license = new QPushButton(QStringLiteral("&License"), this);
    license->setObjectName(QStringLiteral("cmdLic"));
    auto *credits = new QPushButton(QStringLiteral("Credits"), this);
    credits->setObjectName(QStringLiteral("cmdCred"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button; the other three have autoDefault turned off so that Enter reaches
    // OK even when one of them has focus.
    ok->setDefault(true);
    for (QPushButton *button : {web, license, credits})
        button->setAutoDefault(false);
    connect(web, &QPushButton::clicked, this, &frmAbout::cmdWeb_Click);
    connect(license, &QPushButton::clicked, this, &frmAbout::cmdLic_Click);
    connect(credits, &QPushButton::clicked, this, &frmAbout::cmdCred_Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(text);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(web);
    buttons->addWidget(license);
    buttons->addWidget(credits);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The size is fixed to the layout's size hint after adjustSize, so the box cannot be resized.
    // Centring comes last, once the final size is known.
    adjustSize();
    setFixedSize(sizeHint());
    BinEditor::CenterFormOver(owner, this);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Esc is the "Credits" button's key here, as in the original box.
    if (event->key() == Qt::Key_Escape) {
        cmdCred_Click();
        return;
    }
    // Every key other than Esc keeps QDialog's handling, so Enter still presses the default OK
    // button.
    QDialog::keyPressEvent(event);
}

void frmAbout::cmdWeb_Click()
{
    HelpLinks::open(HelpLinks::productPage());
}

void frmAbout::cmdLic_Click()
{
    // The licence path is AppDir joined to kLicensePath, and it is shown in the shared viewer
    // under the title "License..".
    m_viewer.showDoc(m_state.AppDir + BinEditor::kLicensePath, QStringLiteral("License.."));
}

void frmAbout::cmdCred_Click()
{
    // The credits dialog lives on the stack with this box as its parent; exec blocks until it is
    // closed.
    frmCred credits(this);
    credits.exec();
}

} // namespace Tarvik
