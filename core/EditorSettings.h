#pragma once

#include <QVariant>

#include <vector>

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

// The stored colours, font styles and options as read at one moment, to be
// put on a source view made later exactly as ApplyEditorSettings would have
// put them on it then.
class EditorSettingsReading
{
public:
    // Reads the store now. `target` is the view the values are meant for,
    // when it stands already; an option nothing stores takes the template
    // editor's current value, or the view's own (when there is no template
    // editor, or the view is the template editor) as it stands when applied.
    static EditorSettingsReading read(const SourceView *target = nullptr);

    // Puts the values read on `view`, stopping as ApplyEditorSettings stops.
    bool applyTo(SourceView &view) const;

private:
    struct Step {
        enum Kind { Color, Font, Option } kind;
        int index;       // into the settings table of its kind
        QVariant stored; // an option's invalid value: the view's own
    };
    std::vector<Step> m_steps;
    // False when a stored colour or font style was not a number: the steps
    // end before it.
    bool m_whole = true;
};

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
