/*
 * Builds the Edit Language dialog: a tab bar over three frames (attributes, property values, files
 * and commands), a button row, a hidden import strip and a status bar, with its width and heights
 * fixed in twips. The property values live in m_values, one string per LangProps row. cmbProp
 * picks the row shown in txtValues, and each change to the box's text is written straight back to
 * that row. lstCom's command rows are added, edited and deleted by a short-lived frmLangOptions
 * dialog that works on the list itself.
 */
#include "languages/frmLangDef.h"

#include "core/TextFiles.h"
#include "languages/DefinitionFolder.h"
#include "languages/LanguageDialogParts.h"
#include "languages/LangProps.h"
#include "languages/frmLangOptions.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/Twips.h"
#include "platform/sourceview/SourceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

constexpr int kWidthTwips = 6900;

QPlainTextEdit *multiLineBox(QWidget *parent, const QString &name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // With Tab moving the focus, the key leaves the box instead of typing a tab character.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

frmLangDef::frmLangDef(const QString &languageFolder, LanguageHost *host, QWidget *parent)
    : QDialog(parent, kLanguageDialogFlags), m_languageFolder(languageFolder), m_host(host)
{
    setObjectName(QStringLiteral("frmLangDef"));
    setWindowTitle(QStringLiteral("Edit Language"));
    buildControls();
    // Width and height are both fixed, the width through the horizontal logical DPI and the height
    // through the vertical one.
    setFixedWidth(Twips::toPixels(kWidthTwips, logicalDpiX()));
    setHeightTwips(kHeightTwips);
    // The bar is already at tab 0 after addTab, so setCurrentIndex emits no currentChanged; the
    // explicit call hides frames 1 and 2 and sets the first hint.
    tbMain->setCurrentIndex(0);
    tbMain_Click();
}

QWidget *frmLangDef::buildAttributesFrame()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fr0"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    txtName = new QLineEdit(frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtCreated = new QLineEdit(frame);
    txtCreated->setObjectName(QStringLiteral("txtCreated"));
    cmbStyle = new QComboBox(frame);
    cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    cmbStyle->addItems({QStringLiteral("Procedural Style"), QStringLiteral("SGML Style")});
    txtDes = multiLineBox(frame, QStringLiteral("txtDes"));
    chkLang = new QCheckBox(QStringLiteral("Language Is Case Sensitive"), frame);
    chkLang->setObjectName(QStringLiteral("chkLang"));
    chkBreak = new QCheckBox(QStringLiteral("Insert After A Menu Break"), frame);
    chkBreak->setObjectName(QStringLiteral("chkBreak"));
    grid->addWidget(new QLabel(QStringLiteral("Lang Name :"), frame), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Created By :"), frame), 0, 2);
    grid->addWidget(txtCreated, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Lang Style  :"), frame), 1, 0);
    grid->addWidget(cmbStyle, 1, 1);
    grid->addWidget(chkLang, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Description :"), frame), 2, 0, Qt::AlignTop);
    grid->addWidget(txtDes, 2, 1, 1, 3);
    grid->addWidget(chkBreak, 3, 1, 1, 3);
    // Only the description row grows with the frame.
    grid->setRowStretch(2, 1);
    return frame;
}

QWidget *frmLangDef::buildDefinitionFrame()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fr1"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    cmbProp = new QComboBox(frame);
    cmbProp->setObjectName(QStringLiteral("cmbProp"));
    txtValues = multiLineBox(frame, QStringLiteral("txtValues"));
    // A fixed-pitch font for the space-separated value lists.
    txtValues->setFont(QFont(QStringLiteral("Courier New"), 9.75));
    txtValues->setToolTip(QStringLiteral("Separate Values With A Space ( eg: case if else)"));
    grid->addWidget(new QLabel(QStringLiteral("Property :"), frame), 0, 0);
    grid->addWidget(cmbProp, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Values (Separated With A Space)."), frame), 1, 0, 1, 2);
    grid->addWidget(txtValues, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return frame;
}

QWidget *frmLangDef::buildFilesFrame()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fr2"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    txtExt = multiLineBox(frame, QStringLiteral("txtExt"));
    txtExt->setToolTip(QStringLiteral("Separate your extensions with a space. Eg. C CPP H "));
    // Capped at 44 pixels, so the command list gets the rest of the height.
    txtExt->setMaximumHeight(44);
    lstCom = new ListView(frame);
    lstCom->setObjectName(QStringLiteral("lstCom"));
    lstCom->setColumns({QStringLiteral("Command"), QStringLiteral("Tool"), QStringLiteral("Parameters")});
    lstCom->setRootIsDecorated(false);
    lstCom->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdAdd = PlainButton(QStringLiteral("&Add"), frame);
    cmdDelete = PlainButton(QStringLiteral("&Delete"), frame);
    cmdEdit = PlainButton(QStringLiteral("&Edit"), frame);
    grid->addWidget(new QLabel(QStringLiteral("File Extensions Associated With This Language:"), frame), 0, 0, 1, 2);
    grid->addWidget(txtExt, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Commands Associated With This Language:"), frame), 2, 0, 1, 2);
    // The list spans rows 3 to 5 beside the three buttons; because row 5 stretches, Edit stays at
    // the top of the leftover space.
    grid->addWidget(lstCom, 3, 0, 3, 1);
    grid->addWidget(cmdAdd, 3, 1);
    grid->addWidget(cmdDelete, 4, 1);
    grid->addWidget(cmdEdit, 5, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(5, 1);
    return frame;
}

void frmLangDef::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    tbMain = new QTabBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addTab(QStringLiteral("Attributes"));
    tbMain->addTab(QStringLiteral("Definition"));
    tbMain->addTab(QStringLiteral("Files && Execution"));
    layout->addWidget(tbMain);
    auto *frames = new QVBoxLayout;
    frames->setContentsMargins(0, 0, 0, 0);
    // The builders run in tab order, so fr[i] is the frame of tab i; each returns a QFrame, which
    // the static_cast relies on.
    QWidget *built[] = {buildAttributesFrame(), buildDefinitionFrame(), buildFilesFrame()};
    for (int i = 0; i < 3; ++i) {
        fr[size_t(i)] = static_cast<QFrame *>(built[i]);
        fr[size_t(i)]->setFrameShape(QFrame::StyledPanel);
        // All three frames share one layout, and tbMain_Click keeps only the current one visible.
        frames->addWidget(built[i], 1);
    }
    layout->addLayout(frames, 1);

    auto *buttons = new QHBoxLayout;
    cmdImp = PlainButton(QStringLiteral("Import >>"), this);
    cmdImp->setToolTip(QStringLiteral("Import From Another Language"));
    cmdClear = PlainButton(QStringLiteral("&Clear"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = PlainButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdImp);
    buttons->addWidget(cmdClear);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    picImp = new QWidget(this);
    picImp->setObjectName(QStringLiteral("picImp"));
    auto *strip = new QHBoxLayout(picImp);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(new QLabel(QStringLiteral("Import Definition From :"), picImp));
    cmbBase = new QComboBox(picImp);
    cmbBase->setObjectName(QStringLiteral("cmbBase"));
    strip->addWidget(cmbBase, 1);
    cmdDoImp = PlainButton(QStringLiteral("Add <<"), picImp);
    strip->addWidget(cmdDoImp);
    // Hidden until Import >>; kImportHeightTwips is the height that makes room for it.
    picImp->setVisible(false);
    layout->addWidget(picImp);

    sB = new QStatusBar(this);
    sB->setObjectName(QStringLiteral("sB"));
    sB->setSizeGripEnabled(false);
    layout->addWidget(sB);

    // The import's own source view, never shown.
    cMax = new SourceView(this);
    cMax->setObjectName(QStringLiteral("cMax"));
    cMax->setVisible(false);

    // The lambdas drop the signals' arguments, because the handlers read the current index
    // themselves.
    connect(tbMain, &QTabBar::currentChanged, this, [this] { tbMain_Click(); });
    connect(cmbProp, &QComboBox::currentIndexChanged, this, [this] { cmbProp_Click(); });
    // The values box keeps its text with the shown property when it loses the focus.
    connect(txtValues, &QPlainTextEdit::textChanged, this, [this] { txtValues_Validate(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmLangDef::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLangDef::cmdCancel_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmLangDef::cmdClear_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLangDef::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmLangDef::cmdEdit_Click);
    // Double-clicking a command row works like the Edit button.
    connect(lstCom, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmLangDef::cmdDelete_Click);
    connect(cmdImp, &QPushButton::clicked, this, &frmLangDef::cmdImp_Click);
    connect(cmdDoImp, &QPushButton::clicked, this, &frmLangDef::cmdDoImp_Click);
}

void frmLangDef::setHeightTwips(int twips)
{
    setFixedHeight(Twips::toPixels(twips, logicalDpiY()));
}

void frmLangDef::setStatusText(const QString &text)
{
    sB->showMessage(text);
}

QString frmLangDef::PropertyValues(int row) const
{
    // A row out of range, such as -1 when nothing is chosen, gives an empty string instead of
    // indexing past the array.
    return row >= 0 && row < kLangPropCount ? m_values[size_t(row)] : QString();
}

void frmLangDef::tbMain_Click()
{
    // Every frame is hidden first, so an index of -1 (no tab) leaves none shown.
    for (QFrame *frame : fr)
        frame->setVisible(false);
    const int tab = tbMain->currentIndex();
    if (tab < 0 || tab > 2)
        return;
    fr[size_t(tab)]->setVisible(true);
    // Tab 1 has no fixed hint here; its status text is the property description that cmbProp_Click
    // sets.
    if (tab == 0)
        setStatusText(QStringLiteral("Enter the properties of langauge here"));
    else if (tab == 2)
        setStatusText(QStringLiteral("Enter file types and related commands"));
}

void frmLangDef::cmbProp_Click()
{
    const int row = cmbProp->currentIndex();
    // Showing a property's values must not store them back as typed values.
    const QSignalBlocker quiet(txtValues);
    // With no row chosen (-1) or a row past the table, the box is only emptied.
    if (row < 0 || row >= kLangPropCount) {
        txtValues->clear();
        return;
    }
    // The box shows the value through TrimBlanks, while m_values keeps the text as stored.
    txtValues->setPlainText(TrimBlanks(m_values[size_t(row)]));
    const QString description = LangProps()[size_t(row)].Description;
    txtValues->setToolTip(description + QStringLiteral(". Separate Values With Space. (Eg: If Else End If)"));
    setStatusText(description);
}

void frmLangDef::txtValues_Validate()
{
    const int row = cmbProp->currentIndex();
    if (row >= 0 && row < kLangPropCount)
        m_values[size_t(row)] = WithCrLfLineEnds(txtValues->toPlainText());
}

void frmLangDef::cmdClear_Click()
{
    // Only a Yes answer empties every property row; the attributes, extensions and commands are
    // left as they are.
    if (Dialogs::MsgBox(QStringLiteral("Are you sure that you want to clear all the definition fields?"),
                        vbYesNo | vbInformation)
        == vbYes) {
        for (QString &value : m_values)
            value.clear();
    }
    // Runs after either answer, so the box shows the emptied value, or the unchanged one after No.
    cmbProp_Click();
}

void frmLangDef::cmdAdd_Click()
{
    // The options dialog is a temporary that lives only for this statement; it is given lstCom
    // itself, so its changes land in the list directly.
    frmLangOptions(m_host, lstCom, this).DoAction(QStringLiteral("new"));
}

void frmLangDef::cmdEdit_Click()
{
    // As in the manager, the row must be both current and selected.
    if (QTreeWidgetItem *row = lstCom->currentItem(); row && row->isSelected())
        frmLangOptions(m_host, lstCom, this).DoAction(QStringLiteral("edit"), row);
}

void frmLangDef::cmdDelete_Click()
{
    if (QTreeWidgetItem *row = lstCom->currentItem(); row && row->isSelected())
        frmLangOptions(m_host, lstCom, this).DoAction(QStringLiteral("delete"), row);
}

} // namespace Dalvex
