#include "documents/DesignViewSwitch.h"

#include "core/TextFiles.h"
#include "documents/DesignDocument.h"
#include "documents/ViewMode.h"
#include "platform/DialogSeam.h"
#include "platform/designview/DesignViewControl.h"

namespace Dalvex {

namespace {

const QString kEngineGenerator = QStringLiteral("MSHTML 6.00.2600.0");
const QString kSiteAddress = QStringLiteral("http://www.quorbel.example");

} // namespace

const QString DesignViewSwitch::kUntitledMessage = QStringLiteral(
    "You should save this document before trying the design view");
const QString DesignViewSwitch::kCantCreateMessage = QStringLiteral(
    "Unable to switch to design view. Can't create the design template");
const QString DesignViewSwitch::kCantLoadMessage = QStringLiteral(
    "Unable to switch to design view. Kindly modify the document in source view");

QString DesignViewSwitch::changesKeptMessage(const QStringList &changes)
{
    QStringList quoted;
    for (const QString &change : changes)
        quoted.append(QLatin1Char('"') + change + QLatin1Char('"'));
    return QStringLiteral("Design view: the source was kept where a change would have moved server code: ")
           + quoted.join(QStringLiteral(", "));
}

QString DesignViewSwitch::switchBackGenerator()
{
    return QStringLiteral("Quorbel Editor Freeware. ") + kSiteAddress;
}

QString DesignViewSwitch::updateTextGenerator()
{
    return QStringLiteral("Quorbel Editor By Quorbel Software. ") + kSiteAddress;
}

DesignViewSwitch::DesignViewSwitch(DesignDocument &document, QObject *parent) : QObject(parent), m_doc(document)
{
    connectDesignView();
}

void DesignViewSwitch::connectDesignView()
{
    DesignViewControl *view = m_doc.designView();
    if (!view)
        return;
    connect(view, &DesignViewControl::DocumentComplete, this, [this] {
        m_reloadingAfterEnd = false;
        m_doc.setDesignInitialized(true);
        emit documentComplete();
    });
    connect(view, &DesignViewControl::DisplayChanged, this, [this, view] {
        if (view->IsDirty()) {
            m_doc.setChanged(true);
            m_doc.setDChanged(true);
            m_doc.setCaptionMark(true);
        }
        emit displayChanged();
    });
    connect(view, &DesignViewControl::ShowContextMenu, this, &DesignViewSwitch::showContextMenu);
    connect(view, &DesignViewControl::ContextMenuAction, this, &DesignViewSwitch::contextMenuAction);
    // A key may change the page before the page can say so, so it marks the
    // document at once; a click only moves the caret or the selection: what
    // it changes (a drag, a command) is marked when the page reports it.
    connect(view, &DesignViewControl::KeyPress, this, [this] { markDesignChange(); });
    connect(view, &DesignViewControl::GotFocus, this, &DesignViewSwitch::designFocused);
    connect(view, &DesignViewControl::UneditedAgain, this, &DesignViewSwitch::pageUneditedAgain);
    connect(view, &DesignViewControl::PageEnded, this, &DesignViewSwitch::pageEnded);
    connect(view, &DesignViewControl::ChangesNotApplied, this, [this](const QStringList &changes) {
        m_keptMessage = changesKeptMessage(changes);
        m_doc.showStatus(m_keptMessage);
    });
}

void DesignViewSwitch::markDesignChange()
{
    m_doc.setDChanged(true);
    m_doc.setCaptionMark(true);
}

void DesignViewSwitch::pageUneditedAgain()
{
    if (m_switchFailed || m_doc.viewMode() != ViewModeDesign)
        return;
    // The source holds the page's text, or the edits last taken from it
    // (which are gone from the page now); a source that another hand changed
    // (a script) keeps its change and its mark.
    const QString source = m_doc.sourceText();
    const bool tookEdits = m_taken && source == m_taken->source;
    if (source != m_uneditedSource && !tookEdits)
        return;
    if (source != m_uneditedSource)
        m_doc.setSourceText(m_uneditedSource);
    m_taken.reset();
    m_shownSource = m_uneditedSource;
    // As an undo back to the save point in the source view: the document
    // holds its saved text, so nothing is left to save or to keep a copy of.
    m_doc.setDChanged(false);
    if (m_uneditedIsSaved) {
        m_doc.setChanged(false);
        m_doc.dropAutosaveCopy();
    }
    m_doc.setCaptionMark(m_doc.changed());
}

void DesignViewSwitch::pageEnded()
{
    // Shown in the source view, the page's edits are in the source already;
    // the next switch to the design view loads the page anew.
    if (m_switchFailed || m_doc.viewMode() != ViewModeDesign)
        return;
    const bool endedAgain = m_reloadingAfterEnd;
    // What the page had written of its edits is all there is of them now:
    // it goes into the source, which marks the document changed while the
    // text differs from the file's.
    takeEditsBeforeLeaving();
    m_doc.setDChanged(false);
    m_doc.setCaptionMark(m_doc.changed());
    // A page whose renderer ends as it loads would end again at every load.
    if (endedAgain || !writeDesignFile() || !loadDesignFile()) {
        fail(kCantLoadMessage);
        return;
    }
    m_reloadingAfterEnd = true;
}

void DesignViewSwitch::noteSourceShown()
{
    m_uneditedSource = m_doc.sourceText();
    m_uneditedIsSaved = !m_doc.changed();
}

QString DesignViewSwitch::designFilePath() const
{
    return m_designPath;
}

void DesignViewSwitch::tabMain_Click(int selectedTab)
{
    m_doc.lockWindowUpdate(true);
    m_doc.setViewMode(selectedTab - 1);
    // Leaving the design view, its edits are taken while the page still
    // shows: a hidden page drops the keys still on their way to it.
    m_keptMessage.clear();
    if (selectedTab == 1)
        takeEditsBeforeLeaving();
    m_doc.showViews(false, false);
    if (selectedTab == 1)
        toSource();
    else
        toDesign();
}

void DesignViewSwitch::toSource()
{
    m_doc.showViews(true, false);
    m_doc.updateViewModeMenus();
    m_doc.focusSourceView();
    // Back from a switch that failed: the design view never held the page, so
    // nothing comes back from it and the document stays as it was.
    if (m_switchFailed) {
        m_doc.lockWindowUpdate(false);
        return;
    }
    m_doc.formResize();
    m_doc.lockWindowUpdate(false);
    m_doc.enableAllHtmlButtons();
    // What the switch could not bring over stays said, over the source
    // view's own status.
    if (!m_keptMessage.isEmpty())
        m_doc.showStatus(m_keptMessage);
}

void DesignViewSwitch::takeEditsBeforeLeaving()
{
    // Back from a switch that failed, the design view never held the page.
    // Only a design edit replaces the user's own source with the engine's
    // writing of it; an unedited visit leaves every byte as it was, and so
    // does a visit left before the page had loaded: nothing of the text
    // changed, so nothing marks the document changed.
    if (!m_switchFailed && m_doc.designInitialized() && designEdited())
        takeDesignText(switchBackGenerator());
}

void DesignViewSwitch::fail(const QString &message)
{
    m_doc.lockWindowUpdate(false);
    Dialogs::MsgBox(message, vbInformation);
    m_switchFailed = true;
    m_doc.selectViewTab(1);
    tabMain_Click(1);
}

void DesignViewSwitch::toDesign()
{
    if (m_doc.isUntitled()) {
        m_doc.showViews(true, false);
        fail(kUntitledMessage);
        m_doc.formActivate();
        m_doc.lockWindowUpdate(false);
        if (m_doc.viewMode() == ViewModeEdit)
            m_doc.enableAllHtmlButtons();
        return;
    }
    m_doc.showViews(false, true);
    m_doc.updateViewModeMenus();
    if (m_doc.filename().isEmpty()) {
        fail(kUntitledMessage);
        m_doc.formActivate();
    } else if (!writeDesignFile()) {
        fail(kCantCreateMessage);
    } else if (!loadDesignFile()) {
        // Also where a server block could not be kept: the switch is refused
        // rather than losing it.
        fail(kCantLoadMessage);
    } else {
        m_switchFailed = false;
    }
    m_doc.setDChanged(false);
    m_doc.formResize();
    m_doc.lockWindowUpdate(false);
    if (m_doc.viewMode() == ViewModeEdit) {
        m_doc.enableAllHtmlButtons();
    } else {
        // The view that shows takes the keys, however its tab was chosen: the
        // source view, hidden now, takes none.
        m_doc.focusDesignView();
    }
}

bool DesignViewSwitch::writeDesignFile()
{
    QString text = m_doc.sourceText();
    text.replace(kDesignViewGeneratorTag, ProgramGeneratorTag(), Qt::CaseSensitive);
    // The working file copies the person's page: no one else may read it. The
    // design view reads it back as the text it is, so it is written in the
    // document's own encoding only where that reads back as this very text (a
    // character the encoding has no place for, or Windows-1252 bytes that read
    // as UTF-8, would come back changed, edits and all): else in UTF-8, marked.
    QByteArray bytes = TextCodec::encode(text, m_doc.encoding());
    if (TextCodec::decodeText(bytes) != text)
        bytes = TextCodec::encode(text, TextCodec::Encoding::Utf8WithBom);
    const QString written = m_doc.writeDesignCopy(bytes);
    if (written.isEmpty())
        return false;
    m_designPath = written;
    m_designText = text;
    return true;
}

bool DesignViewSwitch::designEdited() const
{
    if (m_doc.dChanged())
        return true;
    const DesignViewControl *view = m_doc.designView();
    return view && view->IsDirty();
}

void DesignViewSwitch::takeDesignText(const QString &generator)
{
    DesignViewControl *view = m_doc.designView();
    const std::optional<QString> html = view ? view->DocumentHTML() : std::nullopt;
    if (!html)
        return;
    const QString before = m_doc.sourceText();
    // The page holds nothing new since its text was last taken, and the
    // source was changed since (a script's or a command's change): the
    // source keeps that change.
    if (m_taken && m_taken->page == *html && m_taken->source != before)
        return;
    QString text = *html;
    text.replace(kEngineGenerator, generator);
    m_doc.setSourceText(text);
    m_taken = Taken{*html, m_doc.sourceText()};
    m_shownSource = m_taken->source;
    // The page reads as the source already does (nothing was edited, or the
    // edits are in it already): nothing to save on its account.
    if (m_doc.sourceText() == before)
        return;
    m_doc.setChanged(true);
    m_doc.setCaptionMark(true);
}

void DesignViewSwitch::UpdateText()
{
    if (!m_doc.dChanged() || m_switchFailed)
        return;
    takeDesignText(updateTextGenerator());
}

bool DesignViewSwitch::DHUndo()
{
    DesignViewControl *view = m_doc.designView();
    return view && view->ExecCommand(DesignCmd::Undo, DesignCmd::DoDefault).isValid();
}

bool DesignViewSwitch::DHRedo()
{
    DesignViewControl *view = m_doc.designView();
    return view && view->ExecCommand(DesignCmd::Redo, DesignCmd::DoDefault).isValid();
}

void DesignViewSwitch::tbMain_ButtonClick(int buttonIndex)
{
    if (buttonIndex == 1) {
        m_doc.execCommand(QStringLiteral("show_file_in_browser"));
    } else if (buttonIndex == 3) {
        m_doc.execCommand(QStringLiteral("save_document"));
        m_doc.execCommand(QStringLiteral("show_file_in_browser"));
    }
}

bool DesignViewSwitch::loadDesignFile()
{
    DesignViewControl *view = m_doc.designView();
    m_taken.reset();
    m_shownSource = m_doc.sourceText();
    noteSourceShown();
    return view && view->loadWorkingCopy(designFilePath(), m_doc.pageFolder());
}

bool DesignViewSwitch::keepPageAfterSave()
{
    // Only a source that is the page's own text (nothing changed it since it
    // was loaded or taken) lets the page stay.
    DesignViewControl *view = m_doc.designView();
    if (!view || m_doc.sourceText() != m_shownSource)
        return false;
    if (!view->standForSavedText(designFilePath(), m_doc.pageFolder(),
                                 m_taken ? std::optional<QString>(m_taken->page) : std::nullopt))
        return false;
    // Unedited from here, the page gives back the design file's text.
    if (m_taken)
        m_taken = Taken{m_designText, m_doc.sourceText()};
    noteSourceShown();
    return true;
}

bool DesignViewSwitch::ReloadAfterSave()
{
    if (!m_doc.designView() || m_doc.viewMode() != ViewModeDesign || m_switchFailed)
        return false;
    // Until the page stands for the new text, no undo brings it back.
    m_uneditedIsSaved = false;
    if (!writeDesignFile())
        return false;
    // A page loaded again would lose its caret and the keys typed while it
    // loads: the page that already shows the saved text stays.
    const bool shown = keepPageAfterSave() || loadDesignFile();
    m_doc.setDChanged(false);
    return shown;
}

} // namespace Dalvex
