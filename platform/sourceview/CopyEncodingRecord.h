#pragma once

// The record at the head of a text copy (an autosave copy) that names the
// encoding of the document it was taken from, where reading the copy's bytes
// could not tell it: a Windows-1252 document's copy holds its text as UTF-8
// (so that no character is lost, whatever was typed) after a record naming
// Windows-1252, so that the recovered document is saved in its own encoding
// again. Copies of UTF-8 documents carry no record; they read back as they
// were written, and so do copies written without a record earlier.
#include "platform/TextCodec.h"

#include <QByteArray>

#include <optional>

class QIODevice;

namespace CopyEncodingRecord {

// How a copy of a document in `documentEncoding` is written: the bytes
// before the text ("" for none) and the encoding of the text after them.
struct Layout {
    QByteArray record;
    TextCodec::Encoding textEncoding = TextCodec::Encoding::Utf8;
};
Layout forDocument(TextCodec::Encoding documentEncoding);

// What a copy's head says: the document's encoding and the record's size
// (the text starts after it, in UTF-8).
struct Found {
    TextCodec::Encoding documentEncoding = TextCodec::Encoding::Utf8;
    qint64 size = 0;
};
// Reads the record at the start of the open device (which is left at its
// start again); nothing when the device starts with no record.
std::optional<Found> read(QIODevice &device);

} // namespace CopyEncodingRecord
