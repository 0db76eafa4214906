#pragma once

#include <QObject>
#include <QString>

class QComboBox;

namespace Dalvex {

class CommandRegistry;
class MainWindowParts;

// The browser window's commands, the preview of the active document in it,
// the address box and the browser toolbar's buttons.
class BrowserController : public QObject
{
    Q_OBJECT
public:
    explicit BrowserController(MainWindowParts &window, QObject *parent = nullptr);

    // Declares the browser's commands.
    void registerCommands(CommandRegistry &registry);
    // The address box of the window's band area: Enter navigates, Esc
    // empties it, a choice from its list navigates.
    void wireAddressBox(QComboBox &addressBox);

    // Navigates to the home page and shows the browser; the reason when the
    // home page cannot be shown.
    QString home();
    void goBack();
    void goForward();
    void stop();
    void refresh();
    // Shows the browser window.
    void showBrowser();
    // Shows the address, or with "" the active document, in the browser.
    void showFileInBrowser(const QString &address);
    // The address box: its text chosen, a key pressed in it.
    void addressChosen();
    void addressKeyDown(int keyCode);
    void addressKeyPress(int keyAscii);
    // A button of the browser toolbar, by its key.
    void browserButtonClicked(const QString &key);

private:
    MainWindowParts &m_window;
    QComboBox *m_addressBox = nullptr;
};

} // namespace Dalvex
