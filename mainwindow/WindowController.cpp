// The Window menu's arrangements, the window tabs, the bars of the View
// menu and files dropped on the main window.
#include "mainwindow/WindowController.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "core/WindowSettingsTarget.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/MdiArrangement.h"
#include "mainwindow/ShutdownOrder.h"
#include "webdesign/frmBrowser.h"
#include "webdesign/frmPic.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>

#include <memory>

namespace Dalvex {

WindowController::WindowController(MainWindowParts &window, QObject *parent) : QObject(parent), m_window(window) {}

void WindowController::registerCommands(CommandRegistry &commands)
{
    using E = CommandErrors;
    // Pointers to the registered toggle commands are kept so the toggles can flip their own menu
    // actions; registerCommands must run before either toggle.
    m_statusBarCommand = &commands.add({"status_bar", E::Reported}, this, &WindowController::toggleStatusBar);
    m_windowTabsCommand = &commands.add({"window_tabs", E::Reported}, this, &WindowController::toggleWindowTabs);
    commands.add({"tile_horrizontal", E::Reported}, this, &WindowController::tileHorizontally);
    commands.add({"tile_vertical", E::Reported}, this, &WindowController::tileVertically);
    commands.add({"arrange_icons", E::Reported}, this, &WindowController::arrangeIcons);
    commands.add({"casade", E::Reported}, this, &WindowController::cascade);
    commands.add({"close_all_windows"}, this, &WindowController::closeAllWindows);
}

void WindowController::tileHorizontally()
{
    MdiArrangement::tileHorizontally(*m_window.documentArea());
}

void WindowController::tileVertically()
{
    MdiArrangement::tileVertically(*m_window.documentArea());
}

void WindowController::arrangeIcons()
{
    MdiArrangement::arrangeIcons(*m_window.documentArea());
}

// Maximized children are restored to normal size first so that cascading lays out every child
// instead of leaving one covering the area.
void WindowController::cascade()
{
    QMdiArea *area = m_window.documentArea();
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (window->isMaximized())
            window->showNormal();
    }
    area->cascadeSubWindows();
}

bool WindowController::closeAllWindows()
{
    // A cancel in the save prompt closes nothing and returns false.
    if (frmAskSave::AskSave(m_window.documentWindowHost()) == frmAskSave::kCancel)
        return false;
    DocumentTable &documents = m_window.documentTable();
    // ClosingAll is true only while the document windows are being unloaded and is reset before
    // the browser and picture windows close.
    documents.ClosingAll = true;
    for (QWidget *window : Forms::loaded()) {
        if (!IsDocumentWindow(window))
            continue;
        // The user has already answered the save prompt, so each document's Changed property is
        // cleared before it is unloaded.
        window->setProperty("Changed", false);
        Forms::unload(window);
    }
    documents.ClosingAll = false;
    Forms::unload(FirstLoaded<frmBrowser>());
    Forms::unload(FirstLoaded<frmPic>());
    return true;
}

QString WindowController::toggleStatusBar()
{
    QAction *item = m_statusBarCommand->action();
    item->setChecked(!item->isChecked());
    // The layout is recomputed after the status bar's visibility changes.
    m_window.frame().statusBar()->setVisible(item->isChecked());
    m_window.relayout();
    return QString();
}

QString WindowController::toggleWindowTabs()
{
    QAction *item = m_windowTabsCommand->action();
    item->setChecked(!item->isChecked());
    // A checked item gives the file tab strip a height of 400; an unchecked item gives 0.
    m_window.viewSettingsTarget().setFileTabStripHeight(item->isChecked() ? 400 : 0);
    return QString();
}

void WindowController::selectWindowTab(int index)
{
    QTabBar *tabs = m_window.fileTabStrip();
    if (index < 0 || index >= tabs->count())
        return;
    // Setting the current index to itself changes nothing, so a repeat selection runs the click
    // handler directly.
    if (index == tabs->currentIndex())
        windowTabClicked();
    else
        tabs->setCurrentIndex(index);
}

void WindowController::windowTabClicked()
{
    QTabBar *tabs = m_window.fileTabStrip();
    // The strip that holds the tabs goes once the last tab went.
    if (tabs->count() == 0)
        tabs->parentWidget()->hide();
    // SkipTabClick swallows exactly one click and is reset by it.
    if (m_window.documentTable().SkipTabClick) {
        m_window.documentTable().SkipTabClick = false;
        return;
    }
    const int current = tabs->currentIndex();
    if (current < 0)
        return;
    QMdiArea *area = m_window.documentArea();
    const QString key = tabs->tabData(current).toString();
    if (key == QLatin1String("Browser")) {
        if (frmBrowser *browser = frmBrowser::existing()) {
            browser->showMaximized();
            area->setActiveSubWindow(browser);
        }
        return;
    }
    bool isNumber = false;
    // For example, a key whose text after its first three characters is " 12" gives slot 12; text
    // that is not a number gives slot 0.
    int slot = key.mid(3).trimmed().toInt(&isNumber);
    if (!isNumber)
        slot = 0;
    int &windowFlag = m_window.windowFlag();
    // A non-zero windowFlag swallows this click and resets the flag to 0.
    if (windowFlag) {
        windowFlag = 0;
        return;
    }
    // Only slots 0 to 100 index DocumentWindows, and an empty slot is ignored.
    if (slot < 0 || slot > 100)
        return;
    frmDoc *document = m_window.documentTable().DocumentWindows[slot];
    if (!document)
        return;
    area->setActiveSubWindow(document);
    document->focusView();
}

QString WindowController::FileIconKey(const QString &filename)
{
    // The extension is upper-cased before the lookup. For example, "page.Html" gives "HTM", an
    // empty extension gives "DOC" and any unknown extension gives "text".
    const QString extension = GetPathTail(filename, QStringLiteral(".")).toUpper();
    using namespace Qt::StringLiterals;
    static const QHash<QString, QString> keys = {
        {u"HTM"_s, u"HTM"_s},   {u"HTML"_s, u"HTM"_s},  {u"ASP"_s, u"ASP"_s},    {u"JSP"_s, u"ASP"_s},
        {u"JS"_s, u"ASP"_s},    {u"ASA"_s, u"text"_s},  {u"TXT"_s, u"text"_s},   {u"XML"_s, u"xml"_s},
        {u"SQL"_s, u"sql"_s},   {u"C"_s, u"c/c++"_s},   {u"CPP"_s, u"c/c++"_s},  {u"H"_s, u"c/c++"_s},
        {u"JAVA"_s, u"java"_s}, {u"ICO"_s, u"Image"_s}, {u"CUR"_s, u"Image"_s},  {u"TGA"_s, u"Image"_s},
        {u"PNG"_s, u"Image"_s}, {u"GIF"_s, u"Image"_s}, {u"JPEG"_s, u"Image"_s}, {u"JPG"_s, u"Image"_s},
        {u"BMP"_s, u"Image"_s}, {u""_s, u"DOC"_s},
    };
    return keys.value(extension, QStringLiteral("text"));
}

bool WindowController::acceptsDrop(const QMimeData *data)
{
    // A drop is accepted only if it has URLs and every one of them is a local file; a single
    // remote URL rejects the whole drop.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return false;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return false;
    }
    return true;
}

void WindowController::dropFiles(const QMimeData *data)
{
    if (!acceptsDrop(data))
        return;
    QWidget &frame = m_window.frame();
    const QList<QUrl> urls = data->urls();
    // What cannot be opened is told once, after the drop.
    OpenBatch notOpened;
    for (const QUrl &url : urls) {
        QString name = url.toLocalFile();
        {
            // The frame is disabled while each file opens. The unique_ptr's deleter enables it
            // again when the block ends, even if the open leaves early.
            frame.setEnabled(false);
            // Enabled again whatever the open did.
            const std::unique_ptr<QWidget, void (*)(QWidget *)> enableAgain(
                &frame, [](QWidget *window) { window->setEnabled(true); });
            OpenDocumentFile(m_window.documentWindowHost(), name);
        }
        // A disabled frame activates no window: the opened one comes forward now.
        if (frmDoc *document = FindOpenDocument(name)) {
            m_window.documentArea()->setActiveSubWindow(document);
            document->focusView();
        }
    }
}

} // namespace Dalvex
