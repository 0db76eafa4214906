#pragma once

#include <QPlainTextEdit>
#include <QTimer>

namespace Dalvex {

// The console's output box: read-only, no wrapping. Lines are written with
// AppendOutput and the box emptied with ClearOutput, which keep their order.
// Lines that come in one pass of the event loop (a fast command prints far
// more than a screen can show) are laid out together at the end of that
// pass, and the box paints at most once every 30 ms while lines keep coming.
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

    // Adds the text at the end ("\n" ends a line); the caret follows.
    Q_INVOKABLE void AppendOutput(const QString &text);
    Q_INVOKABLE void ClearOutput();
    // The whole text, what is still on its way included.
    Q_INVOKABLE QString Text();
    // Writes what is on its way now.
    void flushPending();

private:
    void holdPainting();
    QTimer m_release;
    QString m_pending;
    bool m_flushQueued = false;
};

} // namespace Dalvex
