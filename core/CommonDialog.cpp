#include "core/CommonDialog.h"

Dialogs::FileDialogRequest &SharedFileDialog()
{
    static Dialogs::FileDialogRequest dialog;
    return dialog;
}
