// The stress test: a timing aid for the document table that scripts call by
// name on the main window.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "core/ClockText.h"
#include "documents/DocumentOpen.h"
#include "languages/DefinitionLines.h"
#include "platform/DialogSeam.h"

#include <QTime>

namespace Dalvex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString now()
{
    return LongTimeText(QTime::currentTime());
}

// The lines of one timed stage: the count as typed, and when it started and finished.
QString stageText(const QString &what, const QString &count, const QString &started, const QString &finished)
{
    return what + count + kCrLf + QStringLiteral("Started =") + started + kCrLf + QStringLiteral("Finished=") + finished
           + kCrLf + kCrLf;
}

} // namespace

QVariant frmMain::StressTest()
{
    const QString count = Dialogs::InputBox(QStringLiteral("Windows to open"), AppTitle, QString()).value_or(QString());
    const double windows = LeadingNumber(count);
    if (windows == 0)
        return QVariant();

    const QString openStarted = now();
    // A count with a fraction still steps by one up to count - 1.
    for (double k = 0; k <= windows - 1; k += 1)
        CreateNewDocument(QStringLiteral("Txt"), QString());
    const QString opened = stageText(QStringLiteral("Windows opened ="), count, openStarted, now())
                           + QStringLiteral("Now going to close all windows..") + kCrLf + kCrLf;
    Dialogs::MsgBox(opened, vbOKOnly, AppTitle);

    const QString closeStarted = now();
    // When the user kept the windows, there is no closing to report.
    if (!Close_All_Windows().toBool())
        return QVariant();
    const QString closed = stageText(QStringLiteral("Windows closed ="), count, closeStarted, now())
                           + QStringLiteral(" Done..") + kCrLf;
    Dialogs::MsgBox(opened + closed, vbOKOnly, AppTitle);
    return QVariant();
}

} // namespace Dalvex
