#pragma once

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/PageNavigation.h"
#include "binaryeditor/PageModel.h"
#include "binaryeditor/PagePainter.h"
#include "binaryeditor/UserQuestions.h"
#include "binaryeditor/WindowLayout.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace Tarvik {

class AutoSaveSound;
class DocumentViewer;
class PaneWidget;
class frmFind;
class frmPreferences;
class frmSplash;
class frmTipOfDay;

// The binary editor's main window: the page view, the file commands, the
// recent list, the status bar and the start and close of the program.
class frmMain : public QMainWindow, private FileOperationsHost
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    BinaryEditorState &state() { return m_state; }
    const BinaryEditorState &state() const { return m_state; }
    FileOperations &files() { return m_files; }

    // Runs the start-up with the program's arguments (without the program
    // name). False when the program ended during start-up.
    bool startUp(const QStringList &arguments);
    // A splash window the program's start has already shown; the start-up
    // keeps it up for its time when the command line is empty.
    void setSplash(std::unique_ptr<frmSplash> splash);
    bool hasEnded() const { return m_ended; }
    // Asked to end by the system (SIGTERM): ends at once, without a
    // question, its unsaved bytes kept in the auto-save copy.
    void endOnSignal();
    // The start-up ended because the command line named no existing file.
    bool commandLineFileMissing() const { return m_commandLineFileMissing; }

    // The operations the menus, buttons and other windows reach.
    Q_INVOKABLE void cmdFileOpen_Click();
    Q_INVOKABLE void cmdSave_Click();
    Q_INVOKABLE void mnuFileRecent_Click(int index);
    Q_INVOKABLE void AutoSaveTimer_Timer();
    Q_INVOKABLE void EnableFileCommands(bool enabled);
    Q_INVOKABLE void SetWindowSize();
    Q_INVOKABLE void ShowPage(bool hilit, qint64 inStart, qint64 inEnd, int inPaint1, int inPaint2);
    Q_INVOKABLE void cmdHelp_Click();
    Q_INVOKABLE void mnuHelpTip_Click();
    Q_INVOKABLE void mnuHelpAbout_Click();

    // Editing (frmMain_edit.cpp).
    Q_INVOKABLE void imgEdit_Click();
    Q_INVOKABLE void cmdViewMode_Click();
    Q_INVOKABLE void cmdEditMode_Click();
    Q_INVOKABLE void PopUpOverWrite_Click();
    Q_INVOKABLE int FilterHexKey(int mInkey) const;
    Q_INVOKABLE bool CommitPendingEdit();
    Q_INVOKABLE void StoreEditedByte(double x, double y);
    bool overwriteOn() const;

    // Navigation (frmMain_navigation.cpp).
    Q_INVOKABLE void ShowFirstPage();
    Q_INVOKABLE void ShowPreviousPage();
    Q_INVOKABLE void ScrollLineUp();
    Q_INVOKABLE void ShowLastPage();
    Q_INVOKABLE void ShowNextPage();
    Q_INVOKABLE void ScrollLineDown();
    Q_INVOKABLE void cmdLeft_Click();
    Q_INVOKABLE void cmdRight_Click();
    Q_INVOKABLE void cmdBtn_Click(int index);
    // A released key: the key's code as the program counts them (33 PgUp,
    // 34 PgDn, 35 End, 36 Home, 37 to 40 the arrows, 46 Delete) and whether
    // Shift, Ctrl or Alt was held.
    Q_INVOKABLE void Form_KeyUp(int keyCode, bool modifier);

    // Pointer selection (frmMain_selection.cpp).
    Q_INVOKABLE void picHexDisp_MouseUp(int button, double x, double y);
    Q_INVOKABLE void picChrDisp_MouseUp(int button, double x, double y);

    // Search and Go To (frmMain_search.cpp). The hidden search controls:
    // the text, the type (hex or character) and the case box.
    void setSearchText(const QString &text) { m_txbSearch = text; }
    void setSearchHex(bool hex);
    void setSearchCaseSensitive(bool exact) { m_ckbCaseSensitive = exact; }
    const QString &searchText() const { return m_txbSearch; }
    bool searchIsHex() const { return m_searchHex; }
    Q_INVOKABLE void cmdSearchFromStart_Click();
    Q_INVOKABLE void cmdSearchOrFindNext_Click();
    Q_INVOKABLE void mnuSearchFind_Click();
    Q_INVOKABLE void cmdFind_Click();
    Q_INVOKABLE void mnuSearchFindNext_Click();
    Q_INVOKABLE void mnuSearchGoTo_Click();
    // A long search looks at the window's events this often (painting, Esc
    // to stop it); 0 looks after every slice of the bytes.
    static constexpr int kSearchLookMs = 80;
    void setSearchLookMs(int milliseconds) { m_searchLookMs = milliseconds; }
    Q_INVOKABLE int FilterNumericKey(int inkey) const;
    frmFind *findDialog() const;
    // Shows the page that holds byte i (1-based).
    void showPageOfByte(std::int64_t byte);

    // The page print (frmMain_print.cpp): the composed pane pictures.
    Q_INVOKABLE void cmdPrintPage_Click();
    QImage composedPage() const;

    // Preferences (frmMain_preferences.cpp): the dialog, and the redraw
    // after its Apply, which keeps the edit cell on its place.
    Q_INVOKABLE void cmdPreferences_Click();
    // Lays the window out for the page shape and font just applied. What does
    // not fit on the screen is cut (a smaller type size where even the
    // smallest page is too large for it, then fewer columns and rows shown),
    // with a message naming what fits; the window is kept on the screen.
    void fitAppliedLayout();
    void redrawAfterPreferences();

    // The edit cell's place on the page grid.
    int cellRow() const { return m_cellRow; }
    int cellColumn() const { return m_cellColumn; }
    // The byte under the edit cell (1-based).
    std::int64_t byteUnderCell() const;
    QLineEdit *editCell() const { return m_editCell; }
    // Draws the page with the cell's byte in the edit colours and refills
    // the cell from its byte.
    void finishEditMove();

    // What the last ShowPage drew, and the layout it drew with.
    const BinEditor::PageContent &lastPage() const { return m_lastPage; }
    const BinEditor::LayoutResult &layoutResult() const { return m_layout; }
    QString statusText(int panel) const;
    QAction *recentAction(int index) const { return m_recentActions[index]; }
    QAction *action(const QString &objectName) const;

    // The viewer that shows the read-me.
    void setDocumentViewer(DocumentViewer *viewer);
    AutoSaveSound *autoSaveSound() const { return m_sound; }
    void setScreenWidthForFirstRun(int pixels) { m_screenWidthOverride = pixels; }

signals:
    // The window was unloaded: the settings are written and the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // FileOperationsHost: the edit cell's typed value, and the status text
    // and sound around an auto-save.
    void storeTypedValue() override;
    void autoSaveStarting() override;
    void autoSaveFinished() override;
    void openFileRenamed() override;

    void buildMenus();
    void buildToolbarStrip();
    void buildPanes();
    void buildNavigation();
    void buildStatusBar();
    void applyStatusPanels(int statusBarWidth);
    void refreshRecentMenu();
    void afterOpen();
    void unload();
    int screenWidth() const;
    // Shows a smaller page (fewer columns for the width, fewer rows for the
    // height) until the window fits the screen's available area; true when
    // the page shown changed. The chosen shape, which the settings keep,
    // stays.
    bool fitToScreen();
    QRect screenArea() const;
    bool fitsWidth() const;
    bool fitsHeight() const;
    // Moves the window so that as much of it as fits is on the screen.
    void keepOnScreen();
    void showBareWindowMessage();
    void buildModePictures();
    void setModePicture(int which); // 0 view, 1 edit, 2 none
    void showOverwritePicture();
    // True (after saying why) when the open file may not be changed: the
    // system makes it as it is read, or its backup could not be made.
    bool refuseEdit();
    bool editCellEvent(QEvent *event);
    // With "Overwrite in edit" off a full cell takes no digit: the status
    // bar says why (and a screen reader hears it) until the cell takes a key
    // or moves.
    void tellCellIsFull();
    void clearCellIsFullMessage();
    bool previewKeyRelease(QObject *watched, QEvent *event);
    void placeEditCell(int row, int column);
    void writeReadout(std::int64_t byteNumber);
    BinEditor::NavPosition navigationPosition() const;
    void runNavigation(BinEditor::NavOp op);

    frmFind *loadFindDialog();
    void FindTextNext();
    void FindHexNext();
    void showHit(std::int64_t start, std::int64_t length);
    void searchedToEnd();
    std::optional<std::int64_t> searchInSlices(std::int64_t from, std::int64_t patternSize,
                                               const std::function<std::int64_t(const char *, std::int64_t)> &find);

    BinaryEditorState m_state;
    DialogQuestions m_questions;
    FileOperations m_files{m_state, m_questions, *this};
    std::unique_ptr<DocumentViewer> m_ownViewer;
    DocumentViewer *m_viewer = nullptr;
    AutoSaveSound *m_sound = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    QPointer<frmTipOfDay> m_tipWindow;
    QPointer<frmFind> m_find;
    QString m_txbSearch;
    bool m_searchHex = false;
    bool m_ckbCaseSensitive = true;
    int m_searchLookMs = kSearchLookMs;

    BinEditor::PagePainter m_painter;
    BinEditor::LayoutResult m_layout;
    BinEditor::PageContent m_lastPage;

    QWidget *m_central = nullptr;
    QWidget *m_headerStrip = nullptr;
    QWidget *m_container = nullptr;
    PaneWidget *m_offsetColumn = nullptr;
    PaneWidget *m_columnHeader = nullptr;
    PaneWidget *m_hexPane = nullptr;
    PaneWidget *m_chrPane = nullptr;
    QLabel *m_chrHeading = nullptr;
    QLabel *m_sizeHeading = nullptr;
    QLabel *m_image1 = nullptr;
    QLineEdit *m_editCell = nullptr;
    QWidget *m_navFrame = nullptr;
    std::array<QLabel *, 7> m_panels{};

    QToolButton *m_cmdFileOpen = nullptr;
    QToolButton *m_cmdSave = nullptr;
    QToolButton *m_cmdPrintPage = nullptr;
    QToolButton *m_cmdFind = nullptr;
    QToolButton *m_cmdFindNext = nullptr;
    QToolButton *m_cmdGoTo = nullptr;
    QToolButton *m_cmdViewMode = nullptr;
    QToolButton *m_cmdEditMode = nullptr;
    QLabel *m_imgEdit = nullptr; // the hidden mode picture
    QLabel *m_imgOverWriteOn = nullptr;
    QLabel *m_imgOverwriteOff = nullptr;
    QToolButton *m_cmdPreferences = nullptr;
    QToolButton *m_cmdExit = nullptr;
    QToolButton *m_cmdHelp = nullptr;
    QToolButton *m_cmdLeft = nullptr;
    QToolButton *m_cmdRight = nullptr;

    std::array<QAction *, 7> m_recentActions{};
    QAction *m_mnuEditMode = nullptr;
    QAction *m_mnuOverwrite = nullptr;
    bool m_cellFullShown = false;
    QString m_panel1BeforeCellFull;
    int m_cellRow = 0;
    int m_cellColumn = 0;
    // The key release being handled, so its way up through the parents does
    // not act a second time.
    const QEvent *m_keyInHand = nullptr;
    QPointer<QObject> m_keyReceiver;

    std::unique_ptr<frmSplash> m_splash;
    bool m_ended = false;
    bool m_commandLineFileMissing = false;
    bool m_unloaded = false;
    int m_screenWidthOverride = 0;
};

} // namespace Tarvik
