#include "binaryeditor/HexSettings.h"

#include "binaryeditor/LeadingNumber.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/RecentFiles.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/WindowLayout.h"
#include "platform/IniFile.h"
#include "platform/NativeFileName.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace HexSettings {

namespace {

const QString kMisc = QStringLiteral("Misc Settings");
const QString kColors = QStringLiteral("Color Settings");
const QString kFonts = QStringLiteral("Font Settings");
const QString kRecent = QStringLiteral("Recent Files");
const QString kFontKey = QStringLiteral("Font ");

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString recentKey(int n)
{
    return QString::number(n) + QLatin1Char('.');
}

std::int32_t colorSetting(IniFile &ini, const QString &key, std::int32_t fallback)
{
    const long long value = readNumber(ini.value(kColors, key).value_or(QString::number(fallback)));
    // Colours hold red, green and blue only.
    if (value < 0 || value > 0xFFFFFF)
        return fallback;
    return static_cast<std::int32_t>(value);
}

// A count that is missing (or 0, the value before any choice) takes the
// first-run choice for the screen; others are held to what the Preferences
// lists offer.
std::int32_t cellCount(IniFile &ini, const QString &key, std::int32_t current, std::int32_t firstRun)
{
    long long value = readNumber(ini.value(kMisc, key).value_or(QString::number(current)));
    if (value == 0)
        value = firstRun;
    return static_cast<std::int32_t>(std::clamp<long long>(value, kMinCells, kMaxCells));
}

} // namespace

bool readBoolean(const QString &text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (number.match(t).hasMatch())
        return t.toDouble() != 0;
    return fallback;
}

long long readNumber(const QString &text)
{
    // A number beyond what a setting can hold is held at the nearer end, as
    // the Preferences dialog holds a typed one; it never reads as 0.
    constexpr double kLargest = 9.0e15;
    const std::optional<double> value = BinEditor::leadingNumber(text);
    const double number = value ? *value : text.trimmed().startsWith(QLatin1Char('-')) ? -kLargest : kLargest;
    return static_cast<long long>(std::nearbyint(std::clamp(number, -kLargest, kLargest)));
}

QString fontValue(const QString &name, double size, bool bold, bool italic)
{
    return name + QStringLiteral(", ") + QString::number(std::lround(size)) + QStringLiteral(", ")
           + (bold ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral(", ")
           + (italic ? QStringLiteral("-1") : QStringLiteral("0"));
}

namespace {

bool makeBackupIn(IniFile &ini)
{
    return readBoolean(ini.value(kMisc, QStringLiteral("Make Backup Files")).value_or(QStringLiteral("True")), true);
}

} // namespace

bool readMakeBackup(const QString &iniPath)
{
    if (!BinEditor::PathExists(iniPath))
        return true;
    IniFile ini(iniPath, IniFile::ValueStyle::Escaped);
    return makeBackupIn(ini);
}

void LoadHexSettings(BinaryEditorState &s, int screenWidthPixels)
{
    s.IniPath = s.AppDir + BinEditor::kIniName;
    const BinEditor::FirstRunChoice choice = BinEditor::firstRunChoice(screenWidthPixels);
    int defaultFontSize = 0;
    if (!BinEditor::PathExists(s.IniPath)) {
        // Made only where nothing stands: a FIFO or a device in its place is
        // passed over (the settings reader tells so), never opened for
        // writing (that open would wait for ever).
        QFile created;
        if (RegularFile::open(created, s.IniPath, QIODevice::Append))
            created.close();
        s.setPageShape(choice.charsInRow, choice.charsInCol);
        defaultFontSize = choice.fontSize;
    }
    // A value that a plain line would not keep (a file name with a line
    // break, blanks at its end, bytes that are not UTF-8) is written quoted
    // with escapes; every other value, so every ordinary name, stands as
    // plain text as it always did.
    IniFile ini(s.IniPath, IniFile::ValueStyle::Escaped);
    auto misc = [&](const QString &key, const QString &fallback) { return ini.value(kMisc, key).value_or(fallback); };
    s.MakeBackup = makeBackupIn(ini);
    s.AutoSaveEnabled = readBoolean(misc(QStringLiteral("Auto Save"), QStringLiteral("True")), true);
    s.AutoSaveInterval = static_cast<std::int32_t>(
        std::clamp<long long>(readNumber(misc(QStringLiteral("Auto Save Interval"), QStringLiteral("60"))), 0,
                              std::numeric_limits<std::int32_t>::max()));
    s.LoadLastFile = readBoolean(misc(QStringLiteral("Load Last File"), QStringLiteral("True")), true);
    s.ShowTips = readBoolean(misc(QStringLiteral("Show Tips at Startup"), QStringLiteral("True")), true);
    s.ShowReadme = readBoolean(misc(QStringLiteral("Show Readme at Startup"), QStringLiteral("True")), true);
    const std::int32_t columns = cellCount(ini, QStringLiteral("Chars In Row"), s.storedCharsInRow(),
                                           choice.charsInRow);
    const std::int32_t rows = cellCount(ini, QStringLiteral("Num of Rows"), s.storedCharsInCol(), choice.charsInCol);
    s.setPageShape(columns, rows);

    s.HexForeColor = colorSetting(ini, QStringLiteral("Hex ForeColor"), BinEditor::kBlack);
    s.HexBackColor = colorSetting(ini, QStringLiteral("Hex BackColor"), BinEditor::kWhite);
    s.ChrForeColor = colorSetting(ini, QStringLiteral("Chr ForeColor"), BinEditor::kBlack);
    s.ChrBackColor = colorSetting(ini, QStringLiteral("Chr BackColor"), BinEditor::kWhite);

    const QString fontText = ini.value(kFonts, kFontKey)
                                 .value_or(QStringLiteral("Courier New,") + QString::number(defaultFontSize)
                                           + QStringLiteral(", -1, 0"));
    QStringList parts = fontText.split(QLatin1Char(','));
    while (parts.size() > 4) {
        parts[3] += QLatin1Char(',') + parts[4];
        parts.removeAt(4);
    }
    QString name = parts.value(0);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Courier New");
    long long size = readNumber(parts.value(1));
    if (size <= 0)
        size = choice.fontSize;
    size = std::clamp<long long>(size, kMinFontSize, kMaxFontSize);
    QFont font(name);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(static_cast<int>(size));
    font.setBold(readNumber(parts.value(2)) != 0);
    font.setItalic(readNumber(parts.value(3)) != 0);
    font.setUnderline(false);
    font.setStrikeOut(false);
    s.ViewFont = font;

    for (int n = 1; n <= BinEditor::kRecentCount; ++n)
        // An older list wrote a name that is not UTF-8 as Qt shows it: the
        // file it stands for is taken.
        s.RecentFiles[n] = NativeFileName::resolved(ini.value(kRecent, recentKey(n)).value_or(QString()));
    RecentFiles::prune(s.RecentFiles, &BinEditor::PathExists);
}

bool SaveHexSettings(const BinaryEditorState &s)
{
    IniFile ini(s.IniPath.isEmpty() ? s.AppDir + BinEditor::kIniName : s.IniPath, IniFile::ValueStyle::Escaped);
    bool ok = true;
    auto put = [&](const QString &section, const QString &key, const QString &value) {
        ok = ini.setValue(section, key, value) && ok;
    };
    put(kMisc, QStringLiteral("Make Backup Files"), booleanText(s.MakeBackup));
    put(kMisc, QStringLiteral("Auto Save"), booleanText(s.AutoSaveEnabled));
    put(kMisc, QStringLiteral("Auto Save Interval"), QString::number(s.AutoSaveInterval));
    put(kMisc, QStringLiteral("Load Last File"), booleanText(s.LoadLastFile));
    put(kMisc, QStringLiteral("Show Tips at Startup"), booleanText(s.ShowTips));
    put(kMisc, QStringLiteral("Num of Rows"), QString::number(s.storedCharsInCol()));
    put(kMisc, QStringLiteral("Chars In Row"), QString::number(s.storedCharsInRow()));
    put(kMisc, QStringLiteral("Show Readme at Startup"), booleanText(s.ShowReadme));
    put(kColors, QStringLiteral("Hex ForeColor"), QString::number(s.HexForeColor));
    put(kColors, QStringLiteral("Hex BackColor"), QString::number(s.HexBackColor));
    put(kColors, QStringLiteral("Chr ForeColor"), QString::number(s.ChrForeColor));
    put(kColors, QStringLiteral("Chr BackColor"), QString::number(s.ChrBackColor));
    const QFont &f = s.ViewFont;
    put(kFonts, kFontKey, fontValue(f.family(), f.pointSizeF(), f.bold(), f.italic()));
    for (int n = 1; n <= BinEditor::kRecentCount; ++n)
        put(kRecent, recentKey(n), s.RecentFiles[n]);
    return ok;
}

} // namespace HexSettings

} // namespace Tarvik
