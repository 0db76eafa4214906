/*
 * Makes a NamedPlugin whose caption comes from the separate helper library.
 */
#include "TestBroken.h"

#include "TestHelper.h"

QObject *TestBroken::create(const QString &, QWidget *)
{
    return new NamedPlugin(testHelperCaption());
}
