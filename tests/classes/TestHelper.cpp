/*
 * Returns the fixed caption shown by the plug-in of the broken test library.
 */
#include "TestHelper.h"

QString testHelperCaption()
{
    return QStringLiteral("Broken");
}
