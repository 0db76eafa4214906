#pragma once

#include <QString>

namespace Dalvex {

// What the execute commands that other programs send do in the editor. The
// main window implements it.
class DdeCommandTarget
{
public:
    virtual ~DdeCommandTarget() = default;

    // OpenDocumentFile(fileName) as a local file: not picture-only, not from
    // FTP, FTP file name, folder and account empty.
    virtual void openDocumentFile(const QString &fileName) = 0;

    // frmMain.PutStatus(text, IfBreak, IfPrompt): one line in the assistant pane.
    virtual void putStatus(const QString &text, bool ifBreak, bool ifPrompt) = 0;
};

} // namespace Dalvex
