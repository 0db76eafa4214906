// The main window's page print.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/PagePrint.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/SharedOps.h"
#include "platform/DialogSeam.h"

#include <QPrinter>
#include <QScreen>

namespace Tarvik {

QImage frmMain::composedPage() const
{
    auto pane = [](const PaneWidget *widget) {
        const int b = widget->border();
        // The inner size, from the picture's top-left corner.
        return BinEditor::PanePicture{&widget->picture(), QRect(widget->pos(), widget->size() - QSize(2 * b, 2 * b))};
    };
    return BinEditor::composePage(m_container->size(), m_container->palette().color(QPalette::Window),
                                  {pane(m_offsetColumn), pane(m_columnHeader), pane(m_hexPane), pane(m_chrPane)});
}

void frmMain::cmdPrintPage_Click()
{
    if (!m_state.FileLoaded)
        return;
    // The page printed holds the value typed into the cell.
    storeTypedValue();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrintRange(QPrinter::AllPages);
    if (!Dialogs::provider().print(printer, QStringLiteral("Print"), false))
        return; // cancelled: nothing printed, nothing said
    const QScreen *screen = this->screen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96;
    if (!BinEditor::printPage(printer, composedPage(), BinEditor::shownPath(m_state.OpenFilePath), dpiX, dpiY)) {
        BinEditor::ErrMsgProc(QStringLiteral("cmdPrintPage_Click"), 482, QStringLiteral("Printer error"));
        return;
    }
    m_hexPane->setFocus();
}

} // namespace Tarvik
