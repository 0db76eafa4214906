#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class UnixStream;

// The client side of a conversation: open it on a service and topic, send
// execute commands (each waits for the server's answer, in order), end it.
// Every wait is bounded: a server that does not answer within the time-out
// counts as failed; one that says it works on (DdeWire::kWorking) is waited
// for as long as it keeps saying so. Waiting runs a local event loop, so a QCoreApplication
// must exist; it is enough for a program of a few lines:
//
//     DdeClient client;
//     if (!client.open(service, topic) || !client.execute("sn:done"))
//         qWarning() << client.errorString();
//
// or, for one command, DdeClient::executeOnce(service, topic, "op:/a/b.txt").
class DdeClient
{
public:
    enum class Error {
        None,
        NoServer,    // nobody serves the service and topic: nothing was delivered
        NotAnswered, // the server did not answer in time
        Refused,     // the server turned the conversation or the command away
        TooLong,     // the command is longer than a conversation carries
        Lost,        // the conversation broke off
        NoFolder,    // the private runtime folder is missing or unsafe
    };

    static constexpr int kDefaultTimeoutMs = 5000;

    explicit DdeClient(int timeoutMs = kDefaultTimeoutMs);
    ~DdeClient();
    DdeClient(const DdeClient &) = delete;
    DdeClient &operator=(const DdeClient &) = delete;

    // Waits past the time-out, up to `longestMs` for each answer, while
    // `serverOnItsWay` says the server is still starting (a program busy
    // with its start answers late, and is no hung one).
    void waitLongerWhile(std::function<bool()> serverOnItsWay, int longestMs);

    // Whether a command is short enough for a conversation to carry.
    static bool fits(const QString &command);

    // Opens the conversation; ends any open one first.
    bool open(const QString &service, const QString &topic);
    // Sends one execute command and waits for its answer.
    bool execute(const QString &command);
    // Ends the conversation (also done by the destructor).
    void close();

    bool isOpen() const;
    Error error() const { return m_error; }
    QString errorString() const { return m_errorText; }

    // Opens a conversation, sends the commands in order and ends it.
    static Error executeOnce(const QString &service, const QString &topic, const QStringList &commands,
                             int timeoutMs = kDefaultTimeoutMs);
    static Error executeOnce(const QString &service, const QString &topic, const QString &command,
                             int timeoutMs = kDefaultTimeoutMs);

    static QString describe(Error error);

private:
    bool fail(Error error, const QString &detail = QString());
    // Runs the event loop until `done` holds or the time-out ends.
    template <typename Done>
    bool waitFor(Done done);

    int m_timeoutMs;
    std::function<bool()> m_serverOnItsWay;
    int m_longestMs = 0;
    std::unique_ptr<UnixStream> m_socket;
    Error m_error = Error::None;
    QString m_errorText;
};
