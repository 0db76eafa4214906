#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QComboBox;
#include <QToolBar>

namespace Dalvex {

class DesignDocument;

// Where the HTML toolbar finds the document it formats. The main window
// implements it once.
class ActiveDesignDocument
{
public:
    virtual ~ActiveDesignDocument() = default;
    // The main window's active document window, or null when there is none
    // or the active child is not a document.
    virtual DesignDocument *activeDesignDocument() = 0;
};

// The main window's HTML layer: the HTML toolbar `tbMain` with its style,
// font and size boxes and its twelve buttons, which format the design view
// of the active document or wrap the source view's selection in tags.
class HtmlToolbar : public QObject
{
    Q_OBJECT
public:
    // `documents` outlives the toolbar.
    explicit HtmlToolbar(ActiveDesignDocument &documents, QObject *parent = nullptr);
    // The toolbar goes with this layer unless a window took it.
    ~HtmlToolbar() override;

    QToolBar *tbMain() const { return m_tbMain; }
    QComboBox *cmbStyle() const { return m_cmbStyle; }
    QComboBox *FontCombo() const { return m_fontCombo; }
    QComboBox *FontSizeCombo() const { return m_fontSizeCombo; }
    // A toolbar button by its key ("Bold", ..., "BgColor").
    QAction *button(const QString &key) const;
    const QStringList &FontNames() const { return m_fontNames; }

    // Start-up: font and size lists, tables, toolbar off, sixteen style
    // entries from the block-format items' captions.
    Q_INVOKABLE void Inithtml(const QStringList &formatCaptions = QStringList(16, QString()));
    Q_INVOKABLE void DisableToolbar();
    Q_INVOKABLE void EnableAllHtmlButtons();
    void FillFontCombo();

    // One handler for all twelve buttons.
    void tbMain_ButtonClick(const QString &key);
    // The colour dialog: the chosen colour number, or -1.
    Q_INVOKABLE int GetColor(const QVariant &defColor, int bLeft = 0, int bTop = 0);
    static QString ColorToHtml(int colour);

private:
    void buildToolbar();
    void wrapSourceSelection(DesignDocument &doc, const QString &key);

    ActiveDesignDocument &m_documents;
    QPointer<QToolBar> m_tbMain;
    QComboBox *m_cmbStyle = nullptr;
    QComboBox *m_fontCombo = nullptr;
    QComboBox *m_fontSizeCombo = nullptr;
    QStringList m_fontNames;
};

} // namespace Dalvex
