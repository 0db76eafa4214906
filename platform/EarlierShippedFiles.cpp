/*
 * Tells whether a file at a path relative to the install held one particular former shipped
 * content, by looking up its path and SHA-256 digest in a fixed table. A path may appear in
 * several rows, one for each content it once had, so several digests can match the same path.
 */
#include "platform/EarlierShippedFiles.h"

#include <QByteArrayView>

namespace EarlierShippedFiles {

namespace {

// One row of the table: a relative path with forward slashes and the digest text of one content
// shipped there.
struct Shipped {
    const char *relative;
    const char *sha256;
};

// Every content that a shipped file had in a version whose list of copied
// files kept names alone, and no longer has. Complete: later lists keep the
// content they copied themselves.
constexpr Shipped kEarlier[] = {
    {"appdata/splinfo.dat", "ad1459b709412c951b6e1b16a8ef1f9879974d253a44af2cb092ccd403470ea8"},
    {"docs/binedit/Tarvik_Readme.htm", "7933742d63e2d51ca1ff78a9cbe18394cf5689840f4a59fa8b4bfb92d28b4d37"},
    {"docs/binedit/Tarvik_Readme.htm", "3b8dc842ba0761a6081767e1ac479afa9b67ce40e0a996e557b022702eb53efb"},
    {"docs/binedit/Tarvik_Readme.htm", "e610629c6e829baf58de84234f4ec76ddc7cedf6494109984a98b89af2cf9457"},
    {"language/CPP.qel2", "0f864bf719e1dec3431b58a1b48b9d125e0f236a45a2b374a8212b684e36ae9f"},
    {"language/CSharp.qel2", "d5f8f5fff1912ebc663b0ac545e011ade01e532531efdf3accdc95b962a6629a"},
    {"language/HTML.qel2", "90ffb54d552928648bf11ee4c5d0dd179b6e9301eb92b44835e653d9d79eead3"},
    {"language/Java.qel2", "bf6a32cbc9768e4e1d761593ed92b2a2bbc8bc99c8b3a4640406d4e43bf119f8"},
    {"language/JavaScript.qel2", "8c4965f9339f20ec040ef3ed16cb05dc417ccaab78eb6cd2d25ec3c6e986180a"},
    {"language/Makefile.qel2", "6a0e3a306ca224ce20b440d226cbbf3d9aa41eee5c5ee11b87e563d0aa4f12dd"},
    {"language/PHP.qel2", "acaa52a9c096b67ef87a2a68b90a95987a059b4efc54c69ab370841c4b99971c"},
    {"language/Pascal.qel2", "48d48febd3cef8bf922ad3508f0547b1eaaa050d4fb3d83d49f8a7cd33049411"},
    {"language/Perl.qel2", "76402ed4147f4b164e2530cdd5741092bd5e3497ec41e5e1505c5f956b1bce01"},
    {"language/Python.qel2", "e86d2145a93f4b59215c51b6959a41f2180075454ef321225972732767ccfb21"},
    {"language/SQL.qel2", "c5ae52917c0e7365b352a17d19e1a7b119e91a12e172ed9d39cefb184dd6185c"},
    {"language/Shell.qel2", "7262575be0bf88c4cf28f6261408c97124a4abbfdf9cca80c015d0a2ccbecf8a"},
    {"language/XML.qel2", "d746361b0d2a042493142f2ae54157d36637bbf68c209f26655e9ca3f5c63de1"},
};

} // namespace

bool holds(const QString &relative, const QByteArray &sha256)
{
    for (const Shipped &earlier : kEarlier) {
        // Both fields must match exactly: the path is compared case-sensitively, and the digest
        // byte for byte against the table's text, so the caller must pass it spelled exactly as
        // the table spells it.
        if (relative == QLatin1String(earlier.relative) && sha256 == QByteArrayView(earlier.sha256))
            return true;
    }
    // A path missing from the table, or a content not listed for that path, gives false.
    return false;
}

} // namespace EarlierShippedFiles
