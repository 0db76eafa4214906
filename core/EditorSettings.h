#pragma once

class SourceView;

// The source view's colours, font styles and options as the settings store
// keeps them, and the template editor that carries the current ones.

namespace Dalvex {

// The template editor's source view: the hidden default document window
// registers it when it loads. Null until then.
void SetTemplateEditorView(SourceView *view);
SourceView *TemplateEditorView();

// Puts the stored colours, font styles and options on a source view. Stops at
// the first value that is not a number or Boolean or that the view refuses
// (returning false); what came before it stays applied.
bool ApplyEditorSettings(SourceView &view);

// Writes the template editor's colours, font styles and options to the
// store. Stops at the first value that cannot be written (returning false).
bool SaveEditorSettings();
bool SaveEditorSettings(const SourceView &templateView);

// Removes the source view's hotkeys that would shadow the menu shortcuts.
// Stops at the first hotkey that cannot be removed (returning false).
bool RemoveEditorHotkeys();

// The editor options: the properties dialog on the template editor, then
// its settings saved, whatever the user did in the dialog.
bool EditEditorOptions();

} // namespace Dalvex
