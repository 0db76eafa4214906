#pragma once

#include "platform/MessageBoxFlags.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

// Every message box, input box and file, folder, colour, font and print
// dialog of the suite goes through this seam. The real provider shows Qt
// dialogs; tests and scripted runs install a provider that logs each box and
// answers it from a script.
namespace Dialogs {

struct MessageBoxRequest {
    QString text;
    int flags = vbOKOnly; // buttons + icon + default button
    QString title;        // empty: the program's title
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    // Optional: the captions of the two buttons and the text box's tip.
    QString acceptText;
    QString cancelText;
    QString textTip;
};

struct FileDialogRequest {
    QString title;
    QString filter;      // "desc|pat;pat|desc|pat"
    int filterIndex = 1; // 1-based, as the filter text counts its pairs
    QString initialDir;
    QString fileName;
    bool multiSelect = false;
};

struct FontChoice {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct ColorRequest {
    int initialColor = 0;          // red in the lowest byte
    std::vector<int> customColors; // in and out; up to 16
};

// One of the program's own modal windows. The real provider shows it; the
// scripted one answers it without showing it.
struct FormRequest {
    QString caption;
    // Shows the window modally and returns when it has closed.
    std::function<void()> showModal;
    // Acts on a scripted answer ("Cancel", "OK" or "OK <pane>") instead.
    std::function<void(const QString &answer)> answer;
};

class Provider
{
public:
    virtual ~Provider() = default;
    virtual int messageBox(const MessageBoxRequest &request) = 0;
    virtual std::optional<QString> inputBox(const InputBoxRequest &request) = 0;
    // The chosen files (several only with multiSelect); nullopt on cancel.
    virtual std::optional<QStringList> openFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &initialDir) = 0;
    virtual std::optional<int> chooseColor(ColorRequest &request) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial, const QString &title) = 0;
    // True when the user accepted the print dialog (printer set up in place).
    // pageChoices false: no page range, selection or current-page choice.
    virtual bool print(QPrinter &printer, const QString &title, bool pageChoices = true) = 0;
    virtual void showForm(const FormRequest &request)
    {
        if (request.showModal)
            request.showModal();
    }
};

// The title of boxes that name none; each program sets its own at start.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// The window that parents real dialogs (may be null).
void setParentWindow(QWidget *window);
QWidget *parentWindow();

Provider &provider();
// Installs a provider and returns the one it replaces.
std::unique_ptr<Provider> install(std::unique_ptr<Provider> replacement);

// Shortcuts through the installed provider.
int MsgBox(const QString &text, int flags = vbOKOnly, const QString &title = QString());
// Shows one of the program's own modal windows through the provider.
void ShowForm(const QString &caption, std::function<void()> showModal,
              std::function<void(const QString &answer)> answer);
std::optional<QString> InputBox(const QString &prompt, const QString &title = QString(),
                                const QString &defaultText = QString());

// "desc|pat;pat|desc|pat" to a Qt name filter list "desc (pat pat)".
QStringList qtNameFilters(const QString &filter);

// Programs call this first thing: when the test-only variables
// DALVEX_DIALOG_SCRIPT and DALVEX_DIALOG_LOG are set, every box is logged to
// the log file and answered from the script; a box the script does not expect
// is answered with Cancel and makes the program end with exit code 97.
void installFromEnvironment();

// Closes every open modal window, the topmost first, as Esc or its close box
// would: each gives the answer of its cancel. For a program asked to end
// while it waits on a question.
void cancelOpenDialogs();
// For a program asked to end whatever is open: closes every open modal
// window as cancelOpenDialogs does, answers every box asked for from now on
// with its cancel without showing it, and closes any modal window that still
// shows. dialogsEnded() tells whether this is in force; resumeDialogs() lifts
// it (a test's next run in the same process).
void endDialogs();
bool dialogsEnded();
void resumeDialogs();
// What main() returns: the event loop's code, or 97 after an unexpected box.
int finalExitCode(int eventLoopCode);
constexpr int kUnexpectedDialogExitCode = 97;

} // namespace Dialogs
