#pragma once

#include <QDialog>

namespace Tarvik {

class DocumentViewer;
struct BinaryEditorState;

// The About box: the product's page on the web, the licence and the credits.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    frmAbout(BinaryEditorState &state, DocumentViewer &viewer, QWidget *owner);

public slots:
    void cmdWeb_Click();
    void cmdLic_Click();
    void cmdCred_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    BinaryEditorState &m_state;
    DocumentViewer &m_viewer;
};

} // namespace Tarvik
