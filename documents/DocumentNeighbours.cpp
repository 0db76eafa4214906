/*
 * Keeps one shared table of hooks into the neighbouring parts, and its wrappers turn an empty
 * entry into a null viewer, an empty language or a text-only save filter.
 */
#include "documents/DocumentNeighbours.h"

#include "core/Forms.h"

DocumentNeighbours &documentNeighbours()
{
    static DocumentNeighbours neighbours;
    return neighbours;
}

QWidget *PictureViewer()
{
    // An already loaded "frmPic" is reused, so the make entry runs only when none is loaded.
    if (QWidget *loaded = Forms::find(QStringLiteral("frmPic")))
        return loaded;
    const auto &make = documentNeighbours().PictureViewer;
    return make ? make() : nullptr;
}

QString LanguageForExtension(const QString &extension)
{
    const auto &lookup = documentNeighbours().GetLangForExt;
    return lookup ? lookup(extension) : QString();
}

QString SaveDialogFilter()
{
    const auto &build = documentNeighbours().BuildSaveFilter;
    if (build)
        return build();
    return QStringLiteral("Text Document|*.txt");
}
