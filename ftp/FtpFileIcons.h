#pragma once

#include <QStringList>

class ImageList;

namespace Dalvex {

// The picture list of the FTP browser's tree and file list: three pictures
// without a key (a blank page, a folder and an open folder: the tree's
// pictures 2 and 3), then one picture for each file-type key that the
// editor's FileIcon gives ("HTM", "ASP", "Image", "c/c++", "text" and the
// rest). Each type takes the desktop's icon of that type, as the window tabs
// do; where the desktop's theme has none, a page marked with the type's own
// letter and colour, so that no two types look alike.
class FtpFileIcons
{
public:
    // The keys in list order, after the three pictures without a key.
    static QStringList keys();
    // Fills `images` (emptied first).
    static void fill(ImageList &images);
};

} // namespace Dalvex
