#include "launcher/FailureBox.h"
#include "launcher/OpenerWindow.h"
#include "platform/CommandLine.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

int main(int argc, char **argv)
{
    // The launcher needs no window system: only its failure message does,
    // and that comes from a library loaded when the message is due.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("opener"));
    // Every argument is one file name, handed over exactly as given.
    QStringList texts = CommandLine::fileNames(CommandLine::arguments(argc, argv));
    if (texts.isEmpty())
        texts << QString();
    const Opener::Settings settings = Opener::Settings::defaults();
    const Opener::Attempt first = Opener::frmMain::HandOffOnce(texts, settings);
    if (first.delivered())
        return 0;

    Opener::frmMain opener(texts, settings);
    std::optional<std::pair<QString, QString>> failure;
    QObject::connect(&opener, &Opener::frmMain::failureMessageDue,
                     [&](const QString &text, const QString &title) { failure.emplace(text, title); });
    QObject::connect(&opener, &Opener::frmMain::finished, app.get(), &QCoreApplication::exit, Qt::QueuedConnection);
    QTimer::singleShot(0, &opener, [&opener, &first] { opener.continueAfterFailedAttempt(first); });
    const int exitCode = app->exec();
    if (!failure)
        return exitCode;
    const QString programFolder = Paths::programDirectory();
    app.reset();
    return Opener::FailureBox::show(argc, argv, programFolder, failure->first, failure->second, exitCode);
}
