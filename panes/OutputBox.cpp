#include "panes/OutputBox.h"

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

void OutputBox::AppendOutput(const QString &text)
{
    m_pending += text;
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
    // The caret goes to the end, which brings the newest line into view.
    setTextCursor(end);
}

void OutputBox::ClearOutput()
{
    m_pending.clear();
    clear();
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
