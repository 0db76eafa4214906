#pragma once

#include "platform/DialogSeam.h"

#include <QString>

class QComboBox;
class QWidget;

namespace Dalvex {

// Opens a document or address with its associated program. Above 32 on
// success, 32 or less on failure (0 when nothing could be started).
int ShellOpenDocument(const QString &target, QWidget *owner = nullptr);
// The box that says a file could not be opened with an associated program.
void ShowNoProgramAssociated();
// Opens a web address with the desktop's browser; when nothing could open
// it, a box names the address. False then.
bool OpenWebAddress(const QString &address, QWidget *owner = nullptr);

// Takes the window's close button away and ignores the window manager's
// request to close it; the program can still close it.
void RemoveSystemMenuItem(QWidget *window);

// The open-file dialog with the title and filter ("desc|pat;pat|..."). dialog
// is the caller's dialog state: its folder and file name are used as they
// were left, and the chosen name is kept in it. The chosen file name, or ""
// on cancel or a blank answer.
QString ShowOpenDialog(Dialogs::FileDialogRequest &dialog, const QString &title, const QString &filter);

// Lower-cases the caller's text in place and selects the first combo item
// equal to it ignoring letter case; the first item when none is equal; an
// empty combo is left alone.
void SelectComboText(QComboBox *combo, QString &text);

} // namespace Dalvex
