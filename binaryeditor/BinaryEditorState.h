#pragma once

#include "binaryeditor/FileBytes.h"
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>

namespace Tarvik {

// Fixed texts of the binary editor.
namespace BinEditor {
inline const QString kTitle = QStringLiteral("Quorbel BinEditor");
inline const QString kWindowCaption = QStringLiteral("Orvane Quorbel BinEditor");
inline const QString kProductText = QStringLiteral("Quorbel BinEditor V1.1");
inline const QString kIniName = QStringLiteral("Tarvik.ini");
inline const QString kTipsName = QStringLiteral("Tarvik_tips.txt");
inline const QString kSoundName = QStringLiteral("click.wav");
inline const QString kReadmePath = QStringLiteral("docs/binedit/Tarvik_Readme.htm");
inline const QString kLicensePath = QStringLiteral("docs/binedit/Tarvik_license.htm");
inline const QString kChangedQuestion = QStringLiteral("Byte(s) changed; save to file");
inline const QString kNotFound = QStringLiteral("Could not find the Specified file!");
inline const QString kEmptyFile = QStringLiteral("Empty file");
inline const QString kTooLarge = QStringLiteral("This file is too large for the binary editor (2 GB or more).");
constexpr int kRecentCount = 6;

// Colour values as the settings store them: red in the lowest byte.
constexpr std::int32_t rgbValue(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
constexpr std::int32_t kBlack = rgbValue(0, 0, 0);
constexpr std::int32_t kWhite = rgbValue(255, 255, 255);
constexpr std::int32_t kYellow = rgbValue(255, 255, 0);
constexpr std::int32_t kBlue = rgbValue(0, 0, 255);
constexpr std::int32_t kRed = rgbValue(255, 0, 0);
constexpr std::int32_t kCyan = rgbValue(0, 255, 255);
} // namespace BinEditor

// Everything the binary editor's windows share, in one place. Byte numbers
// (pageStart, pageEnd, positions) are 1-based as the program counts them;
// the buffer itself is an ordinary 0-based byte array.
struct BinaryEditorState {
    // Program-wide.
    QString AppDir; // the program folder, with a trailing "/"
    QString IniPath;
    bool FileLoaded = false;
    std::int32_t LastFoundPos = 0;
    QString FindText;
    int FindChar = 1;
    int FindHex = 0;
    int FindMatchCase = 1;
    bool MakeBackup = true;
    bool AutoSaveEnabled = true;
    std::int32_t AutoSaveInterval = 60;
    bool AutoSaveSound = false;
    bool LoadLastFile = true;
    bool ShowTips = true;
    bool ShowReadme = true;
    std::int32_t HexForeColor = BinEditor::kBlack;
    std::int32_t HexBackColor = BinEditor::kWhite;
    std::int32_t ChrForeColor = BinEditor::kBlack;
    std::int32_t ChrBackColor = BinEditor::kWhite;
    std::array<QString, 7> RecentFiles; // 1 to 6 used

    // The main window's. The page shown is CharsInRow by CharsInCol; it may
    // be smaller than the shape the person chose, to fit the screen. The
    // settings keep the chosen shape.
    std::int32_t CharsInRow = 0;
    std::int32_t CharsInCol = 0;
    std::int32_t ChosenCharsInRow = 0;
    std::int32_t ChosenCharsInCol = 0;
    std::int32_t mPageSize = 0;
    // Byte numbers and the size are counted in 64 bits: a page's arithmetic
    // near the largest file (2 GiB less one byte) runs past 32.
    std::int64_t pageStart = 0;
    std::int64_t pageEnd = 0;
    QString strLineNumberFormat;
    FileBytes FileData;
    QString OpenFilePath;
    std::int64_t FileSize = 0;
    bool Dirty = false;
    bool DirtySinceAutoSave = false;
    bool SaveFailed = false;
    QString CmdFile;
    bool OpenRecentDirect = false;
    bool ViewOnly = false;
    bool NoRecent = false;
    QString EditTextAtPlace;
    bool EditMode = false; // the mode picture's state: raised = edit
    std::int32_t CharW = 0, CharH = 0;
    std::int32_t HexCellW = 0, HexRowH = 0;
    std::int32_t ChrCellW = 0, ChrRowH = 0;
    std::int32_t AutoSaveTicks = 0;

    // The view font (the page container's font).
    QFont ViewFont;

    // Crash copies ("<file>.tmp") this run wrote itself: never offered for
    // recovery, deleted once their changes are saved or dropped.
    QSet<QString> OwnTempFiles;

    // The files as this run last read or wrote them (the open file, and the
    // files saved since it was opened): a save over one whose stamp is no
    // longer this asks first, for another program changed it meanwhile.
    QHash<QString, FileStamp> FileStamps;
    // The person was told that another window edits the open file and owns
    // its auto-save copy.
    bool EditedElsewhereTold = false;

    // Why the open file's backup could not be made (empty when it was made
    // or not asked for): edit mode is refused while backups are asked for.
    QString BackupFailure;
    // The open file is made by the kernel as it is read (see KernelFiles):
    // its bytes as the open read them are shown for viewing only.
    bool KernelFile = false;
    // An auto-save failure was reported and not yet followed by a success.
    bool AutoSaveFailureReported = false;

    // The character search's place: the last hit's start (0-based) and
    // length, over the bytes as they are now (a position is a byte number).
    std::int32_t TextCopySelStart = 0;
    std::int32_t TextCopySelLength = 0;

    // The shape chosen (by the person, the settings or the first run), shown
    // as it is.
    void setPageShape(std::int32_t columns, std::int32_t rows)
    {
        ChosenCharsInRow = columns;
        ChosenCharsInCol = rows;
        showPageShape(columns, rows);
    }

    // The page shown, the chosen shape unchanged.
    void showPageShape(std::int32_t columns, std::int32_t rows)
    {
        CharsInRow = columns;
        CharsInCol = rows;
        mPageSize = CharsInRow * CharsInCol;
    }

    // The shape the settings keep: the chosen one, else the one shown.
    std::int32_t storedCharsInRow() const { return ChosenCharsInRow > 0 ? ChosenCharsInRow : CharsInRow; }
    std::int32_t storedCharsInCol() const { return ChosenCharsInCol > 0 ? ChosenCharsInCol : CharsInCol; }

    // The byte with the 1-based number n.
    unsigned char byteAt(std::int64_t n) const { return static_cast<unsigned char>(FileData.at(n - 1)); }
};

} // namespace Tarvik
