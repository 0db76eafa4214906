#include "panes/OutputBox.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>

namespace Dalvex {

QString StatusLineText(const QString &status, bool ifBreak, bool ifPrompt)
{
    if (status.trimmed().isEmpty())
        return QString();
    const QString crLf = QStringLiteral("\r\n");
    QString line = status;
    line.replace(crLf + crLf, crLf);
    if (ifPrompt)
        line.prepend(QStringLiteral("-> "));
    QString added = (ifBreak ? crLf : QString()) + line + crLf;
    // The box keeps its lines as paragraphs.
    added.replace(crLf, QStringLiteral("\n"));
    added.remove(QLatin1Char('\r'));
    return added;
}

OutputBox::OutputBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    m_release.setSingleShot(true);
    m_release.setInterval(kPaintIntervalMs);
    connect(&m_release, &QTimer::timeout, this, [this] { setUpdatesEnabled(true); });
    connect(document(), &QTextDocument::contentsChanged, this, &OutputBox::holdPainting);
}

QString OutputBox::droppedNote()
{
    return QStringLiteral("[The output keeps its last %1 lines: older lines were dropped.]")
        .arg(QLocale(QLocale::English).toString(kMaxLines));
}

void OutputBox::AppendOutput(const QString &text)
{
    m_pending += text;
    m_pendingLines += text.count(QLatin1Char('\n'));
    // A burst far longer than the box keeps is cut before it is laid out.
    if (m_pendingLines > 2 * qsizetype(kMaxLines))
        cutPending();
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &OutputBox::flushPending, Qt::QueuedConnection);
    }
}

void OutputBox::flushPending()
{
    m_flushQueued = false;
    if (m_pending.isEmpty())
        return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(m_pending);
    m_pending.clear();
    m_pendingLines = 0;
    dropOldestLines();
    end.movePosition(QTextCursor::End);
    // The caret goes to the end, which brings the newest line into view.
    setTextCursor(end);
}

void OutputBox::ClearOutput()
{
    m_pending.clear();
    m_pendingLines = 0;
    m_dropped = false;
    m_cut = false;
    clear();
}

void OutputBox::cutPending()
{
    qsizetype from = m_pending.size();
    for (qsizetype kept = 0; kept <= kMaxLines && from > 0;) {
        from = m_pending.lastIndexOf(QLatin1Char('\n'), from - 1);
        if (from < 0)
            return;
        ++kept;
    }
    // `from` is the end of the line before the kept ones; the box's own
    // lines go as well, since what waits fills it.
    m_pending.remove(0, from + 1);
    m_pendingLines = kMaxLines;
    document()->clear();
    m_dropped = false;
    m_cut = true;
}

void OutputBox::dropOldestLines()
{
    QTextDocument *text = document();
    const int note = m_dropped ? 1 : 0;
    // The last block is the empty one after the last line's end.
    if (text->blockCount() - 1 - note <= kMaxLines && !m_cut)
        return;
    m_cut = false;
    if (!m_dropped) {
        QTextCursor start(text);
        start.insertText(droppedNote() + QLatin1Char('\n'));
        m_dropped = true;
    }
    const int excess = text->blockCount() - 1 - 1 - kMaxLines;
    if (excess <= 0)
        return;
    QTextCursor cut(text->findBlockByNumber(1));
    cut.setPosition(text->findBlockByNumber(1 + excess).position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}

QString OutputBox::Text()
{
    flushPending();
    return toPlainText();
}

void OutputBox::holdPainting()
{
    if (m_release.isActive())
        return;
    setUpdatesEnabled(false);
    m_release.start();
}

} // namespace Dalvex
