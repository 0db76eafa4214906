/*
 * Function-local statics give all callers one shared file dialog request and font size.
 */
#include "core/CommonDialog.h"

namespace Dalvex {

Dialogs::FileDialogRequest &SharedFileDialog()
{
    static Dialogs::FileDialogRequest dialog;
    return dialog;
}

double &SharedDialogFontSize()
{
    static double size = Dialogs::FontChoice().size;
    return size;
}

} // namespace Dalvex
