#pragma once

#include "platform/ImageList.h"

#include <QString>

// The desktop's icons for file types, kept in one image list under a key per
// type; the key "Base" holds the icon of untitled documents.
class SystemImageList
{
public:
    SystemImageList();

    // Adds the icon of the file's type (once per type); false when the name is empty.
    bool addFileIcon(const QString &fileName);
    // The key under which the list holds that file type's icon.
    QString iconKey(const QString &fileName) const;

    const ImageList &imageList() const { return m_images; }

private:
    ImageList m_images;
};
