#pragma once

#include "platform/DialogSeam.h"

namespace Dalvex {

// The main window's shared file dialog (`cd`): the Open and Save dialogs and
// the project-folder dialog use it, so its folder, file name and filter index
// stay from one use to the next.
Dialogs::FileDialogRequest &SharedFileDialog();
// The font size of the same dialog: the font dialog starts from it and every
// font chosen through it leaves its size here. It starts at the font dialog's
// own default size.
double &SharedDialogFontSize();

} // namespace Dalvex
