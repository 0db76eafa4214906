#pragma once

#include "documents/AutosaveState.h"

#include <QString>

class QWidget;

namespace Dalvex {

// Makes the design view of a document window. The editor's is the web-engine
// design view control; a test that runs no web engine puts a stand-in maker
// in its place.
class DesignViewMaker
{
public:
    virtual ~DesignViewMaker() = default;
    virtual QWidget *makeDesignView() = 0;
};

// What the document windows of one main window share, held by that window
// (DocumentHost::documentServices): which binary editor the documents start,
// what makes their design views, and the state of their autosave copies. The
// start leaves the program and the maker at the editor's own; a test points
// them elsewhere.
class DocumentServices
{
public:
    // The binary editor program: the one set, else the one beside the
    // running program.
    QString binaryEditorProgram() const;
    // "" goes back to the one beside the running program.
    void setBinaryEditorProgram(const QString &program);

    // A new design view from the maker set, else the design view control.
    QWidget *makeDesignView();
    // Puts a maker in the control's place; null puts the control back. The
    // maker is not owned: it stays until it is replaced or taken out.
    void setDesignViewMaker(DesignViewMaker *maker);
    DesignViewMaker *designViewMaker() const { return m_designViewMaker; }

    AutosaveState &autosave() { return m_autosave; }

private:
    QString m_binaryEditorProgram;
    DesignViewMaker *m_designViewMaker = nullptr;
    AutosaveState m_autosave;
};

} // namespace Dalvex
