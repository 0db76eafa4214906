#include "documents/DocumentNeighbours.h"

DocumentNeighbours &documentNeighbours()
{
    static DocumentNeighbours neighbours;
    return neighbours;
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
