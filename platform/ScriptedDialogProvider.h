#pragma once

#include "platform/DialogSeam.h"

#include <deque>
#include <functional>

// A dialog provider that answers every box from a script and logs what was
// shown. Used by the tests and, through DALVEX_DIALOG_SCRIPT, by scripted runs
// of the real programs.
//
// Script lines, consumed in order, one per box:  kind | answer | fragment
//   kind      msgbox, input, open, save, folder, color, font, print, form
//   answer    msgbox: a number or OK, Cancel, Abort, Retry, Ignore, Yes, No,
//             or Show (the box shown for real, for a test that acts from outside);
//             input, open, save, folder: the text ("<cancel>" cancels; open
//             takes several files separated by ";");
//             color: a number; font: "name,size[,bold][,italic]";
//             print: OK, Cancel, or "pdf <file>" (printing to that PDF file);
//             form (the program's own modal window): Cancel, OK, or OK and the
//             name of the pane to accept, as "OK New File"; Show shows the
//             window for real (for a test that acts on it from outside)
//   fragment  optional; the box's text (prompt, title) must contain it
// Empty lines and lines starting with "#" are ignored.
class ScriptedDialogProvider : public Dialogs::Provider
{
public:
    struct Answer {
        QString kind;
        QString answer;
        QString fragment;
    };

    void expect(const QString &kind, const QString &answer, const QString &fragment = QString());
    // False when a line cannot be understood.
    bool loadScript(const QString &scriptText);

    void setLogFile(const QString &path);
    const QStringList &log() const { return m_log; }
    int pendingCount() const { return int(m_answers.size()); }
    const std::deque<Answer> &pending() const { return m_answers; }
    void clear();

    // Forms the script does not answer next are shown for real (for tests
    // that act on the shown window themselves) instead of being unexpected.
    void setShowUnscriptedForms(bool shown) { m_showUnscriptedForms = shown; }

    // Called with the logged line of a box that the script did not expect.
    std::function<void(const QString &)> onUnexpected;

    int messageBox(const Dialogs::MessageBoxRequest &request) override;
    std::optional<QString> inputBox(const Dialogs::InputBoxRequest &request) override;
    std::optional<QStringList> openFile(const Dialogs::FileDialogRequest &request) override;
    std::optional<QString> saveFile(const Dialogs::FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialDir) override;
    std::optional<int> chooseColor(Dialogs::ColorRequest &request) override;
    std::optional<Dialogs::FontChoice> chooseFont(const Dialogs::FontChoice &initial, const QString &title) override;
    bool print(QPrinter &printer, const QString &title, bool pageChoices = true) override;
    void showForm(const Dialogs::FormRequest &request) override;

private:
    // The next answer when it fits kind and text; nullopt (logged, reported) otherwise.
    std::optional<QString> take(const QString &kind, const QString &shownText, const QString &logLine);
    void record(const QString &line);

    std::deque<Answer> m_answers;
    QStringList m_log;
    QString m_logFile;
    bool m_showUnscriptedForms = false;
};
