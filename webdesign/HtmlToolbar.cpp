/*
 * Builds the HTML toolbar and sends its clicks to the active document. buildToolbar makes a
 * parentless toolbar with the style, font and size boxes and one action per kButtons row, named by
 * its key so button() can find it. tbMain_ButtonClick turns a key into a design command through
 * HtmlCommandTables in the design view, or has wrapSourceSelection rewrite the selected text for
 * view mode 0. Colour keys first ask GetColor.
 */
#include "webdesign/HtmlToolbar.h"

#include "documents/DesignDocument.h"
#include "documents/ViewMode.h"
#include "platform/DialogSeam.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/designview/PageFontFamily.h"
#include "webdesign/HtmlCommandTables.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolBar>

namespace Dalvex {

namespace {

// Holds the key (also the action's object name and what wrapSourceSelection matches), the tooltip,
// whether the action is checkable, and whether a separator comes first.
struct ButtonInfo {
    const char *key;
    const char *tooltip;
    bool toggle;
    bool separatorBefore;
};

// Left to right, as the toolbar shows them.
const ButtonInfo kButtons[] = {
    {"Bold", "Make Bold", true, true},
    {"Italic", "Make Italic", true, false},
    {"Underline", "Make Underline", true, false},
    {"Left", "Align To Left", true, true},
    {"Center", "Align To Center", true, false},
    {"Right", "Align To Right", true, false},
    {"Color", "Set Color", false, true},
    {"BgColor", "Set Background Color", false, false},
    {"Numbered", "Make Numbered", true, true},
    {"Bulleted", "Make Bulleted", true, false},
    {"Outdent", "Outdent", false, false},
    {"Indent", "Indent", false, false},
};

const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// True when every character is a space. An empty text counts as blank, but one with a tab or line
// break does not.
bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

HtmlToolbar::HtmlToolbar(ActiveDesignDocument &documents, QObject *parent) : QObject(parent), m_documents(documents)
{
    buildToolbar();
}

HtmlToolbar::~HtmlToolbar()
{
    // The QPointer reads null if the toolbar was deleted elsewhere. A toolbar that a window took
    // as its child is left to that parent.
    if (m_tbMain && !m_tbMain->parent())
        delete m_tbMain;
}

void HtmlToolbar::buildToolbar()
{
    m_tbMain = new QToolBar(QStringLiteral("HTML Toolbar"));
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    // The three boxes sit in one widget, which is added to the toolbar as a single item and owns
    // them.
    auto *boxes = new QWidget(m_tbMain);
    auto *layout = new QHBoxLayout(boxes);
    layout->setContentsMargins(0, 0, 0, 0);
    m_cmbStyle = new QComboBox(boxes);
    m_cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    m_cmbStyle->setMinimumWidth(100);
    m_fontCombo = new QComboBox(boxes);
    m_fontCombo->setObjectName(QStringLiteral("FontCombo"));
    m_fontCombo->setEditable(true);
    m_fontCombo->setInsertPolicy(QComboBox::NoInsert);
    m_fontCombo->setMinimumWidth(120);
    m_fontSizeCombo = new QComboBox(boxes);
    m_fontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    m_fontSizeCombo->setEditable(true);
    m_fontSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(m_cmbStyle);
    layout->addWidget(m_fontCombo);
    layout->addWidget(m_fontSizeCombo);
    m_tbMain->addWidget(boxes);
    for (const ButtonInfo &info : kButtons) {
        if (info.separatorBefore)
            m_tbMain->addSeparator();
        QAction *action = m_tbMain->addAction(QString::fromLatin1(info.key));
        action->setObjectName(QString::fromLatin1(info.key));
        action->setToolTip(QString::fromLatin1(info.tooltip));
        action->setCheckable(info.toggle);
        const QString key = QString::fromLatin1(info.key);
        // Each lambda holds its own copy of the key, so all the actions share one handler.
        connect(action, &QAction::triggered, this, [this, key] { tbMain_ButtonClick(key); });
    }
    m_tbMain->addSeparator();
}

QAction *HtmlToolbar::button(const QString &key) const
{
    // Searches every action, including separators and the box widget, and returns null when none
    // has this name.
    for (QAction *action : m_tbMain->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

void HtmlToolbar::Inithtml(const QStringList &formatCaptions)
{
    FillFontCombo();
    m_fontCombo->setCurrentIndex(0);
    m_fontSizeCombo->clear();
    for (int size = 1; size <= 7; ++size)
        m_fontSizeCombo->addItem(QString::number(size));
    m_fontSizeCombo->setCurrentIndex(0);
    // Disabling comes after filling, so the font and size boxes end with empty edit text and every
    // box and button starts switched off.
    DisableToolbar();
    m_cmbStyle->clear();
    for (const QString &caption : formatCaptions)
        m_cmbStyle->addItem(QString(caption).remove(QLatin1Char('&')));
}

void HtmlToolbar::FillFontCombo()
{
    m_fontCombo->clear();
    // Family names as the page takes them: the desktop's foundry marks
    // ("C059 [urw]") name no font a page can use.
    const QStringList families = PageFontFamily::installed();
    m_fontCombo->addItems(families);
    m_fontNames = families;
}

void HtmlToolbar::DisableToolbar()
{
    m_cmbStyle->setEnabled(false);
    m_fontCombo->setEditText(QString());
    m_fontCombo->setEnabled(false);
    m_fontSizeCombo->setEditText(QString());
    m_fontSizeCombo->setEnabled(false);
    for (const ButtonInfo &info : kButtons)
        button(QString::fromLatin1(info.key))->setEnabled(false);
    // The switched-off band shows at once. Only the band is painted: running
    // the whole event queue here would repaint every window and let clicks
    // and timers run in the middle of whatever called this.
    if (m_tbMain && m_tbMain->isVisible())
        m_tbMain->repaint();
}

void HtmlToolbar::EnableAllHtmlButtons()
{
    for (const ButtonInfo &info : kButtons) {
        QAction *action = button(QString::fromLatin1(info.key));
        action->setEnabled(true);
        // Every button comes back enabled and unchecked.
        action->setChecked(false);
    }
}

// Returns -1 with no dialog when defColor is empty or not a number, and the position arguments are
// unused. Otherwise the dialog starts at that colour and returns its choice, or -1 when it gives
// none.
int HtmlToolbar::GetColor(const QVariant &defColor, int, int)
{
    bool isNumber = false;
    const int start = defColor.toInt(&isNumber);
    if (!defColor.isValid() || !isNumber)
        return -1;
    Dialogs::ColorRequest request;
    request.initialColor = start;
    const std::optional<int> chosen = Dialogs::provider().chooseColor(request);
    return chosen ? *chosen : -1;
}

QString HtmlToolbar::ColorToHtml(int colour)
{
    // Keeps the low 24 bits as six upper-case hex digits, then swaps the outer pairs. Example:
    // 0x0000FF gives "0000FF" and so "#FF0000"; -1 gives "#FFFFFF".
    const QString hex = QStringLiteral("%1").arg(uint(colour) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    // hex holds blue, green, red; the page wants red, green, blue
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

void HtmlToolbar::tbMain_ButtonClick(const QString &key)
{
    DesignDocument *doc = m_documents.activeDesignDocument();
    const int view = doc ? doc->viewMode() : -1;
    if (view == ViewModeDesign) {
        DesignViewControl *design = doc->designView();
        if (!design)
            return;
        // 0 means the key has no command, and such a click does nothing in the design view.
        const int command = HtmlCommandTables::commandForButton(key);
        if (key == QLatin1String("Color") || key == QLatin1String("BgColor")) {
            QVariant current;
            // Both colour keys start the dialog at the current foreground colour, and a cancelled
            // dialog changes nothing.
            design->ExecCommand(DesignCmd::GetForeColor, DesignCmd::DoDefault, current);
            const int chosen = GetColor(current);
            if (chosen == -1)
                return;
            design->ExecCommand(command, DesignCmd::PromptUser, chosen);
        } else if (command != 0) {
            design->ExecCommand(command, DesignCmd::DontPromptUser);
        }
        return;
    }
    if (view == 0)
        wrapSourceSelection(*doc, key);
}

// Tag keys write open + selection + close, and Outdent strips blockquote tags. A key with no match
// leaves the text alone, yet the button is still unchecked and the document marked changed. Only a
// cancelled colour dialog returns without marking.
void HtmlToolbar::wrapSourceSelection(DesignDocument &doc, const QString &key)
{
    const QString selected = doc.selectedText();
    QString open;
    QString close;
    if (key == QLatin1String("Color") || key == QLatin1String("BgColor")) {
        const int chosen = GetColor(0);
        if (chosen == -1)
            return;
        const QString attribute = key == QLatin1String("Color") ? QStringLiteral("color=") : QStringLiteral("bgcolor=");
        const QString html = quoted(ColorToHtml(chosen));
        // A blank selection, or one holding markup, gets just the attribute in front, as
        // color="#FF0000". Plain text is wrapped, so "abc" becomes <font
        // color="#FF0000">abc</font>.
        if (isBlank(selected) || selected.contains(QLatin1Char('<'))) {
            open = attribute + html;
        } else {
            open = QStringLiteral("<font ") + attribute + html + QLatin1Char('>');
            close = QStringLiteral("</font>");
        }
    } else if (key == QLatin1String("Bold")) {
        open = QStringLiteral("<b>");
        close = QStringLiteral("</b>");
    } else if (key == QLatin1String("Italic")) {
        open = QStringLiteral("<i>");
        close = QStringLiteral("</i>");
    } else if (key == QLatin1String("Underline")) {
        open = QStringLiteral("<u>");
        close = QStringLiteral("</u>");
    } else if (key == QLatin1String("Numbered")) {
        open = QStringLiteral("<ol><li>") + kCrLf;
        close = kCrLf + QStringLiteral("</li></ol>");
    } else if (key == QLatin1String("Bulleted")) {
        open = QStringLiteral("<ul>") + kCrLf + QStringLiteral("<li>");
        close = QStringLiteral("</li>") + kCrLf + QStringLiteral("</ul>");
    } else if (key == QLatin1String("Indent")) {
        open = QStringLiteral("<blockquote>") + kCrLf + QStringLiteral("<p>");
        close = QStringLiteral("</p>") + kCrLf + QStringLiteral("</blockquote>");
    } else if (key == QLatin1String("Left") || key == QLatin1String("Center") || key == QLatin1String("Right")) {
        // Center, for example, writes <p align="center">.
        open = QStringLiteral("<p align=") + quoted(key.toLower()) + QLatin1Char('>');
        close = QStringLiteral("</p>");
    }

    if (key == QLatin1String("Outdent")) {
        // Takes two writes: opening tags are removed from the text taken first, and closing tags
        // from the selection as read back from the document.
        doc.setSelectedText(QString(selected).remove(QStringLiteral("<blockquote>")));
        doc.setSelectedText(doc.selectedText().remove(QStringLiteral("</blockquote>")));
    } else if (!open.isEmpty()) {
        doc.setSelectedText(open + selected + close);
    }
    // A checkable action checks itself when triggered, so after each source-view click it is reset
    // to unchecked.
    if (QAction *clicked = button(key))
        clicked->setChecked(false);
    doc.setDChanged(true);
    doc.setCaptionMark(true);
}

} // namespace Dalvex
