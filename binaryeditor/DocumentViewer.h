#pragma once

#include <QString>

// Shows a document (the readme, the licence) under a caption, modally.
class DocumentViewer
{
public:
    virtual ~DocumentViewer() = default;
    virtual void showDoc(const QString &path, const QString &caption) = 0;
};
