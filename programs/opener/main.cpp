#include "launcher/FailureBox.h"
#include "launcher/OpenerWindow.h"
#include "platform/CommandLine.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

int main(int argc, char **argv)
{
    // A write past the limit on file sizes fails (and is told) instead of
    // ending the program.
    FileSizeLimitSignal::keepRunningPastIt();
    // The launcher needs no window system: only its failure message does,
    // and that comes from a library loaded when the message is due.
    // Every argument is a file name: the toolkit, here and in the failure
    // message's library, gets the program's name alone.
    CommandLine::ToolkitArguments toolkit(argv);
    auto app = std::make_unique<QCoreApplication>(toolkit.argc(), toolkit.argv());
    QCoreApplication::setApplicationName(QStringLiteral("opener"));
    // Every argument is one file name, handed over exactly as given; a name
    // too long to hand over is told, and the others go.
    QStringList texts = CommandLine::fileNames(CommandLine::arguments(argc, argv));
    // A relative name from a current folder that cannot be known (it was
    // removed) is not handed over: the editor would look for it in a folder
    // of its own. It is told; the others go.
    QStringList unknownFolder;
    for (qsizetype i = texts.size() - 1; i >= 0; --i) {
        if (CommandLine::folderUnknown(texts.at(i)))
            unknownFolder.prepend(CommandLine::folderUnknownLine(texts.takeAt(i), CommandLine::currentFolderProblem()));
    }
    if (texts.isEmpty() && unknownFolder.isEmpty())
        texts << QString();
    const QStringList tooLong = Opener::frmMain::TakeTooLong(texts);
    const Opener::Settings settings = Opener::Settings::defaults();
    std::optional<std::pair<QString, QString>> failure;
    int exitCode = 0;
    const Opener::Attempt first = texts.isEmpty() ? Opener::Attempt{} : Opener::frmMain::HandOffOnce(texts, settings);
    if (first.delivered()) {
        if (tooLong.isEmpty() && unknownFolder.isEmpty())
            return 0;
        QStringList lines = unknownFolder;
        if (!tooLong.isEmpty())
            lines << Opener::frmMain::TooLongMessage(tooLong);
        failure.emplace(lines.join(QLatin1Char('\n')), settings.service);
        exitCode = 1;
    } else {
        Opener::frmMain opener(texts, settings);
        opener.setNotHandedOver(tooLong);
        QObject::connect(&opener, &Opener::frmMain::failureMessageDue,
                         [&](const QString &text, const QString &title) { failure.emplace(text, title); });
        QObject::connect(&opener, &Opener::frmMain::finished, app.get(), &QCoreApplication::exit, Qt::QueuedConnection);
        QTimer::singleShot(0, &opener, [&opener, &first] { opener.continueAfterFailedAttempt(first); });
        exitCode = app->exec();
        if (!unknownFolder.isEmpty()) {
            const QString lines = unknownFolder.join(QLatin1Char('\n'));
            if (failure)
                failure->first += QStringLiteral("\n\n") + lines;
            else
                failure.emplace(lines, settings.service);
            exitCode = 1;
        }
    }
    if (!failure)
        return exitCode;
    const QString programFolder = Paths::programDirectory();
    app.reset();
    CommandLine::ToolkitArguments boxToolkit(argv);
    return Opener::FailureBox::show(boxToolkit.argc(), boxToolkit.argv(), programFolder, failure->first,
                                    failure->second, exitCode);
}
