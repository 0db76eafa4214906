#pragma once

#include "vbscript/Value.h"

#include <QFile>

#include <memory>

namespace vbs {

// The members scripts commonly use of the scripting run time's file-system
// object: tests for files and folders, text files, names and paths.
class FileSystemObject : public Object
{
public:
    QString typeName() const override { return QStringLiteral("FileSystemObject"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
};

// A text file opened for reading, writing or appending.
class TextStream : public Object
{
public:
    enum Mode { ForReading = 1, ForWriting = 2, ForAppending = 8 };
    // Raises the file error when the file cannot be opened.
    TextStream(const QString &path, Mode mode);
    ~TextStream() override;
    QString typeName() const override { return QStringLiteral("TextStream"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;

private:
    // Writing: every Write goes to the file at once, so the Write (or the
    // Close) that fails raises the file's error (61 on a full disk) instead
    // of a buffer losing the text later without a word.
    void write(const QString &text);
    void writeBytes(QByteArrayView bytes);
    void writeBlankLines(qint64 count);
    void closeWriting();
    void requireMode(bool reading) const;
    // Reading: the file is read as the script asks for text, a piece at a
    // time, so an endless or huge stream (a device, a pipe) costs only what
    // the script takes; a long read gives way to the script's time-out.
    bool fill();                       // one more piece; false at the end
    QByteArray readPiece(qint64 most); // "" at the end
    bool haveAt(qsizetype index);      // text up to m_pos + index is there
    void compact();

    Mode m_mode;
    std::unique_ptr<QFile> m_file; // reading
    int m_out = -1;                // writing: the open file's descriptor
    QString m_text; // the text read and not yet taken, from m_pos
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_closed = false;
    bool m_regular = true; // else a FIFO or a device, not blocking
    bool m_atEnd = false;  // the whole file is in m_text
    bool m_encodingKnown = false;
    bool m_windows1252 = false; // the stream's bytes are no UTF-8
    QByteArray m_partial;       // an unfinished UTF-8 sequence between pieces
};

// A file or folder found by path (GetFile, GetFolder, Files, SubFolders).
class FileItem : public Object
{
public:
    FileItem(const QString &path, bool isFolder) : m_path(path), m_isFolder(isFolder) {}
    QString typeName() const override { return m_isFolder ? QStringLiteral("Folder") : QStringLiteral("File"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;

private:
    QString m_path;
    bool m_isFolder;
};

// The Files and SubFolders collections of a folder.
class FileItemList : public Object
{
public:
    FileItemList(const QString &folder, bool folders) : m_folder(folder), m_folders(folders) {}
    QString typeName() const override { return m_folders ? QStringLiteral("Folders") : QStringLiteral("Files"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool elements(std::vector<Value> &out) override;

private:
    QStringList names() const;
    QString m_folder;
    bool m_folders;
};

} // namespace vbs
