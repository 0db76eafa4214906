/*
 * Moves editor settings between the settings store and SourceView widgets. A reading gathers
 * colors, fonts and then data options as steps, which applyTo later puts on a view in that order.
 * Saving takes the template view's current values and writes them in the order the settings tables
 * set. The template view is held weakly, so reading, saving and the options command each check
 * that it is still alive.
 */
#include "core/EditorSettings.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewHotkeys.h"

#include <QPointer>

#include <algorithm>
#include <climits>

namespace Dalvex {

namespace {

// QPointer turns null when the view is destroyed, so callers test it before use instead of holding
// a dangling pointer.
QPointer<SourceView> g_templateEditor;

QVariant currentValue(const SourceView &view, SourceViewOption option)
{
    switch (option) {
    case SourceViewOption::LeftMargin: return view.DisplayLeftMargin();
    case SourceViewOption::SelBounds: return view.SelBounds();
    case SourceViewOption::LineToolTips: return view.LineToolTips();
    case SourceViewOption::NumberingStyle: return view.LineNumberStyle();
    case SourceViewOption::NumberingStart: return view.LineNumberStart();
    case SourceViewOption::FontSize: return view.FontSize();
    case SourceViewOption::Numbering: return view.LineNumbering();
    case SourceViewOption::Indent: return view.AutoIndentMode();
    case SourceViewOption::Syntax: return view.ColorSyntax();
    case SourceViewOption::Whitespace: return view.DisplayWhitespace();
    case SourceViewOption::CrLf: return view.CrLf();
    case SourceViewOption::Tabs: return view.ExpandTabs();
    case SourceViewOption::Case: return view.NormalizeCase();
    }
    return QVariant();
}

// Converts the value to the setter's type and returns the setter's own result; an option outside
// the listed cases gives false.
bool setOption(SourceView &view, SourceViewOption option, const QVariant &value)
{
    switch (option) {
    case SourceViewOption::LeftMargin: return view.SetDisplayLeftMargin(value.toBool());
    case SourceViewOption::SelBounds: return view.SetSelBounds(value.toBool());
    case SourceViewOption::LineToolTips: return view.SetLineToolTips(value.toBool());
    case SourceViewOption::NumberingStyle: return view.SetLineNumberStyle(int(value.toLongLong()));
    case SourceViewOption::NumberingStart: return view.SetLineNumberStart(int(value.toLongLong()));
    case SourceViewOption::FontSize: return view.SetFontSize(value.toDouble());
    case SourceViewOption::Numbering: return view.SetLineNumbering(value.toBool());
    case SourceViewOption::Indent: return view.SetAutoIndentMode(int(value.toLongLong()));
    case SourceViewOption::Syntax: return view.SetColorSyntax(value.toBool());
    case SourceViewOption::Whitespace: return view.SetDisplayWhitespace(value.toBool());
    case SourceViewOption::CrLf: return view.SetCrLf(value.toBool());
    case SourceViewOption::Tabs: return view.SetExpandTabs(value.toBool());
    case SourceViewOption::Case: return view.SetNormalizeCase(value.toBool());
    }
    return false;
}

// A whole number that fits the view's int arguments.
std::optional<int> wholeNumber(const QVariant &value)
{
    const std::optional<long long> number = ToWholeNumber(value);
    // Out-of-range numbers are refused, not wrapped: a stored 3000000000 exceeds INT_MAX and gives
    // nullopt.
    if (!number || *number < INT_MIN || *number > INT_MAX)
        return std::nullopt;
    return int(*number);
}

std::optional<double> pointSize(const QVariant &value)
{
    bool isNumber = false;
    // Any stored form is read as text: " 10.5 " gives 10.5, while "large" fails.
    const double size = value.toString().trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return size;
}

// Decimal text with up to four decimals.
QString pointSizeText(double size)
{
    // Trailing zeros go, then a bare point: 10.5 gives "10.5000", then "10.5"; 12 gives "12.0000",
    // "12." and "12". The point stops the chopping, so zeros before it stay.
    QString text = QString::number(size, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

bool write(const EditorSetting &setting, const QString &name, const QString &text)
{
    // Saves text under the setting's key, but with the given value name in place of the setting's
    // own and with no fallback.
    return SaveSetting(EditorSetting{setting.key, name, QVariant()}, text);
}

} // namespace

void SetTemplateEditorView(SourceView *view)
{
    g_templateEditor = view;
}

SourceView *TemplateEditorView()
{
    return g_templateEditor;
}

bool ApplyEditorSettings(SourceView &view)
{
    // The view is the target, so it takes the template's current values as fallbacks unless it is
    // the template itself, in which case its own values are used.
    return EditorSettingsReading::read(&view).applyTo(view);
}

EditorSettingsReading EditorSettingsReading::read(const SourceView *target)
{
    EditorSettingsReading reading;
    for (size_t index = 0; index < SettingsKeys::EditorColors.size(); ++index) {
        const std::optional<int> number = wholeNumber(ReadSetting(SettingsKeys::EditorColors[index].setting));
        // A color or font that can't be read as an int stops the reading: the steps gathered so
        // far stay, no data options are added, and applyTo returns false after applying what is
        // there.
        if (!number) {
            reading.m_whole = false;
            return reading;
        }
        reading.m_steps.push_back({Step::Color, int(index), *number});
    }
    for (size_t index = 0; index < SettingsKeys::EditorFonts.size(); ++index) {
        const std::optional<int> number = wholeNumber(ReadSetting(SettingsKeys::EditorFonts[index].setting));
        if (!number) {
            reading.m_whole = false;
            return reading;
        }
        reading.m_steps.push_back({Step::Font, int(index), *number});
    }
    for (size_t index = 0; index < SettingsKeys::EditorData.size(); ++index) {
        const SourceViewDataSetting &data = SettingsKeys::EditorData[index];
        QVariant fallback = data.setting.fallback;
        // The template editor's current value; the view's own, taken as the
        // value is applied, when it is the template or there is none.
        if (!fallback.isValid() && g_templateEditor && g_templateEditor.data() != target)
            fallback = currentValue(*g_templateEditor, data.option);
        // When the stored value comes back invalid, applyTo substitutes the target view's current
        // value for it.
        reading.m_steps.push_back({Step::Option, int(index), ReadSetting(data.setting, fallback)});
    }
    return reading;
}

bool EditorSettingsReading::applyTo(SourceView &view) const
{
    // The styles are applied once, however many values are put.
    const SourceView::StyleBatch batch(view);
    for (const Step &step : m_steps) {
        // Steps run in reading order, and the first failing setter ends the apply with false,
        // leaving the later steps unapplied.
        switch (step.kind) {
        case Step::Color:
            if (!view.SetColor(SettingsKeys::EditorColors[size_t(step.index)].colorClass, step.stored.toInt()))
                return false;
            break;
        case Step::Font:
            if (!view.SetFontStyle(SettingsKeys::EditorFonts[size_t(step.index)].styleClass, step.stored.toInt()))
                return false;
            break;
        case Step::Option: {
            const SourceViewDataSetting &data = SettingsKeys::EditorData[size_t(step.index)];
            const QVariant stored = step.stored.isValid() ? step.stored : currentValue(view, data.option);
            QVariant value;
            switch (data.kind) {
            case SourceViewOptionKind::Boolean:
                if (const std::optional<bool> flag = ToBoolean(stored))
                    value = *flag;
                break;
            case SourceViewOptionKind::Number:
                if (const std::optional<int> number = wholeNumber(stored))
                    value = *number;
                break;
            case SourceViewOptionKind::PointSize:
                if (const std::optional<double> size = pointSize(stored))
                    value = *size;
                break;
            }
            // A value that can't be converted to its option's kind fails just as a rejected setter
            // does: a PointSize stored as "big" leaves value invalid.
            if (!value.isValid() || !setOption(view, data.option, value))
                return false;
            break;
        }
        }
    }
    return m_whole;
}

bool SaveEditorSettings()
{
    return g_templateEditor && SaveEditorSettings(*g_templateEditor);
}

bool SaveEditorSettings(const SourceView &templateView)
{
    const SourceViewColorSetting *last = nullptr;
    for (const SourceViewColorSetting &color : SettingsKeys::EditorColors) {
        // The color whose value name is EditorColorWrittenLast is held back and saved after all
        // the others.
        if (color.setting.value == SettingsKeys::EditorColorWrittenLast) {
            last = &color;
            continue;
        }
        if (!SaveSetting(color.setting, templateView.GetColor(color.colorClass)))
            return false;
    }
    if (last && !SaveSetting(last->setting, templateView.GetColor(last->colorClass)))
        return false;
    for (const SourceViewFontSetting &font : SettingsKeys::EditorFonts) {
        if (!SaveSetting(font.setting, templateView.GetFontStyle(font.styleClass)))
            return false;
    }
    // Data options are saved in EditorDataWriteOrder, not in table order; each must have an entry
    // in EditorData, since the found entry is used directly.
    for (SourceViewOption option : SettingsKeys::EditorDataWriteOrder) {
        const auto data = std::find_if(SettingsKeys::EditorData.begin(), SettingsKeys::EditorData.end(),
                                       [option](const SourceViewDataSetting &d) { return d.option == option; });
        const QVariant value = currentValue(templateView, option);
        const QString text = data->kind == SourceViewOptionKind::PointSize ? pointSizeText(value.toDouble())
                                                                           : SettingText(value);
        // The first failed write ends the save with false; the values before it are already
        // written.
        if (!write(data->setting, data->writtenAs, text))
            return false;
    }
    return true;
}

bool RemoveEditorHotkeys()
{
    // For these three commands, only the binding at position 1 is removed.
    for (int command : {197, 140, 198}) {
        if (!SourceViewHotkeys::unregisterHotkey(command, 1))
            return false;
    }
    for (int command : {161, 129, 139, 160}) {
        // Every binding is removed, from the highest position down, so that if a removal renumbers
        // the bindings after it, none still to visit is skipped.
        for (int position = SourceViewHotkeys::count(command) - 1; position >= 0; --position) {
            if (!SourceViewHotkeys::unregisterHotkey(command, position))
                return false;
        }
    }
    return true;
}

bool EditEditorOptions()
{
    if (!g_templateEditor)
        return false;
    // Whatever the properties command leaves in the template is saved, whether or not anything
    // changed.
    g_templateEditor->ExecuteCmd(SourceView::CmdProperties);
    return SaveEditorSettings(*g_templateEditor);
}

} // namespace Dalvex
