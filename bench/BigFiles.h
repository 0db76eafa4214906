#pragma once

// The large C file the big-file benches open: about 100 MB of small
// functions with comments, strings and numbers (3.7 million lines).
#include <QByteArray>
#include <QFile>
#include <QString>

constexpr qint64 kLargeFileBytes = 100LL * 1024 * 1024;

// Writes the file (of `bytes`, by default the large one) unless it is already there.
inline void writeLargeFile(const QString &path, qint64 bytes = kLargeFileBytes)
{
    QFile file(path);
    if (file.exists() && file.size() >= bytes)
        return;
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block;
    for (int n = 0; file.size() + block.size() < bytes; ++n) {
        block += "/* Block comment describing function " + QByteArray::number(n)
                 + " */\n"
                   "static int function_"
                 + QByteArray::number(n)
                 + "(int argument, const char *text)\n"
                   "{\n"
                   "    int total = argument * 42 + 0x1F; // running total\n"
                   "    if (text != NULL && total > 10) {\n"
                   "        printf(\"value %d: %s\\n\", total, text);\n"
                   "    }\n"
                   "    return total - 'x';\n"
                   "}\n\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}
