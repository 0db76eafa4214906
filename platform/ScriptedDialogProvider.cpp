/*
 * Stands in for the program's dialogs with a queue of scripted answers instead of showing them.
 * Each dialog call builds a one-line description of what would be shown and takes the answer at
 * the head of the queue when it fits. It then turns that text into the dialog's result. Answers
 * come from expect or from a script read by loadScript and are used strictly in order. Every
 * description is kept in the log, and appended to the log file when one is set, either with its
 * answer or marked UNEXPECTED.
 */
#include "platform/ScriptedDialogProvider.h"

#include "platform/QtDialogProvider.h"

#include <QFile>
#include <QPrinter>

namespace {

// The answer that makes the text-returning dialogs report a cancel.
const QString kCancel = QStringLiteral("<cancel>");

// Escapes carriage returns and line feeds so a dialog's text stays on its one log line: "a", a
// line feed and "b" are logged as the four characters a\nb.
QString flat(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
}

// A number is taken as it is ("6" gives 6), else a button name in any case ("Yes" gives vbYes);
// anything else gives vbCancel.
int messageAnswer(const QString &answer)
{
    bool isNumber = false;
    const int number = answer.toInt(&isNumber);
    if (isNumber)
        return number;
    static const struct {
        const char *name;
        int code;
    } names[] = {
        {"ok", vbOK},         {"cancel", vbCancel}, {"abort", vbAbort}, {"retry", vbRetry},
        {"ignore", vbIgnore}, {"yes", vbYes},       {"no", vbNo},
    };
    for (const auto &entry : names) {
        if (answer.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return vbCancel;
}

} // namespace

void ScriptedDialogProvider::expect(const QString &kind, const QString &answer, const QString &fragment)
{
    // The kind is trimmed and lower-cased so it compares equal to the lower-case kinds the dialog
    // methods pass to take.
    m_answers.push_back({kind.trimmed().toLower(), answer, fragment});
}

bool ScriptedDialogProvider::loadScript(const QString &scriptText)
{
    bool ok = true;
    const QStringList lines = scriptText.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // A line reads kind | answer | fragment, and the fragment is everything after the second
        // separator rejoined, so it may itself hold " | ". For "msgbox | yes | Save changes?" the
        // kind is msgbox, the answer yes and the fragment "Save changes?".
        const QStringList parts = line.split(QStringLiteral(" | "));
        // A line without a separator makes the whole load report false, but the lines after it are
        // still read.
        if (parts.size() < 2) {
            ok = false;
            continue;
        }
        expect(parts.at(0), parts.at(1).trimmed(), parts.mid(2).join(QStringLiteral(" | ")).trimmed());
    }
    return ok;
}

void ScriptedDialogProvider::setLogFile(const QString &path)
{
    m_logFile = path;
}

void ScriptedDialogProvider::clear()
{
    m_answers.clear();
    m_log.clear();
}

void ScriptedDialogProvider::record(const QString &line)
{
    m_log << line;
    if (m_logFile.isEmpty())
        return;
    // The file is reopened and appended to for each line; when it cannot be opened the line is
    // kept only in memory.
    QFile file(m_logFile);
    if (file.open(QIODevice::Append | QIODevice::WriteOnly))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

std::optional<QString> ScriptedDialogProvider::take(const QString &kind, const QString &shownText,
                                                    const QString &logLine)
{
    // An answer fits only when it heads the queue, its kind matches and the text the dialog shows
    // contains its fragment; later answers are never searched.
    const bool fits = !m_answers.empty() && m_answers.front().kind == kind
                      && shownText.contains(m_answers.front().fragment);
    // A dialog that does not fit leaves the queue untouched, so the answer still waits for the
    // dialog it was meant for.
    if (!fits) {
        const QString line = QStringLiteral("UNEXPECTED ") + logLine;
        record(line);
        if (onUnexpected)
            onUnexpected(line);
        return std::nullopt;
    }
    const QString answer = m_answers.front().answer;
    m_answers.pop_front();
    record(logLine + QStringLiteral(" | answer=") + answer);
    return answer;
}

int ScriptedDialogProvider::messageBox(const Dialogs::MessageBoxRequest &request)
{
    const QString title = request.title.isEmpty() ? Dialogs::applicationTitle() : request.title;
    const QString line = QStringLiteral("msgbox | title=%1 | icon=%2 | buttons=%3 | text=%4")
                             .arg(title)
                             .arg(request.flags & kMessageBoxIconMask)
                             .arg(request.flags & kMessageBoxButtonsMask)
                             .arg(flat(request.text));
    const auto answer = take(QStringLiteral("msgbox"), request.text, line);
    // The answer Show puts up the real message box, so a script can leave one dialog to the
    // person.
    if (answer && answer->compare(QLatin1String("Show"), Qt::CaseInsensitive) == 0)
        return QtDialogProvider().messageBox(request);
    // No fitting answer counts as a cancel.
    return answer ? messageAnswer(*answer) : vbCancel;
}

std::optional<QString> ScriptedDialogProvider::inputBox(const Dialogs::InputBoxRequest &request)
{
    const QString title = request.title.isEmpty() ? Dialogs::applicationTitle() : request.title;
    const QString line = QStringLiteral("input | title=%1 | prompt=%2 | default=%3")
                             .arg(title, flat(request.prompt), flat(request.defaultText));
    const auto answer = take(QStringLiteral("input"), request.prompt, line);
    if (!answer || *answer == kCancel)
        return std::nullopt;
    return answer;
}

std::optional<QStringList> ScriptedDialogProvider::openFile(const Dialogs::FileDialogRequest &request)
{
    const QString line = QStringLiteral("open | title=%1 | filter=%2 | dir=%3")
                             .arg(request.title, request.filter, request.initialDir);
    const auto answer = take(QStringLiteral("open"), request.title, line);
    if (!answer || *answer == kCancel)
        return std::nullopt;
    // Several files are separated by semicolons, with empty entries dropped: "a.txt;;b.txt" gives
    // two files.
    return answer->split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

std::optional<QString> ScriptedDialogProvider::saveFile(const Dialogs::FileDialogRequest &request)
{
    const QString line = QStringLiteral("save | title=%1 | filter=%2 | dir=%3 | file=%4")
                             .arg(request.title, request.filter, request.initialDir, request.fileName);
    const auto answer = take(QStringLiteral("save"), request.title, line);
    if (!answer || *answer == kCancel)
        return std::nullopt;
    return answer;
}

std::optional<QString> ScriptedDialogProvider::chooseFolder(const QString &title, const QString &initialDir)
{
    const QString line = QStringLiteral("folder | title=%1 | dir=%2").arg(title, initialDir);
    const auto answer = take(QStringLiteral("folder"), title, line);
    if (!answer || *answer == kCancel)
        return std::nullopt;
    return answer;
}

std::optional<int> ScriptedDialogProvider::chooseColor(Dialogs::ColorRequest &request)
{
    const QString line = QStringLiteral("color | initial=%1").arg(request.initialColor);
    const auto answer = take(QStringLiteral("color"), QString(), line);
    bool isNumber = false;
    // Any answer that is not a whole number, the cancel marker included, reports that no colour
    // was chosen.
    const int color = answer ? answer->toInt(&isNumber) : 0;
    if (!isNumber)
        return std::nullopt;
    return color;
}

std::optional<Dialogs::FontChoice> ScriptedDialogProvider::chooseFont(const Dialogs::FontChoice &initial,
                                                                      const QString &title)
{
    const QString line = QStringLiteral("font | title=%1 | initial=%2,%3%4%5")
                             .arg(title, initial.name)
                             .arg(initial.size)
                             .arg(initial.bold ? QStringLiteral(",bold") : QString(),
                                  initial.italic ? QStringLiteral(",italic") : QString());
    const auto answer = take(QStringLiteral("font"), title, line);
    if (!answer || *answer == kCancel)
        return std::nullopt;
    // The answer reads name,size,flags: "Arial,12,bold,italic" gives Arial at 12 points, bold and
    // italic. Without a comma the size is 10, and unknown flags are ignored.
    const QStringList parts = answer->split(QLatin1Char(','));
    Dialogs::FontChoice choice;
    choice.name = parts.value(0).trimmed();
    choice.size = parts.value(1, QStringLiteral("10")).trimmed().toDouble();
    for (const QString &part : parts.mid(2)) {
        const QString flag = part.trimmed().toLower();
        choice.bold = choice.bold || flag == QLatin1String("bold");
        choice.italic = choice.italic || flag == QLatin1String("italic");
        choice.underline = choice.underline || flag == QLatin1String("underline");
        choice.strikeout = choice.strikeout || flag == QLatin1String("strikeout");
    }
    return choice;
}

bool ScriptedDialogProvider::print(QPrinter &printer, const QString &title, bool)
{
    const QString line = QStringLiteral("print | title=%1").arg(title);
    const auto answer = take(QStringLiteral("print"), title, line);
    if (!answer)
        return false;
    // "pdf <file>": the dialog's print to a PDF file was chosen.
    const QString toFile = QStringLiteral("pdf ");
    // The prefix is compared in any case, and what follows its space becomes the output file name.
    if (answer->startsWith(toFile, Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer->mid(toFile.size()));
        return true;
    }
    // Any other answer prints only when it is ok; everything else returns false.
    return answer->compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

void ScriptedDialogProvider::showForm(const Dialogs::FormRequest &request)
{
    // A form with no form answer at the head is shown for real when m_showUnscriptedForms is set,
    // without taking an answer or logging UNEXPECTED.
    const bool scripted = !m_answers.empty() && m_answers.front().kind == QLatin1String("form");
    if (!scripted && m_showUnscriptedForms) {
        record(QStringLiteral("form | caption=%1 | shown").arg(request.caption));
        if (request.showModal)
            request.showModal();
        return;
    }
    const QString line = QStringLiteral("form | caption=%1").arg(request.caption);
    const auto answer = take(QStringLiteral("form"), request.caption, line);
    if (answer && answer->compare(QLatin1String("Show"), Qt::CaseInsensitive) == 0) {
        if (request.showModal)
            request.showModal();
        return;
    }
    // Any other outcome hands the answer text to the form, or Cancel when the queue did not fit.
    if (request.answer)
        request.answer(answer.value_or(QStringLiteral("Cancel")));
}
