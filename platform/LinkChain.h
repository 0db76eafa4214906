#pragma once

#include <QString>

// Where a file name leads once the symbolic links on its way are followed.
namespace LinkChain {

// The file that `path` names, with every link followed: the real folder (no
// link left in it) and the name at the end of the chain of links, which is
// no link itself and may not exist. Empty when the way cannot be followed (a
// folder is missing, or the links run in a loop or too long).
QString fileReached(const QString &path);

} // namespace LinkChain
