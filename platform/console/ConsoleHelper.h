#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The console helper `lumtap`: runs one batch file with /bin/sh and hands
// every line it prints, in order, to the editor's assistant pane as an
// execute command "sn:" plus the line, waiting for each answer; at the end
// one "st:" line with the folder the commands ended in (the console's
// prompt). Standard input is /dev/null; standard output and standard error
// are one stream.
//
//     lumtap [--delete] BATCHFILE
//
// --delete removes the batch file once it has been read: the editor asks for
// it only for the files it wrote itself.
namespace ConsoleHelper {

struct Options {
    QString batchFile;
    bool deleteFile = false;
};

// nullopt (with a usage text in `error`) for a wrong command line.
std::optional<Options> parseArguments(const QStringList &arguments, QString *error);

// One line of a batch file as sh runs it: a trailing CR removed, a leading
// "@" dropped, "cls" does nothing, "chdir x" is "cd x".
QString shellLine(const QString &batchLine);
// The whole batch text as the script sh runs.
QString shellScript(const QString &batchText);

// Splits a byte stream into lines at LF; a trailing CR is removed and a line
// longer than `maxBytes` is handed on in pieces (never inside a character).
class LineSplitter
{
public:
    explicit LineSplitter(qsizetype maxBytes = 8000) : m_max(maxBytes) {}
    void feed(const char *data, qsizetype size, const std::function<void(const QByteArray &)> &line);
    void finish(const std::function<void(const QByteArray &)> &line);

private:
    void emitPending(const std::function<void(const QByteArray &)> &line);
    QByteArray m_pending;
    qsizetype m_max;
};

// Output bytes as text: UTF-8, or Windows-1252 when they are not UTF-8.
QString decodeLine(const QByteArray &bytes);

// Where the lines go.
class LineSink
{
public:
    virtual ~LineSink() = default;
    // False once the receiver is gone; the helper then keeps the command
    // running to its end and drops its output.
    virtual bool send(const QString &command) = 0;
    // Hands on what is still held back (before the helper waits for more output).
    virtual bool flush() { return true; }
    // Waits until everything sent has been answered.
    virtual bool finish() { return true; }
};

// The conversation with the running editor: one socket for the whole run.
// Every command is answered, in order; at most `window` commands are on
// their way unanswered, so the helper never runs ahead of the editor by more
// than that, and a fast command does not pay one round trip per line.
class EditorSink : public LineSink
{
public:
    EditorSink(const QString &service, const QString &topic, int timeoutMs = 10000, int window = 256);
    ~EditorSink() override;
    bool send(const QString &command) override;
    bool flush() override;
    bool finish() override;
    bool isOpen() const { return m_fd >= 0; }

private:
    bool open();
    // Takes the answers that have come; with `wait`, blocks for at least one.
    bool takeAnswers(bool wait);
    int m_fd = -1;
    int m_window;
    int m_outstanding = 0;
    QByteArray m_held;
    bool m_failed = false;
    QString m_service;
    QString m_topic;
    int m_timeoutMs;
};

// Runs the batch file and sends its output; returns the shell's exit code
// (127 when the file cannot be read or the shell cannot start).
int run(const Options &options, LineSink &sink);

} // namespace ConsoleHelper
