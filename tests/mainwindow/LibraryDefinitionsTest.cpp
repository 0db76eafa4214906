// The libraries a program loads with a later feature (the web engine's, the
// FTP library) take what they use of the suite from that program: no class,
// function or meta-object of the suite is built into both the library and a
// program that loads it. Two copies would give a class two meta-objects and
// two sets of statics, one of them shadowed by the other at run time (the
// address sanitizer stops at the load as a one-definition violation).
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <cxxabi.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A binary's dynamic symbol table: what it offers to the others in its
// process (the names it defines with global binding; inline functions and
// template instances are weak or unique there, and may be in every binary),
// and what it takes from them (the names it needs, weak needs left out).
struct DynamicSymbols {
    QString error; // why the file could not be read; empty when it was
    QSet<QByteArray> defined;
    QSet<QByteArray> definedAtAll; // also weakly, for what others take from it
    QSet<QByteArray> needs;
};

// What the static linker adds to every binary by itself.
bool isLinkerMark(const QByteArray &name)
{
    static const QSet<QByteArray> marks{"_edata", "_end", "__bss_start", "_init", "_fini"};
    return marks.contains(name);
}

DynamicSymbols dynamicSymbols(const QString &path)
{
    DynamicSymbols result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    const auto fits = [size](quint64 offset, quint64 length) {
        return offset <= quint64(size) && length <= quint64(size) - offset;
    };
    if (!data || !fits(0, sizeof(Elf64_Ehdr)) || std::memcmp(data, ELFMAG, SELFMAG) != 0
        || data[EI_CLASS] != ELFCLASS64) {
        result.error = path + QStringLiteral(": not a 64-bit ELF file");
        return result;
    }
    const auto *header = reinterpret_cast<const Elf64_Ehdr *>(data);
    if (header->e_shentsize != sizeof(Elf64_Shdr)
        || !fits(header->e_shoff, quint64(header->e_shnum) * sizeof(Elf64_Shdr))) {
        result.error = path + QStringLiteral(": no readable section table");
        return result;
    }
    const auto *sections = reinterpret_cast<const Elf64_Shdr *>(data + header->e_shoff);
    const Elf64_Shdr *table = nullptr;
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type == SHT_DYNSYM && sections[i].sh_entsize == sizeof(Elf64_Sym)
            && sections[i].sh_link < header->e_shnum)
            table = &sections[i];
    }
    const Elf64_Shdr *strings = table ? &sections[table->sh_link] : nullptr;
    if (!table || !fits(table->sh_offset, table->sh_size) || !fits(strings->sh_offset, strings->sh_size)) {
        result.error = path + QStringLiteral(": no dynamic symbol table");
        return result;
    }
    const auto *symbols = reinterpret_cast<const Elf64_Sym *>(data + table->sh_offset);
    const char *text = reinterpret_cast<const char *>(data + strings->sh_offset);
    for (quint64 n = 0; n < table->sh_size / sizeof(Elf64_Sym); ++n) {
        const Elf64_Sym &symbol = symbols[n];
        const int binding = ELF64_ST_BIND(symbol.st_info);
        if ((binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)
            || symbol.st_name >= strings->sh_size)
            continue;
        const char *start = text + symbol.st_name;
        const QByteArray name(start, qstrnlen(start, strings->sh_size - symbol.st_name));
        if (name.isEmpty() || isLinkerMark(name))
            continue;
        if (symbol.st_shndx != SHN_UNDEF) {
            result.definedAtAll.insert(name);
            if (binding == STB_GLOBAL)
                result.defined.insert(name);
        } else if (binding == STB_GLOBAL) {
            result.needs.insert(name);
        }
    }
    return result;
}

// The symbol tables of the shared libraries a binary brings into its process,
// all of them, as the dynamic loader finds them (`ldd`), read once each.
DynamicSymbols sharedLibrariesOf(const QString &binary)
{
    DynamicSymbols result;
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {binary});
    if (!ldd.waitForFinished(TestSupport::kProgramCeilingMs) || ldd.exitCode() != 0) {
        result.error = QStringLiteral("ldd ") + binary + QStringLiteral(": ") + ldd.errorString()
                       + QString::fromLocal8Bit(ldd.readAllStandardError());
        return result;
    }
    static QHash<QString, DynamicSymbols> read;
    for (const QByteArray &line : ldd.readAllStandardOutput().split('\n')) {
        // "\tlibX.so.6 => /usr/lib/libX.so.6 (0x...)", "\t/lib64/ld-linux-x86-64.so.2 (0x...)"
        if (line.contains("not found")) {
            result.error += QStringLiteral("ldd ") + binary + QStringLiteral(": ")
                            + QString::fromLocal8Bit(line.trimmed());
            continue;
        }
        const qsizetype slash = line.indexOf('/');
        const qsizetype end = line.lastIndexOf(" (");
        if (slash < 0 || end < slash)
            continue; // the kernel's own (linux-vdso.so.1)
        const QString path = QString::fromLocal8Bit(line.mid(slash, end - slash));
        if (!read.contains(path))
            read.insert(path, dynamicSymbols(path));
        const DynamicSymbols &library = read[path];
        result.error += library.error;
        result.definedAtAll |= library.definedAtAll;
    }
    return result;
}

std::string readable(const QByteArray &name)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(name.constData(), nullptr, nullptr, &status);
    std::string text = status == 0 && demangled ? demangled : name.toStdString();
    std::free(demangled);
    return text;
}

struct LoadedLibrary {
    const char *library;
    // The program that loads it: a program of the suite, or nullptr for this
    // test program (the tests load the libraries as the editor does).
    const char *program;
    // The library's entry point, which it alone defines.
    const char *entry;
    // A definition the library takes from the program (a signal of the control
    // it derives from; the listing it reads with): the program's one copy.
    const char *fromProgram;
};

const LoadedLibrary kLoadedLibraries[] = {
    {"dalvex-webengine.so", "Dalvex", "dalvexWebEngineMakers", "_ZN17DesignViewControl16DocumentCompleteEv"},
    {"dalvex-webengine.so", nullptr, "dalvexWebEngineMakers", "_ZN17DesignViewControl16DocumentCompleteEv"},
    {"dalvex-ftp.so", "Dalvex", "dalvexFtpMakers", "_ZN10FtpListing9parseMlsdERK10QByteArray"},
    {"dalvex-ftp.so", nullptr, "dalvexFtpMakers", "_ZN10FtpListing9parseMlsdERK10QByteArray"},
};

// Up to 40 of the names, readable, one a line.
std::string listed(QList<QByteArray> names)
{
    std::sort(names.begin(), names.end());
    std::string text;
    for (const QByteArray &name : names.mid(0, 40))
        text += "\n  " + readable(name);
    return text;
}

TEST(LibraryDefinitions, EachLibraryTakesTheSuitesPartsFromTheProgramAndDefinesNoneOfThem)
{
    for (const LoadedLibrary &loaded : kLoadedLibraries) {
        const QString programPath = loaded.program ? TestSupport::binaryDir() + QStringLiteral("/")
                                                         + QString::fromLatin1(loaded.program)
                                                   : QCoreApplication::applicationFilePath();
        const std::string what = std::string(loaded.library) + " loaded by " + programPath.toStdString();
        const DynamicSymbols library = dynamicSymbols(TestSupport::binaryDir() + QStringLiteral("/")
                                                      + QString::fromLatin1(loaded.library));
        const DynamicSymbols program = dynamicSymbols(programPath);
        ASSERT_TRUE(library.error.isEmpty()) << library.error.toStdString();
        ASSERT_TRUE(program.error.isEmpty()) << program.error.toStdString();
        EXPECT_TRUE(library.defined.contains(loaded.entry)) << what;
        EXPECT_TRUE(library.needs.contains(loaded.fromProgram)) << what << ": " << readable(loaded.fromProgram);

        // One copy of each part: the program's.
        const QList<QByteArray> twice = (library.defined & program.defined).values();
        EXPECT_TRUE(twice.isEmpty()) << what << ": " << twice.size() << " defined in both:" << listed(twice);
        // And the program has every part the library takes from it: each name
        // the library needs is defined by the program or by a shared library
        // in the process.
        const DynamicSymbols programLibraries = sharedLibrariesOf(programPath);
        const DynamicSymbols libraryLibraries = sharedLibrariesOf(TestSupport::binaryDir() + QStringLiteral("/")
                                                                  + QString::fromLatin1(loaded.library));
        ASSERT_TRUE(programLibraries.error.isEmpty()) << programLibraries.error.toStdString();
        ASSERT_TRUE(libraryLibraries.error.isEmpty()) << libraryLibraries.error.toStdString();
        const QList<QByteArray> missing = (library.needs - program.definedAtAll - programLibraries.definedAtAll
                                           - libraryLibraries.definedAtAll)
                                              .values();
        EXPECT_TRUE(missing.isEmpty()) << what << ": " << missing.size() << " not in the program:" << listed(missing);
    }
}

} // namespace
