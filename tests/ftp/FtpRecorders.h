#pragma once

#include "ftp/FtpServices.h"

#include <QStringList>

#include <vector>

// Stand-ins for the document layer and the assistant pane that remember
// what the FTP client asked of them.
struct OpenedDocument {
    QByteArray bytes;
    QString name;
    QString dir;
    QString account;
};

class RecordingDocuments : public FtpDocuments
{
public:
    std::vector<OpenedDocument> *opened;
    std::vector<int> *closed;
    int *menuSwitches;

    RecordingDocuments(std::vector<OpenedDocument> *o, std::vector<int> *c, int *m)
        : opened(o), closed(c), menuSwitches(m) {}

    bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &name, const QString &dir,
                               const QString &account) override
    {
        opened->push_back({bytes, name, dir, account});
        return true;
    }
    bool CloseUploadedDocument(int slot) override
    {
        closed->push_back(slot);
        return true;
    }
    void UpdateViewModeMenus(bool, int) override { ++*menuSwitches; }
};

class RecordingOutput : public FtpOutput
{
public:
    explicit RecordingOutput(QStringList *l) : lines(l) {}
    QStringList *lines;
    void PutStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        if (ifBreak && ifPrompt)
            lines->append(text);
        else
            lines->append(QStringLiteral("(plain) ") + text);
    }
};

// Installs both recorders for the life of a test.
struct FtpRecorders {
    std::vector<OpenedDocument> opened;
    std::vector<int> closed;
    int menuSwitches = 0;
    QStringList output;

    FtpRecorders()
    {
        FtpServices::installDocuments(std::make_unique<RecordingDocuments>(&opened, &closed, &menuSwitches));
        FtpServices::installOutput(std::make_unique<RecordingOutput>(&output));
    }
    ~FtpRecorders()
    {
        FtpServices::installDocuments(nullptr);
        FtpServices::installOutput(nullptr);
    }
};
