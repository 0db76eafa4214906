#include "ftp/FtpServices.h"

#include "platform/DialogSeam.h"

bool FtpDocuments::OpenFtpDownloadedText(const QByteArray &, const QString &, const QString &,
                                         const QString &)
{
    return false;
}

bool FtpDocuments::CloseUploadedDocument(int)
{
    return false;
}

void FtpDocuments::UpdateViewModeMenus(bool, int)
{
}

void FtpOutput::PutStatus(const QString &, bool, bool)
{
}

QString FtpInput::GetInput(const QString &prompt, const QString &title, const QString &defaultText,
                          const QString &)
{
    return Dialogs::InputBox(prompt, title, defaultText).value_or(QString());
}

namespace FtpServices {
namespace {

std::unique_ptr<FtpInput> &inputSlot()
{
    static std::unique_ptr<FtpInput> slot = std::make_unique<FtpInput>();
    return slot;
}

std::unique_ptr<FtpDocuments> &documentsSlot()
{
    static std::unique_ptr<FtpDocuments> slot = std::make_unique<FtpDocuments>();
    return slot;
}

std::unique_ptr<FtpOutput> &outputSlot()
{
    static std::unique_ptr<FtpOutput> slot = std::make_unique<FtpOutput>();
    return slot;
}

} // namespace

FtpDocuments &documents()
{
    return *documentsSlot();
}

FtpOutput &output()
{
    return *outputSlot();
}

FtpInput &input()
{
    return *inputSlot();
}

std::unique_ptr<FtpInput> installInput(std::unique_ptr<FtpInput> input)
{
    std::unique_ptr<FtpInput> old = std::move(inputSlot());
    inputSlot() = input ? std::move(input) : std::make_unique<FtpInput>();
    return old;
}

std::unique_ptr<FtpDocuments> installDocuments(std::unique_ptr<FtpDocuments> documents)
{
    std::unique_ptr<FtpDocuments> old = std::move(documentsSlot());
    documentsSlot() = documents ? std::move(documents) : std::make_unique<FtpDocuments>();
    return old;
}

std::unique_ptr<FtpOutput> installOutput(std::unique_ptr<FtpOutput> output)
{
    std::unique_ptr<FtpOutput> old = std::move(outputSlot());
    outputSlot() = output ? std::move(output) : std::make_unique<FtpOutput>();
    return old;
}

} // namespace FtpServices

QString FtpDocumentCaption(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName)
{
    QString dir = ftpDir == QLatin1String("/") ? QString() : ftpDir;
    dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("FTP - ") + ftpAccount + dir + QLatin1Char('\\') + ftpFileName;
}
