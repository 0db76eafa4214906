#pragma once

#include <QPlainTextEdit>
#include <QTimer>

namespace Dalvex {

// The console's output box: read-only, no wrapping. Lines are written with
// AppendOutput and the box emptied with ClearOutput, which keep their order.
// Lines that come in one pass of the event loop (a fast command prints far
// more than a screen can show) are laid out together at the end of that
// pass, and the box paints at most once every 30 ms while lines keep coming.
// The box keeps the last kMaxLines lines, as a terminal does: once older
// lines are dropped, its first line says so (kDroppedNote), once.
// The text a status line adds to the box: a blank line first when ifBreak, "-> "
// before a prompt, and the line's end. A doubled CR LF counts once, CR LF and
// a lone CR end a line. "" for a status that is blank.
QString StatusLineText(const QString &status, bool ifBreak, bool ifPrompt);

class OutputBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit OutputBox(QWidget *parent = nullptr);

    static constexpr int kPaintIntervalMs = 30;
    static constexpr int kMaxLines = 200000;
    // The first line of a box whose oldest lines were dropped.
    static QString droppedNote();

    // Adds the text at the end ("\n" ends a line); the caret follows.
    Q_INVOKABLE void AppendOutput(const QString &text);
    Q_INVOKABLE void ClearOutput();
    // The whole text, what is still on its way included.
    Q_INVOKABLE QString Text();
    // Writes what is on its way now.
    void flushPending();

private:
    void holdPainting();
    // Keeps the last kMaxLines lines of what waits; the box drops the rest.
    void cutPending();
    // Drops the oldest lines past kMaxLines, the note kept first.
    void dropOldestLines();
    QTimer m_release;
    QString m_pending;
    qsizetype m_pendingLines = 0;
    bool m_flushQueued = false;
    bool m_dropped = false; // the note is the first line
    bool m_cut = false;     // lines were dropped before they were shown
};

} // namespace Dalvex
