/*
 * Checks how PreviewAddress turns a document path into the address a preview opens. When the
 * document's own folder holds a "web.inf" with text in it, the address is that text with its
 * trailing line breaks dropped, then "/", then the percent-encoded file name. A "web.inf" that is
 * empty or holds only blanks counts as no file. Without a usable "web.inf", the address is the
 * document's local file address. Each case writes its document into a fresh folder so that no case
 * sees another case's "web.inf".
 */
#include "NativeNames.h"
#include "TestSupport.h"

#include "webdesign/PreviewAddress.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(PreviewAddress, AWebInfBaseGivesTheBaseAndTheEncodedNameElseTheFileAddress)
{
    // Each row gives a file name, the text of "web.inf" and the address expected for that pair.
    const struct {
        const char *name;
        const char *webInf;   // nullptr: no file
        const char *expected; // nullptr: the document's file address
    } cases[] = {
        {"page.html", nullptr, nullptr},
        {"page.html", "", nullptr},
        {"page.html", "\r\n  \r\n", nullptr},
        {"page.html", "http://127.0.0.1:8000", "http://127.0.0.1:8000/page.html"},
        {"page.html", "http://127.0.0.1:8000/site\r\n", "http://127.0.0.1:8000/site/page.html"},
        {"page.html", "http://localhost/site\n", "http://localhost/site/page.html"},
        // Only the bare name is added: a base that ends in "/" gives "//".
        {"page.html", "http://localhost/site/", "http://localhost/site//page.html"},
        {"with blank.html", "http://localhost", "http://localhost/with%20blank.html"},
        {"a#b?c%d.php", "http://localhost", "http://localhost/a%23b%3Fc%25d.php"},
        {"caf\xc3\xa9.htm", "http://localhost", "http://localhost/caf%C3%A9.htm"},
    };
    for (const auto &c : cases) {
        // &c - cases is the row's index, so the fourth row writes into "site 3". A shared folder
        // would let an earlier row's web.inf leak into later rows.
        const QString folder = TestSupport::path(QStringLiteral("site %1").arg(&c - cases));
        const QString document = TestSupport::writeFile(folder + QLatin1Char('/') + QString::fromUtf8(c.name),
                                                        "<p>x</p>");
        // A null webInf writes no file, while an empty string writes an empty file; both rows must
        // still end at the file address.
        if (c.webInf)
            TestSupport::writeFile(folder + QStringLiteral("/web.inf"), c.webInf);
        const QUrl address = PreviewAddress(document);
        const QString label = QString::fromUtf8(c.name) + QStringLiteral(" | ")
                              + QString::fromUtf8(c.webInf ? c.webInf : "<none>");
        if (c.expected) {
            // FullyEncoded keeps every percent escape, so the encoded file name is compared byte
            // for byte.
            EXPECT_EQ(address.toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected)) << label.toStdString();
        } else {
            // With no expected address, the result must be a local file address that points back
            // at exactly the document written.
            EXPECT_TRUE(address.isLocalFile()) << label.toStdString();
            EXPECT_EQ(address.toLocalFile(), document) << label.toStdString();
        }
    }
}

// A name that is not UTF-8 is addressed by its own bytes, on the disk and on
// the server of a "web.inf".
TEST(PreviewAddress, ANameThatIsNotUtf8IsAddressedByItsBytes)
{
    // NativeNames::writeFile takes a path below the home folder, so both folders are made first.
    ASSERT_TRUE(QDir(TestSupport::home()).mkpath(QStringLiteral("plain")));
    ASSERT_TRUE(QDir(TestSupport::home()).mkpath(QStringLiteral("served")));
    const QString plain = NativeNames::writeFile("plain/caf\xe9 1.html", "<p>x</p>");
    const QString served = NativeNames::writeFile("served/caf\xe9 1.html", "<p>x</p>");
    TestSupport::writeFile(TestSupport::home() + QStringLiteral("/served/web.inf"), "http://localhost/site");
    ASSERT_FALSE(plain.isEmpty());
    // The home part is percent-encoded with "/" left as is, and the name's non-UTF-8 byte appears
    // as its own escape, just as it does on the served address below.
    EXPECT_EQ(PreviewAddress(plain).toEncoded(),
              "file://" + NativeNames::home().toPercentEncoding("/") + "/plain/caf%E9%201.html");
    EXPECT_EQ(PreviewAddress(served).toEncoded(), "http://localhost/site/caf%E9%201.html");
}

TEST(PreviewAddress, AWebInfServesOnlyItsOwnFolder)
{
    TestSupport::writeFile(TestSupport::path(QStringLiteral("site/web.inf")), "http://localhost/site");
    const QString nested = TestSupport::writeFile(TestSupport::path(QStringLiteral("site/sub/page.html")), "<p>x</p>");
    // The web.inf sits one folder above the document, so the plain file address is expected.
    EXPECT_EQ(PreviewAddress(nested), QUrl::fromLocalFile(nested));
}

} // namespace
