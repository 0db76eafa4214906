#pragma once

#include "ftp/FtpHost.h"

#include <QFile>
#include <QStringList>

#include <vector>

using namespace Dalvex;

// A stand-in for the editor around the FTP client (document layer and
// assistant pane) that remembers what the client asked of it, registered for
// the life of a test.
struct OpenedDocument {
    QByteArray bytes;
    QString name;
    QString dir;
    QString account;
};

struct FtpRecorders : public FtpHost {
    std::vector<OpenedDocument> opened;
    std::vector<int> closed;
    int menuSwitches = 0;
    QStringList output;
    QStringList localCopies;

    bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &name, const QString &dir,
                               const QString &account) override
    {
        opened.push_back({bytes, name, dir, account});
        return true;
    }
    bool OpenFtpLocalCopy(const QString &localCopy, const QString &name, const QString &dir,
                          const QString &account) override
    {
        localCopies.append(localCopy);
        QFile copy(localCopy);
        if (!copy.open(QIODevice::ReadOnly))
            return false;
        opened.push_back({copy.readAll(), name, dir, account});
        return true;
    }
    // The slots and names that uploads asked about. The text goes up as it
    // is, or as `uploadedInstead` holds it when that is set; not at all while
    // `uploadsRefused`.
    std::vector<int> uploadSlotsAsked;
    QStringList uploadsAsked;
    QByteArray uploadedInstead;
    bool uploadsRefused = false;
    bool MayUploadDocumentText(int slot, const QString &name, QByteArray &bytes) override
    {
        uploadSlotsAsked.push_back(slot);
        uploadsAsked.append(name);
        if (!uploadedInstead.isEmpty())
            bytes = uploadedInstead;
        return !uploadsRefused;
    }
    bool CloseUploadedDocument(int slot) override
    {
        closed.push_back(slot);
        return true;
    }
    void UpdateViewModeMenus(bool, int) override { ++menuSwitches; }
    // The editor's picture keys for a few types; the names asked for are kept.
    QString FileIcon(const QString &fileName) const override
    {
        iconsAsked.append(fileName);
        const QString lower = fileName.toLower();
        if (lower.endsWith(QStringLiteral(".html")) || lower.endsWith(QStringLiteral(".htm")))
            return QStringLiteral("HTM");
        if (lower.endsWith(QStringLiteral(".png")) || lower.endsWith(QStringLiteral(".gif")))
            return QStringLiteral("Image");
        if (lower.endsWith(QStringLiteral(".cpp")) || lower.endsWith(QStringLiteral(".c")))
            return QStringLiteral("c/c++");
        return QStringLiteral("text");
    }
    mutable QStringList iconsAsked;
    void PutStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        if (ifBreak && ifPrompt)
            output.append(text);
        else
            output.append(QStringLiteral("(plain) ") + text);
    }
};
