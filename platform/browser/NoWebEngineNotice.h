#pragma once

class QWidget;

// What a web control shows where its page would be when the web engine
// cannot be loaded: the reason, in the control's own area.
namespace NoWebEngineNotice {

// Fills the control with the notice (once; later calls do nothing).
void addTo(QWidget *control);

} // namespace NoWebEngineNotice
