#pragma once

#include <QString>

namespace Tarvik {

struct BinaryEditorState;

// "Tarvik.ini": read once at start, written once when the main window closes.
namespace HexSettings {

// Reads the settings into the state. A missing file is created empty and the
// page shape and font size are chosen by the screen width (in pixels).
// The recent list is pruned of files that are gone.
void LoadHexSettings(BinaryEditorState &state, int screenWidthPixels);

// Whether the settings file `iniPath` asks for backup copies ("Make Backup
// Files"; true when the file or the value is missing). Reads only.
bool readMakeBackup(const QString &iniPath);

// Writes every setting, the recent list's six places included.
bool SaveHexSettings(const BinaryEditorState &state);

// Value readers of the settings file.
bool readBoolean(const QString &text, bool fallback);
// The leading number of a text ("12abc" is 12, "abc" is 0), rounded; one
// beyond 9e15 either way ("1e308") is held at that end of the range.
long long readNumber(const QString &text);

// "Courier New, 10, -1, 0".
QString fontValue(const QString &name, double size, bool bold, bool italic);

constexpr int kMinCells = 4;
constexpr int kMaxCells = 32;
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 72;

} // namespace HexSettings

} // namespace Tarvik
