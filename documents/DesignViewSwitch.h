#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Dalvex {

class DesignDocument;

// The view tabs of a web document: the switch to the design view, which writes
// the source text to the document's working copy (in the document's own
// encoding) and loads it into the design view, its links read from the
// document's folder, and the switch back, which copies the design view's
// HTML into the source view when the design view holds a change. UpdateText
// brings design changes into the source before a save, autosave, close or
// command; the preview buttons save and preview.
//
// The design view's events act on this switch's own document, whichever
// window is active; the forwarded signals let the main window refresh its
// toolbar and menus when this document is the active one.
class DesignViewSwitch : public QObject
{
    Q_OBJECT
public:
    static const QString kUntitledMessage;
    static const QString kCantCreateMessage;
    static const QString kCantLoadMessage;
    // The status note when design changes could not go into the source.
    static QString changesKeptMessage(const QStringList &changes);
    // What the design view's generator text becomes in the source.
    static QString switchBackGenerator();
    static QString updateTextGenerator();

    explicit DesignViewSwitch(DesignDocument &document, QObject *parent = nullptr);

    // Switches to the view of tab 1 ("Edit") or tab 2 ("Design").
    void tabMain_Click(int selectedTab);
    // Copies pending design changes into the source view.
    void UpdateText();
    // The design view's undo and redo; false when the control refuses.
    bool DHUndo();
    bool DHRedo();
    // The preview toolbar: button 1 "Preview Now", button 3 "Save && Preview".
    void tbMain_ButtonClick(int buttonIndex);
    // After a save (or Save As) in the design view, or a script's or a
    // command's change of the source there: the design file is rewritten from
    // the source and the design view shows it, with no edit pending. A page
    // whose text the source is (its edits were taken before the save) stays
    // as it is, so that its caret and the keys typed meanwhile are kept; any
    // other is loaded again.
    bool ReloadAfterSave();

    bool designSwitchFailed() const { return m_switchFailed; }
    // The design file last written ("" before the first).
    QString designFilePath() const;

signals:
    // The design view's events, for the main window's refresh.
    void documentComplete();
    void displayChanged();
    void showContextMenu(int x, int y);
    void contextMenuAction(int index);
    void designFocused();

private:
    void connectDesignView();
    // Brings the design view's edits into the source before it is left.
    void takeEditsBeforeLeaving();
    void toSource();
    void toDesign();
    bool writeDesignFile();
    // Loads the design file into the design view; nothing of it taken yet.
    bool loadDesignFile();
    // After a save of the text the page shows: the page stays and stands for
    // the design file just written, the keys on their way to it kept; false
    // when it must be loaded again.
    bool keepPageAfterSave();
    void fail(const QString &message);
    void markDesignChange();
    // The page's renderer ended: the edits the page had written come into
    // the source, and the page is shown again from the source.
    void pageEnded();
    // Every edit of the page was taken back: the document holds the text the
    // page stands for again, unmarked when that is the saved text.
    void pageUneditedAgain();
    // The page stands for the source text as it is now (loaded from it, or
    // kept for it after a save).
    void noteSourceShown();
    // Whether the design view may hold a change the source lacks: a key was
    // typed, or the page reports an edit (one made with the mouse alone that
    // the switch overtook).
    bool designEdited() const;
    // Puts the design view's text into the source view, its generator text
    // replaced; the document is marked changed only when the text differs.
    void takeDesignText(const QString &generator);

    DesignDocument &m_doc;
    bool m_switchFailed = false;
    // The page was loaded again after its renderer ended and has not shown
    // since: a page that ends once more is not loaded again.
    bool m_reloadingAfterEnd = false;
    // The design view's text as it last went into the source, and the
    // source it made (none since the page was loaded).
    struct Taken {
        QString page;
        QString source;
    };
    std::optional<Taken> m_taken;
    // The source text the page stands for (as loaded, or as last taken), and
    // the design file's text last written from the source.
    QString m_shownSource;
    QString m_designText;
    // Where the design file was last written.
    QString m_designPath;
    // The source text the page's unedited writing stands for, and whether it
    // was the saved text (the document unchanged) when the page took it up.
    QString m_uneditedSource;
    bool m_uneditedIsSaved = false;
    // The last word that a change of the design view could not go into the
    // source (shown again at the end of a switch to the source view).
    QString m_keptMessage;
};

} // namespace Dalvex
