#include "core/AppState.h"

const QString AppTitle = QStringLiteral("Quorbel Editor Professional 3.0 Freeware");

QString RegistryRoot = kDefaultRegistryRoot;
