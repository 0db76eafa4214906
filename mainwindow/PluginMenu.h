#pragma once

#include <QString>
#include <QVariant>

namespace Dalvex {

class frmMain;

// The Plug-ins menu: one item per menu plug-in of the "plugins" folder, made
// at start-up from the plug-in's PlugName (and PlugBreak), and a click that
// creates the plug-in afresh and hands it a connector through PlugMain.
namespace PluginMenu {

// The class a plug-in file names: "Tool.so" -> "Tool.IConnect", "Other.spl"
// -> "Other"; "" for any other file (the endings compare case-sensitively).
QString ProgIdOf(const QString &fileName);

// Fills the menu from the plug-ins folder; the result is Empty.
QVariant LoadPlugins(frmMain &frmMnu);
// Adds one item (or separator "-") to the Plugin items; always 0.
short AddMenu(frmMain &frmMnu, QString &PluginCaption, QString &PluginTag);
// The click on element `Index` of the Plugin items.
void Plugin_Click(frmMain &frmMnu, int Index);

} // namespace PluginMenu

} // namespace Dalvex
