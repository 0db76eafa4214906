#pragma once

#include <QString>

namespace Tarvik {

// Shows a document (the readme, the licence) under a caption, modally.
class DocumentViewer
{
public:
    virtual ~DocumentViewer() = default;
    virtual void showDoc(const QString &path, const QString &caption) = 0;
};

} // namespace Tarvik
