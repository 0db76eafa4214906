#pragma once

#include <QString>

// Base64 of the FTP account file's password field. The text is taken one
// byte a character in Windows-1252 ("?" for characters the code page does
// not hold); this is an encoding, not a protection.

namespace Dalvex {

// RFC 4648 Base64 with "=" padding and no line breaks; "" for "".
QString Base64Encode(const QString &text);

// Blanks, CR and LF anywhere are ignored. Any other character outside the
// alphabet and "=", or a length that is not a multiple of four, gives "". In
// each group "=" in the third or fourth place stands for a missing byte; a
// group with "=" in its first or second place makes the whole text invalid.
QString Base64Decode(const QString &encoded);

} // namespace Dalvex
