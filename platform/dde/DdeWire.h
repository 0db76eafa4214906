#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bytes of a conversation on the local socket.
//
//  - When a conversation opens, the server greets the client with kGreeting.
//  - Each execute command travels as a 4-byte big-endian length followed by
//    that many bytes of UTF-8 text; the file names in it keep their bytes,
//    also those that are not UTF-8 (NativeFileName's escapes).
//  - The server answers each command, in order, with one byte: kAccepted, or
//    kRefused for a command longer than kMaxCommandBytes (after which the
//    server ends the conversation) and for one it has not carried out when it
//    stops serving. A command's answer may wait until the command has been
//    carried out (a file handed over is answered once it is open); while an
//    answer waits, the server sends kWorking every kWorkingIntervalMs from
//    its event loop (a client waits longer than that for an answer), so a
//    client can tell a busy server (a message box is open) from one that no
//    longer answers. kWorking is no answer: the client skips it and waits on.
//  - The client ends the conversation by closing the socket. The server ends
//    one that sent more than kMaxUnreadBytes it has not read yet, and one
//    that stays silent past its idle time.
namespace DdeWire {

inline constexpr char kGreeting[] = "DDE/1\n";
inline constexpr qsizetype kGreetingSize = sizeof(kGreeting) - 1;
inline constexpr char kAccepted = 'A';
inline constexpr char kRefused = 'R';
inline constexpr char kWorking = 'W';
inline constexpr int kWorkingIntervalMs = 200;
inline constexpr quint32 kMaxCommandBytes = 32 * 1024;
inline constexpr qsizetype kHeaderSize = 4;
// A client may send this many commands before it waits for their answers.
inline constexpr int kMaxUnansweredCommands = 256;
// What one conversation may have sent and the server not read yet (while a
// command of it is being handled): that many commands of the longest kind.
// A conversation past it is ended.
inline constexpr qint64 kMaxUnreadBytes = qint64(kMaxUnansweredCommands) * (kHeaderSize + kMaxCommandBytes);

inline QByteArray frame(const QByteArray &utf8)
{
    const quint32 size = quint32(utf8.size());
    QByteArray out;
    out.reserve(kHeaderSize + utf8.size());
    out.append(char((size >> 24) & 0xFF));
    out.append(char((size >> 16) & 0xFF));
    out.append(char((size >> 8) & 0xFF));
    out.append(char(size & 0xFF));
    out.append(utf8);
    return out;
}

inline quint32 frameSize(const char *header)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(header);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

} // namespace DdeWire
