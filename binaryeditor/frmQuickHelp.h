#pragma once

#include "binaryeditor/DocumentViewer.h"

#include <QDialog>

class QCheckBox;
class QTextBrowser;

namespace Tarvik {

struct BinaryEditorState;

// The readme and licence viewer, with the "Show at Startup" option.
class frmQuickHelp : public QDialog
{
    Q_OBJECT
public:
    frmQuickHelp(BinaryEditorState &state, QWidget *parent = nullptr);

    // Loads the document and sets the caption, without showing the window.
    void load(const QString &path, const QString &caption);
    QTextBrowser *browser() const { return m_browser; }
    QCheckBox *showAtStartup() const { return m_showReadme; }

protected:
    void done(int result) override;

private:
    BinaryEditorState &m_state;
    QTextBrowser *m_browser = nullptr;
    QCheckBox *m_showReadme = nullptr;
};

// Shows each document in a new modal frmQuickHelp.
class QuickHelpViewer : public DocumentViewer
{
public:
    QuickHelpViewer(BinaryEditorState &state, QWidget *owner) : m_state(state), m_owner(owner) {}
    void showDoc(const QString &path, const QString &caption) override;

private:
    BinaryEditorState &m_state;
    QWidget *m_owner;
};

} // namespace Tarvik
