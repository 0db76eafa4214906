/*
 * Declares the libcurl-based FTP engine that the library's entry point creates, one instance per
 * session. All session state sits behind the private pointer d, so this header needs no libcurl
 * types. Copying is deleted because d owns that state alone.
 */
#pragma once

#include "platform/ftp/FtpLibrary.h"

// One FTP session over libcurl (the FTP library's engine; the behaviour is
// FtpSession's, see platform/ftp/FtpSession.h).
class CurlFtpEngine final : public FtpLibrary::Engine
{
public:
    using Sink = FtpSession::Sink;
    using Progress = FtpSession::Progress;

    CurlFtpEngine();
    // Declared here and defined out of line because Private is incomplete in this header, and
    // unique_ptr needs the complete type wherever it is destroyed.
    ~CurlFtpEngine() override;
    CurlFtpEngine(const CurlFtpEngine &) = delete;
    CurlFtpEngine &operator=(const CurlFtpEngine &) = delete;

    Result open(const QString &host, int port, const QString &user, const QString &password) override;
    void close() override;
    bool isOpen() const override;
    bool isConnectedTo(const QString &host, int port, const QString &user) const override;
    bool usesTls() const override;
    QString currentDirectory() const override;
    Result changeDirectory(const QString &path) override;
    Result list(const QString &pattern, std::vector<FtpListing::Entry> &entries) override;
    Result fileInfo(const QString &name, qint64 &size, QDateTime &modified) override;
    Result download(const QString &name, const Sink &sink, const Progress &progress) override;
    Result upload(const QString &name, const QByteArray &bytes, const Progress &progress) override;
    Result rename(const QString &from, const QString &to) override;
    Result removeFile(const QString &name) override;
    Result removeFiles(const QStringList &names) override;
    Result makeDirectory(const QString &name) override;
    Result removeDirectory(const QString &name) override;
    QString lastResponse() const override;
    void abort() override;
    void setCaFile(const QString &path) override;
    void setLimits(const FtpSession::Limits &limits) override;
    FtpSession::Limits limits() const override;
    QString absolutePath(const QString &name) const override;

private:
    // Shared by the public operations; a refusal ends the run unless goOnAfterRefusal is true.
    Result runQuoted(const QStringList &commands, bool goOnAfterRefusal = false);

    struct Private;
    // Owned solely by this engine and destroyed with it.
    std::unique_ptr<Private> d;
};
