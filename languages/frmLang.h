#pragma once

#include "core/GuardedHost.h"

#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace Dalvex {

class AppState;
class LanguageHost;

// "Language Manager": lists the definition files of the language folder and
// creates, edits and deletes them through the Edit Language dialog. Closing
// it reloads every language, so what changed reaches the source views, the
// Language menu and the extension table then.
class frmLang : public QDialog
{
    Q_OBJECT
public:
    // Closing reloads the languages into the host's menus and panes (none:
    // the tables only). The state gives the language folder and outlives
    // the manager.
    explicit frmLang(AppState &state, LanguageHost *host, QWidget *parent = nullptr);

    // The Tools menu's way in: the manager shown modal, with no owner;
    // returns when it has closed.
    static void ShowManager(AppState &state, LanguageHost *host);
    // The Run menu's way in: SetLanguage on the manager, loaded first.
    static void ShowGuidance(AppState &state, LanguageHost *host, const QString &extension);
    // The loaded manager, or null.
    static frmLang *loaded();

    // Refills the list from the language folder.
    Q_INVOKABLE void ShowLangs();
    // Guidance for a document extension (without dot) whose language has no
    // Run command, or which no language claims.
    Q_INVOKABLE void SetLanguage(const QString &ext);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdClose_Click();
    void lstMain_DblClick();

    // The role that holds an entry's key, the definition file's full path.
    static constexpr int kKeyRole = Qt::UserRole;

    QGroupBox *fr = nullptr;
    QListWidget *lstMain = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    static frmLang *load(AppState &state, LanguageHost *host);
    void buildControls();
    void centreOnScreen();
    // Runs the Edit Language dialog's action on the list's behalf.
    void runDefinitionAction(const QString &action, const QString &file);
    // Every way out the user takes (Close, Esc, the close box) unloads the
    // manager and reloads the languages.
    void unload();

    // Counts the refills, so an edit can tell whether its entry is still there.
    // The manager may stay loaded longer than the main window it serves.
    AppState &m_state;
    GuardedHost<LanguageHost> m_host;
    int m_refills = 0;
    bool m_unloaded = false;
};

} // namespace Dalvex
