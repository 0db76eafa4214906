/*
 * Gives document windows their binary editor program and their design views, each from what was
 * set when something was, else from the editor's own default.
 */
#include "documents/DocumentServices.h"

#include "platform/Paths.h"
#include "platform/designview/DesignViewControl.h"

#include <QCoreApplication>

namespace Dalvex {

QString DocumentServices::binaryEditorProgram() const
{
    if (!m_binaryEditorProgram.isEmpty())
        return m_binaryEditorProgram;
    // With nothing set, this is the program named Tarvik in the running program's folder.
    return Paths::join({QCoreApplication::applicationDirPath(), QStringLiteral("Tarvik")});
}

void DocumentServices::setBinaryEditorProgram(const QString &program)
{
    m_binaryEditorProgram = program;
}

QWidget *DocumentServices::makeDesignView()
{
    if (m_designViewMaker)
        return m_designViewMaker->makeDesignView();
    return DesignViewControl::create();
}

void DocumentServices::setDesignViewMaker(DesignViewMaker *maker)
{
    m_designViewMaker = maker;
}

} // namespace Dalvex
