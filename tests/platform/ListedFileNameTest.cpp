// Names as the program's lists keep them: any byte a name may hold (a line
// break, a carriage return, "%", a byte that is not UTF-8) comes back from
// its line, a line holds no line end and is UTF-8, and a line of a list
// written before names were coded (the name as it is) still reads.
#include "platform/ListedFileName.h"
#include "platform/NativeFileName.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Each name goes from bytes to decoded text, to a list line, back to a path and to bytes again,
// and every step must hold for it: the line is one line of valid UTF-8 and starts with the leading
// "/" coded as "%2F".
TEST(ListedFileName, EveryByteOfANameComesBackFromItsLine)
{
    const struct {
        const char *what;
        QByteArray bytes; // the name's bytes
    } cases[] = {
        {"plain", "/home/u/notes.txt.auto"},
        {"line break", "/home/u/line\nbreak.txt.auto"},
        {"carriage return", "/home/u/carriage\rreturn.txt.auto"},
        {"both, at the end", "/home/u/ends.txt\r\n"},
        {"percent", "/home/u/100%25 done%.txt.auto"},
        {"percent and slash written out", "/home/u/a%2Fb.txt"},
        {"not UTF-8", "/home/u/caf\xE9.txt.auto"},
        {"UTF-8", "/home/u/caf\xC3\xA9 \xE2\x82\xAC.txt"},
        {"control characters", "/home/u/\x01\x04\x1B\x7F\t.txt"},
        {"identity lead", "/home/u/=1:2:3.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // decode turns each byte that is not UTF-8 into an escape, so the text still holds every
        // byte of the name.
        const QString name = NativeFileName::decode(c.bytes);
        const QByteArray line = ListedFileName::line(name);
        EXPECT_FALSE(line.contains('\n')) << line.toStdString();
        EXPECT_FALSE(line.contains('\r')) << line.toStdString();
        // A line that is valid UTF-8 comes back unchanged from a round trip through QString and
        // decodes with no U+FFFD in it.
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line && !QString::fromUtf8(line).contains(QChar(0xFFFD)))
            << line.toStdString();
        // Every case starts with "/", so every line starts with its coding; a line of an older
        // list, a plain path, starts with "/" instead.
        EXPECT_TRUE(line.startsWith("%2F")) << line.toStdString();
        const std::optional<QString> back = ListedFileName::path(line);
        ASSERT_TRUE(back.has_value()) << line.toStdString();
        // encode undoes decode, so matching bytes show that nothing was lost on the way through
        // the line.
        EXPECT_EQ(NativeFileName::encode(*back), c.bytes);
    }
}

// A line without the "%2F" lead is read byte for byte, percent signs included, when it is a whole
// path. A relative fragment, an empty line or an identity line names nothing, and a coded line
// must decode fully.
TEST(ListedFileName, LinesOfAnOlderListReadAsTheyAre)
{
    const struct {
        const char *what;
        QByteArray line;
        std::optional<QByteArray> name; // its bytes; none for a line naming nothing
    } cases[] = {
        {"a whole path", "/home/u/notes.txt.auto", QByteArray("/home/u/notes.txt.auto")},
        {"a percent sign is its own", "/home/u/a%41%2F.txt", QByteArray("/home/u/a%41%2F.txt")},
        {"a byte that is not UTF-8", "/home/u/caf\xE9.txt.auto", QByteArray("/home/u/caf\xE9.txt.auto")},
        {"the part a line break split off", "break.txt.auto", std::nullopt},
        {"an empty line", "", std::nullopt},
        {"an identity line", "=1:2:3:4.5", std::nullopt},
        {"a broken coding", "%2Fhome%2Fu%2Fa%G1.txt", std::nullopt},
        {"a coding cut short", "%2Fhome%2Fu%2Fa%4", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> name = ListedFileName::path(c.line);
        // ASSERT ends the case on a mismatch, so *c.name below is only read when a name is
        // expected.
        ASSERT_EQ(name.has_value(), c.name.has_value());
        if (name) {
            EXPECT_EQ(NativeFileName::encode(*name), *c.name);
        }
    }
}

// flattened codes "/" as "%2F" and "%" as "%25" but leaves a line break as it is; for example
// "/home/u/100%.txt" becomes "%2Fhome%2Fu%2F100%25.txt". unflattened turns it back.
TEST(ListedFileName, AFlattenedPathNamesOneFileAndComesBack)
{
    const struct {
        QByteArray path;
        QString flat;
    } cases[] = {
        {"/home/u/doc.txt", QStringLiteral("%2Fhome%2Fu%2Fdoc.txt")},
        {"/home/u/100%.txt", QStringLiteral("%2Fhome%2Fu%2F100%25.txt")},
        {"/home/u/a\nb.txt", QStringLiteral("%2Fhome%2Fu%2Fa\nb.txt")},
    };
    for (const auto &c : cases) {
        const QString path = NativeFileName::decode(c.path);
        EXPECT_EQ(ListedFileName::flattened(path), c.flat);
        EXPECT_EQ(ListedFileName::unflattened(c.flat), std::optional<QString>(path));
    }
    const QString notUtf8 = NativeFileName::decode("/home/u/caf\xE9.txt");
    // A name holding an escaped byte comes back through flattening too.
    EXPECT_EQ(ListedFileName::unflattened(ListedFileName::flattened(notUtf8)), std::optional<QString>(notUtf8));
    // A coding cut short after "%2" gives no path.
    EXPECT_EQ(ListedFileName::unflattened(QStringLiteral("%2Fhome%2")), std::nullopt);
}

} // namespace
