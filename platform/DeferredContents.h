#pragma once

#include <functional>

class QObject;
class QWidget;

// Contents of a widget that nobody sees at first (a page behind a tab) made
// when it is first needed rather than with the widget: when the widget is
// first shown, or when code or a script reaches into it. Each widget's
// contents are made once; until then the widget stands empty.
namespace DeferredContents {

// Makes `owner`'s contents with `make` on its first showing, or earlier
// through complete(); `make` runs at most once, never after the owner is gone.
void defer(QWidget *owner, std::function<void()> make);

// Makes now the contents still waiting in `root` and in everything below it
// (a script reaching a member by name looks below the object it holds).
void complete(QObject *root);

// Makes now the contents waiting in `owner` itself, leaving those of the
// widgets below it to wait.
void completeOwn(QObject *owner);

// True while `owner`'s contents wait to be made.
bool pending(const QObject *owner);

} // namespace DeferredContents
