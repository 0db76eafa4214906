#pragma once

#include <QStringList>
#include <QWidget>

class FolderFileList;
class PaneHost;
class FolderFileTree;
class QComboBox;
class QLabel;

// The workdesk's All Files page: a folder tree of the whole machine over a
// file list, a "View :" box that filters the list by file type, and a split
// between tree and list that the user drags. Places are kept in twips. The
// controls are made, and the machine's folders read, when the page is first
// shown or reached (its accessors, a script reaching a member by name).
class FileExplorer : public QWidget
{
    Q_OBJECT
public:
    // A double-click opens the file as a plain document; a right click shows
    // the host's file context menu over the list's own window.
    explicit FileExplorer(PaneHost &host, QWidget *parent = nullptr);
    ~FileExplorer() override;

    // Lays the controls out with the split (twips from the top to the
    // tree's bottom) at y, clamped to 1000 from either edge.
    Q_INVOKABLE void SizeControls(int y);
    int splitPosition() const { return m_split; }

    // The split drag; y is the mouse's place within the grab band, in twips.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int y);
    void imgSplitter_MouseUp();
    bool dragging() const { return m_dragging; }
    // The bar's top while it is dragged, in twips.
    int barTop() const;

    void cmbMain_Click();

    QComboBox *cmbMain() const { return built()->m_cmbMain; }
    QLabel *lblView() const { return built()->m_lblView; }
    FolderFileTree *aFolder() const { return built()->m_tree; }
    QLabel *imgSplitter() const { return built()->m_band; }
    QWidget *picSplitter() const { return built()->m_bar; }
    FolderFileList *aFile() const { return built()->m_list; }
    // The place of a control in twips (left, top, width, height).
    QRect twipsOf(const QWidget *control) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the controls and reads the machine's folders, once.
    void build();
    // This page with its contents made.
    FileExplorer *built() const;
    void place(QWidget *control, int left, int top, int width, int height);
    int heightTwips() const;
    int widthTwips() const;

    PaneHost &m_host;
    QComboBox *m_cmbMain = nullptr;
    QLabel *m_lblView = nullptr;
    FolderFileTree *m_tree = nullptr;
    QLabel *m_band = nullptr;
    QWidget *m_bar = nullptr;
    FolderFileList *m_list = nullptr;
    QStringList m_patterns;
    int m_split = 2985;
    bool m_dragging = false;
    int m_barTop = 0;
};
