#include "mainwindow/FtpWiring.h"

#include "documents/DocumentOpen.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "ftp/FtpClient.h"
#include "mainwindow/frmMain.h"
#include "platform/TextCodec.h"
#include "platform/sourceview/SourceView.h"

namespace Dalvex {

namespace {

static_assert(kLargestFtpDownload == SourceView::kLargestFile,
              "a download stops at the size the editor opens from disk");

// The editor as the FTP client sees it; lives as long as its main window,
// which lets it go at the start of its own end (frmMain::~frmMain).
class EditorFtpHost : public QObject, public FtpHost
{
public:
    explicit EditorFtpHost(frmMain &main) : QObject(&main), m_main(main) { main.setFtpHost(this); }
    ~EditorFtpHost() override
    {
        if (m_main.ftpHost() == this)
            m_main.setFtpHost(nullptr);
    }

    bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &ftpFileName, const QString &ftpDir,
                               const QString &ftpAccount) override
    {
        QString folder = ftpDir;
        return Dalvex::OpenFtpDownloadedText(&m_main, bytes, true, ftpFileName, folder, ftpAccount);
    }

    bool OpenFtpLocalCopy(const QString &localCopy, const QString &ftpFileName, const QString &ftpDir,
                          const QString &ftpAccount) override
    {
        QString path = localCopy;
        QString folder = ftpDir;
        return Dalvex::OpenDocumentFile(&m_main, path, false, true, ftpFileName, &folder, ftpAccount);
    }

    bool MayUploadDocumentText(int slot, const QString &ftpFileName, QByteArray &bytes) override
    {
        frmDoc *window = document(slot);
        if (!window)
            return true;
        const TextCodec::Encoding before = window->rt()->fileEncoding();
        if (!MayChangeEncoding(*window, ftpFileName))
            return false;
        if (window->rt()->fileEncoding() != before)
            bytes = window->rt()->fileBytes();
        return true;
    }

    bool CloseUploadedDocument(int slot) override
    {
        frmDoc *window = document(slot);
        if (!window)
            return false;
        window->Changed = false;
        window->DChanged = false;
        return window->close();
    }

    void UpdateViewModeMenus(bool enabled, int viewMode) override { m_main.updateViewModeMenus(enabled, viewMode); }

    void PutStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        m_main.putStatus(text, ifBreak, ifPrompt);
    }

    QString FileIcon(const QString &fileName) const override { return m_main.FileIcon(fileName); }

private:
    // The document window of a slot of the table; null for none.
    frmDoc *document(int slot) const
    {
        const DocumentTable &table = m_main.documentTable();
        if (slot < 0 || slot >= int(table.DocumentWindows.size()))
            return nullptr;
        return table.DocumentWindows[slot];
    }

    frmMain &m_main;
};

} // namespace

void InstallFtpServices(frmMain &main)
{
    // A second installation replaces the first, which would otherwise stay
    // behind as a child that outlives the window's own end.
    delete main.ftpHost();
    new EditorFtpHost(main);
}

} // namespace Dalvex
