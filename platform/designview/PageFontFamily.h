#pragma once

#include <QString>
#include <QStringList>

// Font family names as a web page can use them. The desktop's font list
// tells families of the same name apart by their foundry ("C059 [urw]");
// a page knows only the family ("C059").
namespace PageFontFamily {

// The family of a desktop font name: the name without a trailing
// " [foundry]".
QString familyOf(const QString &desktopName);

// The installed families, each once, in name order ignoring case.
QStringList installed();

} // namespace PageFontFamily
