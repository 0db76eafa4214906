#pragma once

#include <QIcon>

#include <functional>

// An icon made when it is first drawn or measured rather than when it is
// asked for: making some icons reads files (every size of a style's standard
// pictures, the icon theme's folders), and many icons are never drawn (the
// buttons of hidden pages, menus never opened). Copies share the one icon.
namespace DeferredIcon {

QIcon make(std::function<QIcon()> maker);

// The same for an icon on a tab: until it is made, the icon answers the size
// asked for as its own size, so laying the tabs out makes nothing (a tab bar
// sizes and places its tabs by the icon size it is set to and asks an icon
// for its own size only to place the picture). Whoever draws the tab makes
// the icon first (TabStrip does, before its bar paints), so the picture is
// placed by its real size.
QIcon makeForTab(std::function<QIcon()> maker);

} // namespace DeferredIcon
