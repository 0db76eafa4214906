/*
 * Builds a modal dialog with a folder tree above a name box and New Folder, OK and Cancel buttons.
 * GetLibPath() sets it up either for library export or for a free choice of folder, runs it, and
 * hands back the name and the folder. Form_Load() picks the tree's root from m_forLibrary, so
 * GetLibPath() sets that flag first. In library mode the tree then preselects what the workdesk's
 * library tree has selected. OK checks the name with isValidName() and stores the tree's current
 * folder and the name; Cancel clears only the name, so the folder from an earlier OK remains.
 */
#include "panes/frmDir.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

const QString kCaption = QStringLiteral("Export File To Library");
const QString kSelectionCaption = QStringLiteral("Export Selection To Library");
const QString kTreeCaption = QStringLiteral("Export To Folder");
const QString kNameCaption = QStringLiteral("Description :");

} // namespace

const QString frmDir::kInvalidName = QStringLiteral("Kindly enter a valid name to save changes. Else, press Cancel.");

frmDir::frmDir(const QString &libraryFolder, QWidget *parent) : QDialog(parent), m_libraryFolder(libraryFolder)
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();
}

frmDir::~frmDir() = default;

void frmDir::buildControls()
{
    m_lblCaption = new QLabel(kTreeCaption, this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_fftMain = new FolderFileTree(this);
    m_fftMain->setObjectName(QStringLiteral("fftMain"));
    m_fftMain->setToolTip(QStringLiteral("Double Click To Open. Right Click For Context Menu"));
    m_lblName = new QLabel(kNameCaption, this);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_txtMain = new QLineEdit(this);
    m_txtMain->setObjectName(QStringLiteral("txtMain"));
    // The filter selects the whole name whenever the box gains focus.
    m_txtMain->installEventFilter(this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_cmdNew = new QPushButton(QStringLiteral("&New Folder"), this);
    m_cmdNew->setObjectName(QStringLiteral("cmdNew"));
    m_cmdNew->setAutoDefault(false);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Only OK is the default button, so Enter in the name box presses OK.
    m_cancelButton->setAutoDefault(false);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_lblName);
    nameRow->addWidget(m_txtMain, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdNew);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblCaption);
    layout->addWidget(m_fftMain, 1);
    layout->addLayout(nameRow);
    layout->addWidget(line);
    layout->addLayout(buttons);

    // Sized once here with the font of construction; showEvent() sizes again after the controls
    // are polished.
    fitToTexts();

    // New Folder is handled by the tree itself.
    connect(m_cmdNew, &QPushButton::clicked, m_fftMain, &FolderFileTree::NewFolder);
    connect(m_okButton, &QPushButton::clicked, this, &frmDir::OKButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &frmDir::reject);
}

void frmDir::fitToTexts()
{
    // The size the dialog was drawn with, larger where its texts need it.
    const QSize drawn(Twips::toPixels(4170, logicalDpiX()), Twips::toPixels(4860, logicalDpiY()));
    // A button never gives up part of its text to the row.
    for (QPushButton *button : {m_cmdNew, m_okButton, m_cancelButton})
        button->setMinimumSize(button->sizeHint());
    // Invalidated so that minimumSize() is worked out again from the new button minimums.
    layout()->invalidate();
    // expandedTo() keeps the larger value in each direction: a drawn width wider than the layout
    // needs stays, and a layout taller than drawn raises the height.
    setFixedSize(drawn.expandedTo(layout()->minimumSize()));
}

bool frmDir::isValidName(const QString &name)
{
    // The blank, "." and ".." tests use the trimmed text, so "  .  " fails; the slash test looks
    // at the text as typed.
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..")
           && !name.contains(QLatin1Char('/'));
}

QString frmDir::GetLibPath(QString &LibPath, const QString &FormCaption, const QString &Desc, const QString &BottomCap,
                           bool IfSel, bool ForLibrary)
{
    m_forLibrary = ForLibrary;
    // Cleared so that only an OK during this run yields a name.
    m_chosenName.clear();
    // Runs after m_forLibrary is set, because the tree's root follows that flag.
    Form_Load();
    if (ForLibrary) {
        setWindowTitle(IfSel ? kSelectionCaption : kCaption);
        m_lblCaption->setText(kTreeCaption);
        m_lblName->setText(kNameCaption);
        m_txtMain->setText(QStringLiteral("My Script"));
        preselectLibraryFolder();
    } else {
        setWindowTitle(FormCaption);
        m_lblName->setText(Desc);
        m_lblCaption->setText(BottomCap);
        m_txtMain->setText(QStringLiteral("NewProject"));
    }
    // Blocks until OK or a reject sets the results.
    exec();
    // m_chosenFolder is set only on OK, so after a Cancel this hands back the folder of the
    // previous OK, or an empty string if there was none.
    LibPath = m_chosenFolder;
    return m_chosenName;
}

void frmDir::Form_Load()
{
    if (m_forLibrary)
        m_fftMain->SetRoot(m_libraryFolder, QStringLiteral("Library"), false);
    else
        m_fftMain->SetRoot(QStringLiteral("ROOT"), QString(), false);
}

void frmDir::setLibraryTree(FolderFileTree *library)
{
    m_library = library;
}

void frmDir::preselectLibraryFolder()
{
    // Every node is expanded so that a deep folder matched from the library tree can be selected.
    m_fftMain->expandEveryNode();
    // The root is selected first, so it stays chosen when neither match below succeeds.
    if (const auto root = m_fftMain->rootNode())
        m_fftMain->selectNode(root->key);
    FolderFileTree *library = m_library.data();
    const auto chosen = library ? library->selectedNode() : std::nullopt;
    // Returns when the library tree has no selection, or when its key is found in this tree.
    if (!chosen || m_fftMain->selectNode(chosen->key))
        return;
    // A library file leads to its folder.
    if (const auto parent = library->parentNode(chosen->key))
        m_fftMain->selectNode(parent->key);
}

void frmDir::OKButton_Click()
{
    // The raw text is tested, and the name returned is also untrimmed.
    if (!isValidName(m_txtMain->text())) {
        Dialogs::MsgBox(kInvalidName, vbInformation, AppTitle);
        // Focus goes back to the box, whose filter then selects the name for retyping.
        m_txtMain->setFocus();
        return;
    }
    m_chosenFolder = m_fftMain->CurrentFolder();
    m_chosenName = m_txtMain->text();
    accept();
}

void frmDir::reject()
{
    // Clearing the name makes GetLibPath() return "" for Cancel, Escape or the close button.
    m_chosenName.clear();
    QDialog::reject();
}

void frmDir::showEvent(QShowEvent *event)
{
    // The controls are polished now: their sizes follow the font in force.
    fitToTexts();
    QDialog::showEvent(event);
    // Centres the whole frame, title bar included, on the screen's available area.
    if (QScreen *shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    m_fftMain->setFocus();
    // Set after the focus call, so the first WindowActivate puts focus on the tree again if
    // activation moved it.
    m_treeFocusPending = true;
}

bool frmDir::event(QEvent *event)
{
    // The first activation after showing (not the return from a message box).
    if (event->type() == QEvent::WindowActivate && m_treeFocusPending) {
        // Cleared at once, so later activations, such as the return from the invalid-name message,
        // keep the focus in the name box.
        m_treeFocusPending = false;
        m_fftMain->setFocus();
    }
    return QDialog::event(event);
}

bool frmDir::eventFilter(QObject *watched, QEvent *event)
{
    // The whole name is selected when the box gets the focus, also by a click.
    if (watched == m_txtMain && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtMain, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

} // namespace Dalvex
