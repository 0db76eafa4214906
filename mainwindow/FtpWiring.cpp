#include "mainwindow/FtpWiring.h"

#include "core/frmInput.h"
#include "documents/DocumentNeighbours.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "ftp/FtpClient.h"
#include "mainwindow/frmMain.h"
#include "platform/TextCodec.h"
#include "platform/sourceview/SourceView.h"

#include <QPointer>

namespace {

class EditorFtpDocuments : public FtpDocuments
{
public:
    explicit EditorFtpDocuments(frmMain &main) : m_main(&main) {}

    bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &ftpFileName, const QString &ftpDir,
                               const QString &ftpAccount) override
    {
        QString folder = ftpDir;
        return ::OpenFtpDownloadedText(bytes, true, ftpFileName, folder, ftpAccount);
    }

    bool CloseUploadedDocument(int slot) override
    {
        if (slot < 0 || slot >= int(DocumentWindows.size()) || !DocumentWindows[slot])
            return false;
        frmDoc *window = DocumentWindows[slot];
        window->Changed = false;
        window->DChanged = false;
        return window->close();
    }

    void UpdateViewModeMenus(bool enabled, int viewMode) override
    {
        if (m_main && m_main->neighbours().UpdateViewModeMenus)
            m_main->neighbours().UpdateViewModeMenus(enabled, viewMode);
    }

private:
    QPointer<frmMain> m_main;
};

class EditorFtpOutput : public FtpOutput
{
public:
    explicit EditorFtpOutput(frmMain &main) : m_main(&main) {}

    void PutStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        if (m_main)
            m_main->putStatus(text, ifBreak, ifPrompt);
    }

private:
    QPointer<frmMain> m_main;
};

// The FTP browser's prompts use the editor's own input window.
class EditorFtpInput : public FtpInput
{
public:
    QString GetInput(const QString &prompt, const QString &title, const QString &defaultText,
                     const QString &status) override
    {
        return frmInput::GetInput(prompt, title, defaultText, status);
    }
};

// The bytes a document writes for its local copy: its own encoding and line ends.
QByteArray documentBytes(frmDoc &window)
{
    return TextCodec::encode(window.rt()->Text(), window.rt()->fileEncoding());
}

} // namespace

void InstallFtpServices(frmMain &main)
{
    FtpServices::installDocuments(std::make_unique<EditorFtpDocuments>(main));
    FtpServices::installOutput(std::make_unique<EditorFtpOutput>(main));
    FtpServices::installInput(std::make_unique<EditorFtpInput>());
    QPointer<frmMain> owner(&main);
    documentNeighbours().UploadDocument = [owner](frmDoc &window) {
        return UploadFtpDocument(window.FTPAccount, window.FTPFileName, documentBytes(window), window.FTPDir,
                                 owner.data());
    };
}
