#pragma once

#include "documents/DesignDocument.h"
#include "documents/DocumentHost.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Dalvex {

class DesignViewSwitch;
class DocumentTable;
class frmDoc;

// The design-view side of a document window: what the view switch and the
// HTML toolbar ask of the window, and the switch itself, made together with
// the design view the first time the "Design" tab is chosen.
class DocumentDesignView : public DesignDocument
{
public:
    explicit DocumentDesignView(frmDoc &window);
    ~DocumentDesignView() override;

    // The switch, once the design view exists; null before.
    DesignViewSwitch *viewSwitch() const { return m_switch.get(); }
    // Runs the switch for the view tab that is selected now; false when the
    // window has no design view and cannot make one.
    bool switchToSelectedTab();
    // The preview toolbar's buttons (1 "Preview Now", 3 "Save && Preview").
    bool previewButton(int button);
    // Whether the design view is waiting for its page now. A menu item or a
    // button pressed through the accessibility bus arrives inside that wait,
    // where the page cannot be read: the action is then run once the wait is
    // over and the keys it held back have reached the page (if this window
    // is still there), so that it finds every edit made before it.
    bool runAfterWait(std::function<void()> action);
    // A press through the accessibility bus can overtake keys typed in the
    // design view before it: the keys already on their way are let in first,
    // so that the press finds them in the page. False when this window was
    // closed meanwhile.
    bool letHeldKeysReachThePage();
    // The source changed while the design view shows (a script set it): the
    // design view shows the new text, with no edit of the old one pending.
    void showSourceChange();

    QString filename() const override;
    bool isUntitled() const override;
    QString sourceText() const override;
    void setSourceText(const QString &text) override;
    QString selectedText() const override;
    void setSelectedText(const QString &text) override;
    TextCodec::Encoding encoding() const override;
    bool changed() const override;
    void setChanged(bool changed) override;
    bool dChanged() const override;
    void setDChanged(bool changed) override;
    int viewMode() const override;
    void setViewMode(int mode) override;
    bool designInitialized() const override;
    void setDesignInitialized(bool initialized) override;
    void setCaptionMark(bool changed) override;
    DesignViewControl *designView() const override;
    void showViews(bool source, bool design) override;
    void focusSourceView() override;
    void focusDesignView() override;
    void selectViewTab(int tab) override;
    void lockWindowUpdate(bool locked) override;
    void updateViewModeMenus() override;
    void sourceChanged() override;
    void formResize() override;
    void formActivate() override;
    void enableAllHtmlButtons() override;
    QString execCommand(const QString &name) override;
    QString writeDesignCopy(const QByteArray &bytes) override;
    void showStatus(const QString &text) override;
    void dropAutosaveCopy() override;

private:
    bool makeSwitch();
    // The main window's handler of that name, told this window, when this
    // window is the active one (or always, for the load's end).
    void tellMainWindow(void (DocumentHost::*handler)(QObject *window), bool onlyWhenActive);

    frmDoc &m_window;
    std::unique_ptr<DesignViewSwitch> m_switch;
    QPointer<QWidget> m_lockedWindow;
    bool m_switchPending = false;  // a tab chosen during a wait of the design view
    bool m_takingHeldKeys = false; // keys held before a switch are reaching the page
};

// A new design view from the host's maker (DocumentServices), else, also
// with no host, the design view control.
QWidget *MakeDesignView(DocumentHost *host);

// Whether the design view of one of the table's documents waits for its page
// now: what would close its window (the end of the program) waits until that
// wait is over, which then goes on with the window gone.
bool AnyDesignViewWaits(const DocumentTable &table);

} // namespace Dalvex
