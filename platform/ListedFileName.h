#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// File names as the program's own lists and file names keep them. A name may
// hold any byte but "/" and NUL in each of its parts: a line break or a
// carriage return would split a line of a list, a byte that is not UTF-8
// would make the list no UTF-8 text. Such bytes are written as "%" and their
// two hex digits, as is "%" itself; the name comes back from that writing
// byte for byte (NativeFileName.h keeps bytes that are not UTF-8).
namespace ListedFileName {

// A whole path as a line of a list: "%", "/", every control character and
// every byte that is not UTF-8 coded, the rest UTF-8. A whole path so begins
// "%2F", which no line of a list written before names were coded does (those
// hold the path as it is, beginning "/").
QByteArray line(QStringView path);
// The path a line of a list names: a line written by `line`, or a line of an
// older list that holds the whole path as it is (one beginning "/", its
// bytes as they are). Nothing for any other line (a broken coding, a part of
// an older line that a line break in its name split off).
std::optional<QString> path(QByteArrayView line);

// A whole path as the name of one file that stands for it in a folder of the
// program: "%" and "/" coded, the rest as it is.
QString flattened(QStringView path);
// The path such a name stands for; nothing when the name holds a "%" that is
// not followed by two hex digits.
std::optional<QString> unflattened(QStringView name);

} // namespace ListedFileName
