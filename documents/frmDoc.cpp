// The document window: load, activation, file tab, status bar, language by
// file type and the menus that follow the selection.
#include "documents/frmDoc.h"

#include "documents/ViewMode.h"

#include "core/EditorSettings.h"
#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "core/WindowSettings.h"
#include "core/WindowSettingsTarget.h"
#include "documents/DesignViewSwitch.h"
#include "documents/DocumentDesignView.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentState.h"
#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/DocumentTable.h"
#include "platform/designview/DesignViewEditing.h"
#include "platform/explorer/SystemImageList.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMetaObject>
#include <QTimer>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace Dalvex {

namespace {

QPointer<frmDoc> g_templateEditor;
// The white space the template editor shows, given before it was made.
std::optional<bool> g_templateWhitespace;

// A design view takes the display marks the main window's menu shows.
void applyDisplayMarks(QWidget *view, DocumentHost *host)
{
    auto *design = qobject_cast<DesignViewEditing *>(view);
    if (!design)
        return;
    design->setDisplayMark(DesignViewEditing::DisplayMark::Borders, host && host->designBordersShown());
    design->setDisplayMark(DesignViewEditing::DisplayMark::Details, host && host->designDetailsShown());
}

// The view settings the host's main window last read; without a host, none shown.
ViewSettings viewSettingsOf(DocumentHost *host)
{
    return host ? host->viewSettingsTarget().viewSettings() : ViewSettings{};
}

// The text holds something other than blanks; reads no more than it must.
bool holdsNonBlank(const SourceView &view)
{
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length; ++position) {
        if (view.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, position) != ' ')
            return true;
    }
    return false;
}

} // namespace

frmDoc::frmDoc(DocumentHost *host, QWidget *parent) : QMdiSubWindow(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmDoc"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildBody();
    Form_Load();
    Forms::add(this);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &frmDoc::onWindowStateChanged);
    if (QMdiArea *area = host ? host->documentArea() : nullptr) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            if (window == this)
                settleFocusAfterActivation();
        });
    }
}

frmDoc::frmDoc(DocumentHost *host, bool) : QMdiSubWindow(nullptr), m_host(host)
{
    setObjectName(QStringLiteral("frmDoc"));
    buildBody();
    // Its own load reads the view settings, which reach the template editor:
    // this window, already.
    g_templateEditor = this;
    SetTemplateEditorView(m_rt);
    if (!g_templateWhitespace) {
        Form_Load();
        return;
    }
    // Made after the view settings were read: the editor settings as its
    // load reads them, the white space given to it since; the main window's
    // own state is left as it stands.
    DHTMLEditInitialized = false;
    Ftp = false;
    ViewMode = ViewModeEdit;
    ApplyEditorSettings(*m_rt);
    m_rt->SetDisplayWhitespace(*g_templateWhitespace);
    if (viewSettingsOf(m_host.get()).HighlightLine)
        m_rt->SetHighlightedLine(0);
}

frmDoc::~frmDoc()
{
    if (!m_unloaded && !m_tag.isEmpty())
        Form_Unload();
}

frmDoc *frmDoc::templateEditor(DocumentHost *host)
{
    if (!g_templateEditor)
        new frmDoc(host, true);
    return g_templateEditor;
}

bool frmDoc::hasTemplateEditor()
{
    return !g_templateEditor.isNull();
}

bool frmDoc::showTemplateWhitespace(bool shown)
{
    if (g_templateEditor)
        return g_templateEditor->rt()->SetDisplayWhitespace(shown);
    g_templateWhitespace = shown;
    return true;
}

void frmDoc::buildBody()
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    m_bodyLayout = layout;
    layout->setContentsMargins(1, 1, 0, 0);
    layout->setSpacing(0);

    m_rt = new SourceView(body);
    m_rt->setObjectName(QStringLiteral("rt"));
    layout->addWidget(m_rt, 1);
    // The design view (`dhEdit`) joins below the source view when a web
    // page first switches to it.

    m_bottomRow = new QWidget(body);
    auto *row = new QHBoxLayout(m_bottomRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_tabMain = new QTabBar(m_bottomRow);
    m_tabMain->setObjectName(QStringLiteral("tabMain"));
    m_tabMain->setShape(QTabBar::RoundedSouth);
    m_tabMain->addTab(tr("Edit"));
    m_tabMain->addTab(tr("Design"));
    m_tbMain = new QToolBar(m_bottomRow);
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    m_tbMain->setIconSize(QSize(16, 16));
    m_tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tbMain->addAction(tr("Preview Now"))->setData(1);
    m_tbMain->addSeparator();
    m_tbMain->addAction(tr("Save && Preview"))->setData(3);
    row->addWidget(m_tabMain);
    row->addWidget(m_tbMain);
    row->addStretch();
    m_bottomRow->hide();
    layout->addWidget(m_bottomRow);
    setWidget(body);

    connect(m_tabMain, &QTabBar::currentChanged, this, [this] { tabMain_Click(); });
    connect(m_tbMain, &QToolBar::actionTriggered, this,
            [this](QAction *button) { designSide().previewButton(button->data().toInt()); });
    connect(m_rt, &SourceView::Change, this, &frmDoc::sourceTextChanged);
    connect(m_rt, &SourceView::SelChange, this, &frmDoc::rt_SelChange);
    connect(m_rt, &SourceView::GotFocus, this, &frmDoc::rt_GotFocus);
    connect(m_rt, &SourceView::LanguageChanged, this, &frmDoc::onLanguageChanged);
    connect(m_rt, &SourceView::MouseUp, this, [this](int button, int shift, int x, int y, bool *handled) {
        const bool result = rt_MouseUp(button, shift, x, y);
        if (handled)
            *handled = result;
    });
}

QString frmDoc::shortName() const
{
    return CaptionTail(Caption());
}

bool frmDoc::isWebLanguage(const QString &language)
{
    const QString lower = language.toLower();
    return lower == QLatin1String("html") || lower == QLatin1String("asp") || lower == QLatin1String("php")
           || lower == QLatin1String("jsp");
}

int frmDoc::fileTabIndex() const
{
    DocumentHost *host = m_host.get();
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    if (!tabs || m_tag.isEmpty())
        return -1;
    const QString key = tabKey();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).toString() == key)
            return i;
    }
    return -1;
}

QWidget *frmDoc::ensureDesignView()
{
    if (m_dhEdit)
        return m_dhEdit;
    m_dhEdit = MakeDesignView(m_host.get());
    if (!m_dhEdit)
        return nullptr;
    m_dhEdit->setParent(widget());
    m_dhEdit->setObjectName(QStringLiteral("dhEdit"));
    m_dhEdit->hide();
    m_bodyLayout->insertWidget(m_bodyLayout->indexOf(m_rt) + 1, m_dhEdit, 1);
    applyDisplayMarks(m_dhEdit, m_host.get());
    return m_dhEdit;
}

DocumentDesignView &frmDoc::designSide()
{
    if (!m_design)
        m_design = std::make_unique<DocumentDesignView>(*this);
    return *m_design;
}

void frmDoc::dhEdit_GotFocus()
{
    m_rt->SetLanguage(LanguageForExtension(m_host.get(), GetPathTail(Filename, QStringLiteral("."))).toLower());
    SetLang();
    VerifyMenus();
    if (DocumentHost *host = m_host.get())
        host->repaintStatus();
}

void frmDoc::Form_Load()
{
    DHTMLEditInitialized = false;
    Ftp = false;
    ViewMode = ViewModeEdit;
    ApplyEditorSettings(*m_rt);
    DocumentHost *host = m_host.get();
    applyDisplayMarks(m_dhEdit, host);
    if (host)
        LoadViewSettings(host->viewSettingsTarget());
    const ViewSettings view = viewSettingsOf(host);
    m_rt->SetDisplayWhitespace(view.ShowWhitespace);
    if (view.HighlightLine)
        m_rt->SetHighlightedLine(0);
    if (host)
        host->enableDocumentButtons();
}

void frmDoc::Form_Resize()
{
    // The layout keeps the source view (and the design view in its place)
    // above the view tabs and the preview toolbar.
    if (QWidget *body = widget())
        body->updateGeometry();
}

void frmDoc::showWebControls(bool web)
{
    m_bottomRow->setVisible(web);
    m_tabMain->setVisible(web);
    m_tbMain->setVisible(web);
    if (DocumentHost *host = m_host.get())
        host->setHtmlBandVisible(web);
}

void frmDoc::Form_Activate()
{
    DocumentHost *host = m_host.get();
    if (host)
        host->documentTable().ActiveDocIndex = short(m_tag.toInt());
    const int tab = fileTabIndex();
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    if (tab >= 0) {
        const QString caption = DChanged || Changed ? shortName() + QStringLiteral(" *") : shortName();
        if (tabs->tabText(tab) != caption)
            tabs->setTabText(tab, caption);
        if (tabs->currentIndex() != tab) {
            host->documentTable().SkipTabClick = true;
            tabs->setCurrentIndex(tab);
            host->documentTable().SkipTabClick = false;
        }
    }
    if (!host)
        return;
    showNameInStatusBar();
    host->setStatusText(3, m_rt->Language());
    host->setStatusText(2, QStringLiteral("Position"));
    host->documentState().publishActiveDocument(true, ViewMode);
    host->enableDocumentButtons();
    showLanguageParts();
}

void frmDoc::showLanguageParts()
{
    showWebControls(isWebLanguage(m_rt->Language()));
    if (DocumentHost *host = m_host.get())
        host->controlSize();
    Form_Resize();
    if (DocumentHost *host = m_host.get())
        host->resetRunMenu();
}

void frmDoc::onLanguageChanged()
{
    // A change of language may come in two steps (to plain text, then to the
    // new one): the frame follows once, after the last.
    if (m_languageFollowPending)
        return;
    m_languageFollowPending = true;
    QTimer::singleShot(0, this, &frmDoc::followLanguage);
}

void frmDoc::followLanguage()
{
    m_languageFollowPending = false;
    DocumentHost *host = m_host.get();
    QMdiArea *area = host ? host->documentArea() : nullptr;
    // Another window's language shows when that window is activated.
    if (m_unloaded || !area || area->currentSubWindow() != this)
        return;
    // As an activation and the view's focus do: the Language menu's check
    // mark, the status bar and the indentation, the view tabs, the HTML
    // toolbar and the Run menu.
    SetLang();
    showLanguageParts();
    if (isWebLanguage(m_rt->Language()))
        host->enableAllHtmlButtons();
}

void frmDoc::showNameInStatusBar()
{
    DocumentHost *host = m_host.get();
    if (!host)
        return;
    host->setStatusText(1, QStringLiteral("Editing ") + shortName());
    if (fileTabIndex() >= 0) {
        if (const auto icon = host->systemImages().imageList().icon(m_tabImageKey))
            host->setStatusIcon(1, *icon);
    }
}

void frmDoc::focusView()
{
    QWidget *view = ViewMode == ViewModeDesign && m_dhEdit ? m_dhEdit : static_cast<QWidget *>(m_rt);
    if (view != m_rt) {
        view->setFocus();
        return;
    }
    // A view that kept the focus, or a frame that cannot give it (hidden, in
    // the background), runs the focus steps all the same.
    if (!m_rt->hasFocus()) {
        m_rt->setFocus();
        if (m_rt->hasFocus())
            return;
    }
    rt_GotFocus();
}

void frmDoc::Form_Deactivate()
{
    // Leaving a big document writes its copy as the timer does, without
    // holding up the switch to the next window.
    Autosave::StartAutoSave(*this);
}

void frmDoc::onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool was = oldState.testFlag(Qt::WindowActive);
    const bool is = newState.testFlag(Qt::WindowActive);
    if (is && !was) {
        Form_Activate();
        focusView();
    } else if (was && !is) {
        Form_Deactivate();
    }
}

void frmDoc::settleFocusAfterActivation()
{
    // The area shows an activated window maximized after its activation,
    // hiding it for a moment: the focus moves on to the next widget (a view
    // tab), and the window then gives it to the widget it held when it last
    // went inactive, which may be that tab or the source view that the design
    // view has hidden since. The view that shows takes it back, unless the
    // focus went to a place outside this window meanwhile.
    QWidget *view = ViewMode == ViewModeDesign && m_dhEdit ? m_dhEdit : static_cast<QWidget *>(m_rt);
    QWidget *focus = QApplication::focusWidget();
    if (!view->isVisible() || view->hasFocus() || (focus && (view->isAncestorOf(focus) || !isAncestorOf(focus))))
        return;
    view->setFocus(Qt::OtherFocusReason);
}

bool frmDoc::SetTabVisible()
{
    showWebControls(isWebLanguage(m_rt->Language()));
    Form_Resize();
    return true;
}

void frmDoc::AddToList(const QVariant &index)
{
    DocumentHost *host = m_host.get();
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    if (!tabs)
        return;
    const QString key = QStringLiteral("key") + index.toString();
    const int tab = tabs->addTab(shortName());
    tabs->setTabData(tab, key);
    host->showFileTabStrip();
    SystemImageList &images = host->systemImages();
    images.addFileIcon(Filename);
    m_tabImageKey = IsUntitledCaption(Caption()) ? QStringLiteral("Base") : images.iconKey(Filename);
    if (const auto icon = images.imageList().icon(m_tabImageKey))
        tabs->setTabIcon(tab, *icon);
    gIndex = index.toInt();
}

void frmDoc::SetTabCaption()
{
    DocumentHost *host = m_host.get();
    if (!host)
        return;
    SystemImageList &images = host->systemImages();
    images.addFileIcon(Filename);
    const int tab = fileTabIndex();
    if (tab < 0)
        return;
    if (host->fileTabStrip()->tabText(tab) != shortName())
        host->fileTabStrip()->setTabText(tab, shortName());
    m_tabImageKey = images.iconKey(Filename);
    if (const auto icon = images.imageList().icon(m_tabImageKey))
        host->fileTabStrip()->setTabIcon(tab, *icon);
}

void frmDoc::SetCaption(bool changed)
{
    const int tab = fileTabIndex();
    if (tab < 0)
        return;
    QTabBar *tabs = m_host.get()->fileTabStrip();
    const QString text = tabs->tabText(tab);
    const bool marked = text.endsWith(QLatin1String(" *"));
    if (changed && !marked)
        tabs->setTabText(tab, text + QStringLiteral(" *"));
    else if (!changed && marked)
        tabs->setTabText(tab, text.chopped(2));
}

void frmDoc::SetTab()
{
    if (DocumentHost *host = m_host.get()) {
        host->windowFlag() = 1;
        const int tab = fileTabIndex();
        if (tab >= 0)
            host->selectFileTab(tab);
    }
    m_rt->setFocus();
    if (m_dhEdit && m_dhEdit->isVisible())
        m_dhEdit->setFocus();
}

void frmDoc::VerifyMenus()
{
    if (DocumentHost *host = m_host.get())
        host->documentState().publishActiveDocument(true, ViewMode);
}

void frmDoc::rt_GotFocus()
{
    if (!IsUntitledDocument(this))
        m_rt->SetLanguage(LanguageForExtension(m_host.get(), GetPathTail(Filename, QStringLiteral("."))).toLower());
    if (!NewExt.isEmpty())
        m_rt->SetLanguage(LanguageForExtension(m_host.get(), NewExt));
    SetLang();
    DocumentHost *host = m_host.get();
    if (host)
        host->repaintStatus();
    VerifyMenus();
    if (host && isWebLanguage(m_rt->Language()))
        host->enableAllHtmlButtons();
}

QVariant frmDoc::SetLang()
{
    SyncLanguageMenu();
    const QString language = m_rt->Language();
    if (DocumentHost *host = m_host.get())
        host->setStatusText(3, language.isEmpty() ? QStringLiteral("Text") : language);
    if (language.isEmpty())
        m_rt->SetAutoIndentMode(SourceView::IndentOff);
    else if (DocumentHost *host = m_host.get(); host && host->languageIndentation())
        m_rt->SetAutoIndentMode(SourceView::IndentLanguage);
    else
        m_rt->SetAutoIndentMode(SourceView::IndentPreviousLine);
    return QVariant();
}

void frmDoc::SyncLanguageMenu()
{
    DocumentHost *host = m_host.get();
    const QList<QAction *> items = host ? host->languageMenuItems() : QList<QAction *>();
    for (QAction *item : items)
        item->setChecked(false);
    const QString language = m_rt->Language();
    for (QAction *item : items) {
        const QString caption = item->text();
        if (caption.compare(language, Qt::CaseInsensitive) != 0)
            continue;
        item->setChecked(true);
        if (host->autoLookup()) {
            host->selectLookupLanguage(caption);
        }
        return;
    }
    if (language.isEmpty() && !items.isEmpty())
        items.first()->setChecked(true);
    Form_Activate();
}

void frmDoc::rt_Change()
{
    Changed = true;
    SetCaption(true);
}

void frmDoc::sourceTextChanged()
{
    // Nothing to undo or redo after a change: the text was set whole (a
    // script, the design view) and the undo history emptied, which moves the
    // save point to text in no file.
    if (!m_rt->CanUndo() && !m_rt->CanRedo())
        m_savePointHoldsFileText = false;
    if (m_savePointHoldsFileText && !m_rt->IsModified()) {
        // Undo or redo back to the text last loaded from or saved to the
        // file leaves nothing to save: the mark follows the save point, and
        // the autosave copy of the undone text goes (a crash would bring
        // the undone text back).
        Changed = false;
        SetCaption(DChanged);
        if (!DChanged)
            DelAutosaveFile();
        return;
    }
    rt_Change();
}

void frmDoc::rt_SelChange()
{
    const SourceRange range = m_rt->GetSel(true);
    DocumentHost *host = m_host.get();
    if (host) {
        host->setStatusText(2, QStringLiteral("Row: %1 Col: %2 Lines: %3")
                                   .arg(range.startLine + 1)
                                   .arg(range.startColumn + 1)
                                   .arg(m_rt->LineCount()));
    }
    m_rt->SetHighlightedLine(viewSettingsOf(host).HighlightLine ? range.endLine : -1);
    if (host)
        host->documentState().publishContent(!TrimBlanks(m_rt->SelText()).isEmpty(), holdsNonBlank(*m_rt));
    SetSelChange();
}

void frmDoc::SetSelChange()
{
    if (ViewMode == ViewModeDesign)
        return;
    DocumentHost *host = m_host.get();
    if (!host)
        return;
    const bool selected = !m_rt->GetSel(true).isEmpty;
    host->documentState().publishSelection(selected, selected && !m_rt->Language().isEmpty());
}

bool frmDoc::rt_MouseUp(int button, int shift, int, int)
{
    SetSelChange();
    DocumentHost *host = m_host.get();
    if (host && button == SourceView::RightButton) {
        host->popupSourceMenu(shift == SourceView::ShiftKey ? DocumentHost::SourceMenu::Search
                                                            : DocumentHost::SourceMenu::Edit,
                              QCursor::pos());
    }
    return false;
}

void frmDoc::setViewMode(int mode)
{
    if ((mode == ViewModeEdit || mode == ViewModeDesign) && !m_tabMain->isHidden()) {
        if (m_tabMain->currentIndex() != mode)
            m_tabMain->setCurrentIndex(mode); // runs the switch
        return;
    }
    ViewMode = mode;
}

bool frmDoc::tabMain_Click()
{
    return designSide().switchToSelectedTab();
}

bool frmDoc::UncommentBlock()
{
    return UncommentDocumentBlock(*this);
}

bool frmDoc::CommentBlock()
{
    return CommentDocumentBlock(*this);
}

QVariant frmDoc::UpdateText()
{
    emit updatingText();
    if (DesignViewSwitch *viewSwitch = designSide().viewSwitch())
        viewSwitch->UpdateText();
    return QVariant();
}

bool frmDoc::DHUndo()
{
    DesignViewSwitch *viewSwitch = designSide().viewSwitch();
    return viewSwitch && viewSwitch->DHUndo();
}

bool frmDoc::DHRedo()
{
    DesignViewSwitch *viewSwitch = designSide().viewSwitch();
    return viewSwitch && viewSwitch->DHRedo();
}

bool frmDoc::fileChangedElsewhere() const
{
    if (!m_fileStamp.isKnown())
        return false;
    const FileStamp now = FileStamp::of(Filename);
    return now.isKnown() && now != m_fileStamp;
}

void frmDoc::setWroteDesignCopy(bool wrote)
{
    if (wrote && !Filename.isEmpty())
        m_designCopy.adopt(DesignWorkingCopy::besideDocument(Filename));
    else
        m_designCopy.remove();
}

bool frmDoc::AutoSave()
{
    return Autosave::AutoSave(*this);
}

QVariant frmDoc::GetAutosaveFile()
{
    return Autosave::GetAutosaveFile(*this);
}

bool frmDoc::CheckAutoSave()
{
    return Autosave::CheckAutoSave(*this);
}

bool frmDoc::DelAutosaveFile()
{
    return Autosave::DelAutosaveFile(*this);
}

void frmDoc::closeEvent(QCloseEvent *event)
{
    if (m_tag.isEmpty() || m_unloaded) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!DocumentClosing::QueryUnload(*this)) {
        event->ignore();
        return;
    }
    Form_Unload();
    QMdiSubWindow::closeEvent(event);
}

void frmDoc::Form_Unload()
{
    m_unloaded = true;
    DocumentClosing::Unloading(*this);
    const int tab = fileTabIndex();
    if (tab >= 0)
        m_host.get()->fileTabStrip()->removeTab(tab);
    m_designCopy.remove();
    const int s = slot();
    DocumentTable *table = HostDocumentTable(m_host.get());
    if (table && s >= 1 && s <= kMaxDocumentWindows && table->DocumentWindows[s] == this)
        table->SlotFree[s] = true;
}

} // namespace Dalvex
