/*
 * Builds the Lookup tool pane: a language combo, an auto toggle, a tab strip of lookup files and a
 * list of the chosen file's entries, loaded at once or on first need. Form_Load() fills the
 * languages and picks one. Choosing a language runs LoadTagFiles(), which reads each .luk header
 * in the lookup folder, makes a tab for each file offered to that language and feeds its HTML
 * blocks to the host's insert menu. Selecting a tab runs LoadTags() for that file's entries, and
 * clicking an entry inserts its text or runs it as a script through the host. The tab menu and the
 * insert menu are the host's indexed menus, which this pane clears and refills on each reload.
 */
#include "panes/frmLookup.h"

#include "panes/PaneClose.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Registry.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "languages/DefinitionLines.h"
#include "panes/IndexedMenuItem.h"
#include "panes/LookupList.h"
#include "panes/PaneHost.h"
#include "panes/TabStrip.h"
#include "platform/DeferredContents.h"
#include "platform/PictureLoader.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace Dalvex {

namespace {

const QString kSection = QStringLiteral("Lookup");
const QString kPaneKey = QStringLiteral("Pane");
// Data roles on column 0 hold the entry's text, the name of its image, and a mark for the
// placeholder row.
constexpr int kTextRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kPlaceholderRole = Qt::UserRole + 2;

struct BuiltInImage {
    const char *name;
    QStyle::StandardPixmap pixmap;
};
// These images stay at the front of m_imageOrder; LoadTags() drops every image after them.
const BuiltInImage kBuiltInImages[] = {
    {"def", QStyle::SP_FileIcon}, {"group", QStyle::SP_FileDialogDetailedView}, {"script", QStyle::SP_MediaPlay}};

// The lookup files of the folder: names ending in ".luk" in any letter case,
// hidden ones included, by name ignoring case (byte order breaks ties).
QStringList lookupFiles(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.endsWith(QLatin1String(".luk"), Qt::CaseInsensitive))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Names equal apart from case fall back to plain comparison, so "A.luk" and "a.luk" always
        // keep the same order.
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

} // namespace

const QString frmLookup::kNoEntries = QStringLiteral("  <no entries>");

frmLookup::frmLookup(PaneHost &host, QWidget *parent, LoadTime load) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(QStringLiteral("Lookup"));
    setWindowFlags(windowFlags() | Qt::Tool);
    buildControls();
    if (load == LoadNow) {
        Form_Load();
        return;
    }
    // Whoever loads the toolbox first (the language definitions' reload) does
    // it; else its first showing or code reaching into it.
    DeferredContents::defer(this, [this] {
        if (!m_loaded)
            Form_Load();
    });
}

frmLookup::~frmLookup() = default;

QSize frmLookup::sizeHint() const
{
    // 3600 by 7000 twips, turned into pixels at the pane's resolution.
    return {Twips::toPixels(3600, logicalDpiX()), Twips::toPixels(7000, logicalDpiY())};
}

void frmLookup::buildControls()
{
    m_picTag = new QWidget(this);
    m_picTag->setObjectName(QStringLiteral("picTag"));

    m_cmbTags = new QComboBox(m_picTag);
    m_cmbTags->setObjectName(QStringLiteral("cmbTags"));
    m_cmbTags->setEditable(false);
    // Any change of index, from the user or from code, reloads the tab files; Form_Load() blocks
    // signals while it fills the combo, so this runs once, on the final choice.
    connect(m_cmbTags, &QComboBox::currentIndexChanged, this, [this] { cmbTags_Click(); });

    m_tb = new QToolBar(m_picTag);
    m_tb->setObjectName(QStringLiteral("tb"));
    m_tb->setIconSize(QSize(16, 16));
    m_autoButton = m_tb->addAction(QApplication::style()->standardIcon(QStyle::SP_BrowserReload),
                                   QStringLiteral("Automatically Change Lookup Toolbox"));
    m_autoButton->setObjectName(QStringLiteral("auto"));
    m_autoButton->setToolTip(QStringLiteral("Automatically Change Lookup Toolbox"));
    m_autoButton->setCheckable(true);
    connect(m_autoButton, &QAction::triggered, this, [this] { tb_ButtonClick(); });
    m_tb->resize(m_tb->sizeHint());

    m_frMain = new QFrame(m_picTag);
    m_frMain->setObjectName(QStringLiteral("frMain"));
    m_frMain->setFrameShape(QFrame::HLine);
    m_frMain->setFrameShadow(QFrame::Sunken);
    m_frMain->resize(m_frMain->width(), Twips::toPixels(60, logicalDpiY()));

    m_tbFiles = new TabStrip(m_picTag);
    m_tbFiles->setObjectName(QStringLiteral("tbFiles"));
    m_tbFiles->setToolTip(QStringLiteral("Right Click For Toolbar List"));
    m_tbFiles->setFrameShape(QFrame::NoFrame);
    // The strip is given exactly its bar's height.
    m_tbFiles->resize(m_tbFiles->width(), m_tbFiles->bar()->sizeHint().height());
    connect(m_tbFiles, &TabStrip::clicked, this, [this] { tbFiles_Click(); });
    // A right click on the strip or its bar opens the host's tab menu at the screen position.
    connect(m_tbFiles, &TabStrip::rightClicked, this, [this](const QPoint &at) { m_host.popupLookupTabsMenu(at); });

    m_lstTags = new LookupList(m_picTag);
    m_lstTags->setObjectName(QStringLiteral("lstTags"));
    connect(m_lstTags, &LookupList::entryClicked, this, [this] { lstTags_Click(); });

    m_lblBack = new QLabel(QStringLiteral("<No Entries>"), m_picTag);
    m_lblBack->setObjectName(QStringLiteral("lblBack"));
    m_lblBack->setAlignment(Qt::AlignCenter);
    m_lblBack->setTextFormat(Qt::PlainText);

    for (const BuiltInImage &image : kBuiltInImages) {
        const QString name = QString::fromLatin1(image.name);
        // The order of names is kept beside the map, so images added later can be dropped from the
        // end.
        m_imageOrder << name;
        m_images.insert(name, QApplication::style()->standardIcon(image.pixmap));
    }
}

QStringList frmLookup::imageNames() const
{
    return m_imageOrder;
}

void frmLookup::Form_Load()
{
    // A load still waiting for the first showing is this one.
    m_loaded = true;
    DeferredContents::complete(this);
    {
        const QSignalBlocker quiet(m_cmbTags);
        m_cmbTags->clear();
        for (const QString &language : m_host.languageNames()) {
            if (!language.isEmpty() && language != QLatin1String("-"))
                m_cmbTags->addItem(language);
        }
        // Nothing is chosen until the selection below, so it loads the tabs.
        m_cmbTags->setCurrentIndex(-1);
    }
    // HTML, else the first language; the stored position wins when it names
    // an item. The files are read once, for the language chosen last.
    int chosen = -1;
    if (m_cmbTags->count() > 0) {
        chosen = 0;
        for (int index = 0; index < m_cmbTags->count(); ++index) {
            // The language is matched to "html" ignoring case.
            if (m_cmbTags->itemText(index).toLower() == QLatin1String("html")) {
                chosen = index;
                break;
            }
        }
    }
    const QString stored = GetInterfaceSetting(QString(), kSection, kPaneKey, QString::number(chosen)).toString();
    // The leading number of the stored text, rounded to the nearest whole number: "2.6" gives 3.
    // Without languages, chosen stays -1.
    const double position = std::nearbyint(LeadingNumber(stored));
    // A stored position outside the list is ignored, and the default choice stands.
    if (position >= 0 && position < m_cmbTags->count())
        chosen = int(position);
    // Because the index was set to -1 above, this always changes it and fires cmbTags_Click();
    // with no languages, LoadTagFiles() is called directly so the tabs and list are cleared.
    if (chosen >= 0)
        m_cmbTags->setCurrentIndex(chosen);
    else
        LoadTagFiles();
    m_autoButton->setChecked(m_host.autoLookupChecked());
    Form_Resize();
}

void frmLookup::cmbTags_Click()
{
    LoadTagFiles();
    // select() raises clicked(), which runs tbFiles_Click() and loads the first file's entries.
    if (m_tbFiles->count() > 0)
        m_tbFiles->select(1);
}

void frmLookup::tbFiles_Click()
{
    const int tab = m_tbFiles->selectedIndex();
    // Each tab's tag is its file's full path, set in LoadTagFiles().
    if (tab >= 1)
        LoadTags(m_tbFiles->tag(tab));
}

void frmLookup::tb_ButtonClick()
{
    m_host.autoLookupClicked();
}

void frmLookup::clearInsertMenu()
{
    IndexedMenuItem &items = m_host.insertMenuLookupItems();
    // From the last element down: each is then found at the menu's end.
    for (int index = m_lastInsertIndex; index >= 1; --index)
        items.unload(index);
    // Stops at the first index that has no element.
    for (int index = 1; QAction *left = items.element(index); ++index) {
        // An element another part added: removed, or at least hidden.
        if (!items.unload(index))
            left->setVisible(false);
    }
    m_lastInsertIndex = 0;
    // Element 0 is kept and reset to a hidden, empty, normal item so it can serve as the first
    // item next time.
    if (QAction *first = items.element(0)) {
        first->setVisible(false);
        first->setSeparator(false);
        first->setText(QString());
        first->setProperty("Tag", QString());
    }
}

void frmLookup::LoadTagFiles()
{
    clearInsertMenu();
    int lastIndex = 0;
    // Shown here; rebuildTabsMenu() hides it again when tabs are made.
    if (QAction *noTabs = m_host.lookupTabItems().element(0))
        noTabs->setVisible(true);
    {
        // Signals are blocked so that removing tabs does not load the entries of a tab on its way
        // out.
        const QSignalBlocker quiet(m_tbFiles);
        while (m_tbFiles->count() > 0)
            m_tbFiles->removeTab(m_tbFiles->count());
    }
    m_lstTags->clear();

    QList<TabStrip::Tab> tabs;
    const QString language = m_cmbTags->currentText();
    // Ends in "/" so that file names can be appended directly.
    const QString folder = QDir(m_host.appState().Folders.Lookup).absolutePath() + QLatin1Char('/');
    for (const QString &name : lookupFiles(folder)) {
        const QString path = folder + name;
        const std::optional<LookupFile::Header> header = LookupFile::ReadHeader(path);
        // A file whose header cannot be read gives neither a tab nor menu items.
        if (!header)
            continue;
        const LookupFile::LangMatch match = LookupFile::MatchLanguage(header->lang, language);
        // A file can feed the insert menu even when it is not offered as a tab.
        if (match.html)
            LoadToMenu(path, lastIndex);
        if (!match.offered)
            continue;
        const TabStrip::Tab tab{header->caption, header->desc, path};
        // High files go to the front; among several of them, the one read later comes first.
        if (header->high)
            tabs.prepend(tab);
        else
            tabs.append(tab);
    }
    // A tab bar lays all its tabs out again at each tab added: a few hundred
    // take a moment, thousands would hold the window for a minute.
    if (tabs.size() > kMaxTabs) {
        // The message is given only once for each pane, however often the language changes.
        if (!m_toldTabsCut) {
            m_toldTabsCut = true;
            const QString told = QStringLiteral(
                                     "The lookup folder offers %1 files for %2: the first %3 are shown as tabs.")
                                     .arg(tabs.size())
                                     .arg(language)
                                     .arg(kMaxTabs);
            // After the start, when the Output page is there to show it.
            QTimer::singleShot(0, this, [this, told] { m_host.putStatus(told, false, false); });
        }
        // Cut after the high files were moved to the front, so they are the ones kept.
        tabs.resize(kMaxTabs);
    }
    {
        // Blocked so that adding tabs selects and loads nothing; cmbTags_Click() selects tab 1
        // afterwards.
        const QSignalBlocker quiet(m_tbFiles);
        m_tbFiles->addTabs(tabs);
    }
    const bool any = !tabs.isEmpty();
    // With no tabs, the list and line are hidden and the "<No Entries>" label is shown in their
    // place.
    m_lstTags->setEnabled(any);
    m_lstTags->setVisible(any);
    m_frMain->setVisible(any);
    m_lblBack->setVisible(!any);

    // Recorded so that the next clearInsertMenu() knows how far to unload.
    m_lastInsertIndex = lastIndex;
    rebuildTabsMenu();
    QAction *last = m_host.insertMenuLookupItems().element(lastIndex);
    // A separator left as the menu's last item is hidden.
    if (last && last->text() == QLatin1String("-"))
        last->setVisible(false);
}

void frmLookup::rebuildTabsMenu()
{
    IndexedMenuItem &items = m_host.lookupTabItems();
    // Stops at the first index with no element, or at the first unload that fails.
    for (int index = 1; items.element(index); ++index) {
        if (!items.unload(index))
            break;
    }
    for (int tab = 1; tab <= m_tbFiles->count(); ++tab) {
        // Tab n becomes menu item n, and the leading "&" gives the caption's first letter as its
        // access key.
        QAction *item = items.load(tab, QStringLiteral("&") + m_tbFiles->caption(tab));
        if (!item)
            continue;
        item->setVisible(true);
        item->setEnabled(true);
    }
    if (QAction *noTabs = items.element(0))
        noTabs->setVisible(m_tbFiles->count() == 0);
}

void frmLookup::LoadToMenu(const QString &path, int &lastIndex)
{
    IndexedMenuItem &items = m_host.insertMenuLookupItems();
    const auto blocks = LookupFile::LoadToMenu(path);
    // For a file whose blocks cannot be read, element 0 is hidden, nothing is added and lastIndex
    // is unchanged.
    if (!blocks) {
        if (QAction *first = items.element(0))
            first->setVisible(false);
        return;
    }
    auto newItem = [&items](int index, const QString &caption) -> QAction * {
        // Index 0 is the permanent element and is reused, not loaded.
        if (index == 0) {
            QAction *first = items.element(0);
            if (first)
                first->setText(caption);
            return first;
        }
        return items.load(index, caption);
    };
    // After earlier items, the index steps past the last one: the first file puts its separator at
    // 0 and its n blocks at 1..n, and the next file starts its separator at n+1.
    if (lastIndex > 0)
        ++lastIndex;
    if (QAction *separator = newItem(lastIndex, QStringLiteral("-"))) {
        separator->setSeparator(true);
        separator->setVisible(true);
    }
    for (const LookupFile::Block &block : *blocks) {
        ++lastIndex;
        if (QAction *item = newItem(lastIndex, block.caption)) {
            // The block's text rides in the "Tag" property, which clearInsertMenu() resets on
            // element 0.
            item->setProperty("Tag", block.text);
            item->setVisible(true);
        }
    }
}

bool frmLookup::GetCommand(const QString &path, const QStringList &keys, QStringList &values)
{
    return LookupFile::GetCommand(path, keys, values);
}

LookupFile::Display frmLookup::startDisplay() const
{
    LookupFile::Display display;
    // The list starts from the combo's font, which the file's settings may then change.
    display.fontName = m_cmbTags->font().family();
    display.fontSize = m_cmbTags->font().pointSizeF();
    return display;
}

QString frmLookup::imageFor(const LookupFile::Entry &entry)
{
    // With no icon, the entry's default image name is used.
    if (entry.icon.isEmpty())
        return entry.defaultImage();
    // Pictures are keyed by the file name at the end of the path, so two paths ending in the same
    // name share the first one loaded.
    const QString name = GetPathTail(entry.icon, QStringLiteral("/"));
    if (!m_images.contains(name)) {
        const QImage picture = PictureLoader::load(entry.icon);
        // A picture that cannot be loaded falls back to the entry's default image.
        if (picture.isNull())
            return entry.defaultImage();
        m_images.insert(
            name, QIcon(QPixmap::fromImage(picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        m_imageOrder << name;
    }
    return name;
}

QTreeWidgetItem *frmLookup::itemFor(const LookupFile::Entry &entry, const QFont &boldFont)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, QStringLiteral("  ") + entry.caption);
    // Column 1 holds the kind marker, and lstTags_Click() reads "s" as a script.
    item->setText(1, entry.kindMarker());
    item->setData(0, kTextRole, entry.text);
    const QString image = imageFor(entry);
    item->setData(0, kImageRole, image);
    item->setIcon(0, m_images.value(image));
    if (entry.bold)
        item->setFont(0, boldFont);
    return item;
}

void frmLookup::LoadTags(const QString &path)
{
    m_lstTags->clear();
    const LookupFile::Display start = startDisplay();
    // Images loaded for the previous file are dropped, and the built-ins at the front stay.
    while (m_imageOrder.size() > int(std::size(kBuiltInImages)))
        m_images.remove(m_imageOrder.takeLast());

    const LookupFile::Tags tags = LookupFile::LoadTags(path, start,
                                                       QDir(m_host.appState().Folders.Lookup).absolutePath());
    const LookupFile::Display &display = tags.display;
    QFont font = m_cmbTags->font();
    font.setFamily(display.fontName);
    // The size changes only when the file gives a positive one; otherwise the combo's size stays.
    if (display.fontSize > 0)
        font.setPointSizeF(display.fontSize);
    font.setBold(display.bold);
    m_lstTags->setFont(font);
    const QImage picture = display.picture.isEmpty() ? QImage() : PictureLoader::load(display.picture);
    // With no colour given, the application's button colour is used as the background.
    m_lstTags->setBackground(display.color.value_or(QApplication::palette().color(QPalette::Button)), picture,
                             display.pictureAlign);
    if (!tags.read) {
        auto *item = new QTreeWidgetItem(m_lstTags);
        item->setText(0, kNoEntries);
        // The mark makes lstTags_Click() ignore this row.
        item->setData(0, kPlaceholderRole, true);
        return;
    }
    // Made apart and added at once: the list then lays itself out once.
    QFont boldFont = font;
    boldFont.setBold(true);
    QList<QTreeWidgetItem *> items;
    items.reserve(tags.entries.size());
    for (const LookupFile::Entry &entry : tags.entries)
        items << itemFor(entry, boldFont);
    m_lstTags->addTopLevelItems(items);
}

void frmLookup::lstTags_Click()
{
    QTreeWidgetItem *item = m_lstTags->currentItem();
    if (!item || item->data(0, kPlaceholderRole).toBool())
        return;
    // The script may refill the toolbox while it runs: the item goes with it.
    const QString text = item->data(0, kTextRole).toString();
    // The caption includes the two leading spaces that itemFor() adds.
    const QString caption = item->text(0);
    // Every kind but "s" inserts the entry's text at the host.
    if (item->text(1) != QLatin1String("s"))
        m_host.insertText(text);
    else
        m_host.runScript(caption, text);
}

void frmLookup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmLookup::closeEvent(QCloseEvent *event)
{
    // m_unloaded is passed to the shared close handling, with Form_Unload() as its unload step.
    PaneClose::handle(this, m_unloaded, event, [this] { Form_Unload(); });
}

void frmLookup::Form_Unload()
{
    m_unloaded = true;
    m_host.runCommand(QStringLiteral("lookup_toolbox"));
    // The position saved here is what Form_Load() reads back; -1, when no language is chosen, is
    // ignored there.
    SaveInterfaceSetting(QString(), kSection, kPaneKey, QString::number(m_cmbTags->currentIndex()));
}

} // namespace Dalvex
