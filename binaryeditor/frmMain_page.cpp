// The main window's layout and page drawing.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/HexSettings.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/SharedOps.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace {

QChar localeGroupSeparator()
{
    const QString separator = QLocale::system().groupSeparator();
    return separator.size() == 1 ? separator.at(0) : QLatin1Char(',');
}

constexpr int kHeaderStripHeight = 23;

// Gives a heading the font at `points`, or smaller where its text would not
// show whole in its box (a narrow page in large type).
void fitHeading(QLabel &heading, QFont font, double points)
{
    font.setPointSizeF(points);
    const auto fits = [&heading](const QFont &candidate) {
        const QFontMetricsF metrics(candidate);
        return std::ceil(metrics.horizontalAdvance(heading.text())) <= heading.width()
               && std::ceil(metrics.height()) <= heading.height();
    };
    while (!fits(font) && font.pointSizeF() > 1)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() - 0.5));
    heading.setFont(font);
}

} // namespace

int frmMain::screenWidth() const
{
    if (m_screenWidthOverride > 0)
        return m_screenWidthOverride;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

void frmMain::SetWindowSize()
{
    BinaryEditorState &s = m_state;
    if (s.CharsInRow < 1 || s.CharsInCol < 1)
        return;
    QFont view = s.ViewFont;
    view.setUnderline(false);
    view.setStrikeOut(false);
    const QFontMetricsF viewMetrics(view);

    // The status bar's font: 9 points for a larger view font, capped at
    // 8.5 points once a file is open.
    QFont statusFont = statusBar()->font();
    const double viewSize = view.pointSizeF();
    if (s.OpenFilePath.isEmpty())
        statusFont.setPointSizeF(viewSize > 8.5 ? 9.0 : viewSize);
    else
        statusFont.setPointSizeF(std::min(viewSize, 8.5));
    const QFontMetricsF statusMetrics(statusFont);

    BinEditor::LayoutInput input;
    input.charsInRow = s.CharsInRow;
    input.charsInCol = s.CharsInCol;
    input.fileSize = s.FileSize;
    input.groupSeparator = localeGroupSeparator();
    input.viewTextWidth = [&viewMetrics](const QString &text) { return viewMetrics.horizontalAdvance(text); };
    // Rows are whole pixels high and take the whole line of the type, as
    // the page draws it: no row runs into the next or past the pane.
    input.viewTextHeight = std::max<double>(std::ceil(viewMetrics.height()), QFontMetrics(view).height());
    // Status texts get the frame of their panel on top of the text.
    input.statusTextWidth = [&statusMetrics](const QString &text) { return statusMetrics.horizontalAdvance(text) + 8; };
    input.headerStripHeight = kHeaderStripHeight;
    input.image1Width = 16;
    input.navFrameWidth = m_navFrame->width();
    input.statusBarHeight = statusBar()->sizeHint().height();
    m_layout = BinEditor::computeLayout(input);
    const BinEditor::LayoutResult &l = m_layout;

    s.CharW = l.CharW;
    s.CharH = l.CharH;
    s.HexCellW = l.HexCellW;
    s.HexRowH = l.HexRowH;
    s.ChrCellW = l.ChrCellW;
    s.ChrRowH = l.ChrRowH;
    s.strLineNumberFormat = l.strLineNumberFormat;

    m_painter.setFont(view);
    m_container->setGeometry(l.container);
    m_columnHeader->setPaneGeometry(l.columnHeader);
    m_offsetColumn->setPaneGeometry(l.offsetColumn);
    m_hexPane->setPaneGeometry(l.hexPane);
    m_chrPane->setPaneGeometry(l.chrPane);
    m_chrHeading->setGeometry(l.chrHeading);
    fitHeading(*m_chrHeading, m_chrHeading->font(), viewSize);
    m_sizeHeading->setGeometry(l.sizeHeading);
    QFont sizeFont = view;
    sizeFont.setBold(false);
    sizeFont.setItalic(false);
    fitHeading(*m_sizeHeading, sizeFont, viewSize);
    m_image1->setGeometry(l.image1);
    m_editCell->setFont(view);
    m_editCell->hide();
    m_editCell->clear();
    m_editCell->resize(l.editCell);
    placeEditCell(m_cellRow, m_cellColumn);

    // The toolbar strip's buttons always fit.
    const int clientWidth = std::max(l.navLeft + m_navFrame->width() + 6, m_headerStrip->minimumWidth());
    const int clientHeight = std::max(l.container.bottom() + 1 + 4, l.container.top() + m_navFrame->height() + 4);
    m_headerStrip->setGeometry(0, 0, clientWidth, kHeaderStripHeight);
    m_navFrame->move(l.navLeft, l.container.top());
    m_central->setFixedSize(clientWidth, clientHeight);
    statusBar()->setFont(statusFont);
    adjustSize();
    setFixedSize(sizeHint());

    applyStatusPanels(m_central->width());
    update();
}

QRect frmMain::screenArea() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool frmMain::fitsWidth() const
{
    // What the window manager's frame adds (known once the window is shown).
    const int frame = frameGeometry().width() - width();
    return width() + frame <= screenArea().width();
}

bool frmMain::fitsHeight() const
{
    const int frame = frameGeometry().height() - height();
    return height() + frame <= screenArea().height();
}

bool frmMain::fitToScreen()
{
    BinaryEditorState &s = m_state;
    if (screenArea().isEmpty() || s.CharsInRow < 1 || s.CharsInCol < 1)
        return false;
    // The next smaller count that the Preferences lists offer.
    auto smaller = [](std::int32_t count) {
        return std::max<std::int32_t>(HexSettings::kMinCells, (count - 1) / 4 * 4);
    };
    bool changed = false;
    while (!fitsWidth() && s.CharsInRow > HexSettings::kMinCells) {
        s.showPageShape(smaller(s.CharsInRow), s.CharsInCol);
        SetWindowSize();
        changed = true;
    }
    while (!fitsHeight() && s.CharsInCol > HexSettings::kMinCells) {
        s.showPageShape(s.CharsInRow, smaller(s.CharsInCol));
        SetWindowSize();
        changed = true;
    }
    if (changed)
        s.pageEnd = s.pageStart + s.mPageSize - 1;
    return changed;
}

void frmMain::keepOnScreen()
{
    const QRect area = screenArea();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    // Its right and bottom edges within the area, then its top left corner.
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        move(pos() + QPoint(left - frame.left(), top - frame.top()));
}

void frmMain::applyStatusPanels(int statusBarWidth)
{
    const BinEditor::LayoutResult &l = m_layout;
    for (int panel = 2; panel <= 6; ++panel)
        m_panels[panel]->setFixedWidth(l.panelWidths[panel]);
    m_panels[1]->setMinimumWidth(0);
    if (m_state.OpenFilePath.isEmpty())
        return;
    const int room = std::max(0, BinEditor::pathRoom(l, statusBarWidth));
    m_panels[2]->setText(BinEditor::formatGrouped(m_state.FileSize, localeGroupSeparator()) + QStringLiteral(" bytes"));
    if (!m_state.NoRecent) {
        // Measured in the window's own font, as the path is shown.
        // A name that is not UTF-8 shows each such byte as U+FFFD.
        m_panels[1]->setText(
            BinEditor::EllipsizePath(BinEditor::shownPath(m_state.OpenFilePath), room, QFontMetricsF(font())));
    }
}

void frmMain::ShowPage(bool hilit, qint64 inStart, qint64 inEnd, int inPaint1, int inPaint2)
{
    BinaryEditorState &s = m_state;
    for (int panel = 3; panel <= 5; ++panel)
        m_panels[panel]->clear();
    m_lastPage = BinEditor::buildPage(s, hilit, inStart, inEnd, localeGroupSeparator());
    BinEditor::PagePictures pictures;
    pictures.hex.swap(m_hexPane->picture());
    pictures.chr.swap(m_chrPane->picture());
    pictures.offsets.swap(m_offsetColumn->picture());
    pictures.columnHeader.swap(m_columnHeader->picture());
    m_painter.paint(m_lastPage, s, pictures, inPaint1, inPaint2);
    m_hexPane->picture().swap(pictures.hex);
    m_chrPane->picture().swap(pictures.chr);
    m_offsetColumn->picture().swap(pictures.offsets);
    m_columnHeader->picture().swap(pictures.columnHeader);

    if (s.EditMode && s.FileSize > 0) {
        // The edit cell stays on a byte of the page, and is filled from it
        // with its caret before the first digit.
        BinEditor::NavPosition at = navigationPosition();
        BinEditor::keepCellOnPage(at);
        placeEditCell(int(at.cellRow), int(at.cellColumn));
        m_editCell->setText(BinEditor::HexTextAt(s, m_cellColumn * s.HexCellW + 2, m_cellRow * s.HexRowH + 2));
        m_editCell->setCursorPosition(0);
        s.EditTextAtPlace = m_editCell->text();
        m_editCell->setFocus();
    }
    // What the panes show, for a screen reader.
    QString shown;
    if (s.FileLoaded && s.FileSize > 0) {
        const QChar group = localeGroupSeparator();
        shown = QStringLiteral("Bytes %1 to %2 of %3")
                    .arg(BinEditor::formatGrouped(s.pageStart, group),
                         BinEditor::formatGrouped(std::min<std::int64_t>(s.pageEnd, s.FileSize), group),
                         BinEditor::formatGrouped(s.FileSize, group));
    }
    m_hexPane->setAccessibleDescription(shown);
    m_chrPane->setAccessibleDescription(shown);
    m_hexPane->update();
    m_chrPane->update();
    m_offsetColumn->update();
    m_columnHeader->update();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editCell && editCellEvent(event))
        return true;
    if (event->type() == QEvent::KeyRelease) {
        previewKeyRelease(watched, event); // never consumes the key
    } else if (event->type() == QEvent::KeyPress) {
        m_keyInHand = nullptr; // a new key
        m_keyReceiver = nullptr;
    }
    // Only a release over the window's own background, not one that a pane
    // or label passed on to its parent.
    if (watched == m_central && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_central->childAt(mouse->position().toPoint())) {
            showBareWindowMessage();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::showBareWindowMessage()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();
    const QRect frame = frameGeometry();
    const QString text = QStringLiteral("Screen:")
                         + QString::number(Twips::fromPixels(screen->geometry().width(), dpiX)) + QStringLiteral(", ")
                         + QString::number(Twips::fromPixels(screen->geometry().height(), dpiY)) + QLatin1Char('\r')
                         + QStringLiteral("  Form:") + QString::number(Twips::fromPixels(frame.width(), dpiX))
                         + QLatin1Char(',') + QString::number(Twips::fromPixels(frame.height(), dpiY));
    Dialogs::MsgBox(text, vbOKOnly, BinEditor::kTitle);
}

} // namespace Tarvik
