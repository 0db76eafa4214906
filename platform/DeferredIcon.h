#pragma once

#include <QIcon>

#include <functional>

// An icon made when it is first drawn or measured rather than when it is
// asked for: making some icons reads files (every size of a style's standard
// pictures, the icon theme's folders), and many icons are never drawn (the
// buttons of hidden pages, menus never opened). Copies share the one icon.
namespace DeferredIcon {

QIcon make(std::function<QIcon()> maker);

} // namespace DeferredIcon
