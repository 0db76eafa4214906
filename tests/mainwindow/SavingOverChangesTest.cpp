// What a save does with a file that is not as the editor left it: changed by
// another program since it was read or written (the save asks before it
// writes over it), or holding a text its encoding cannot hold (the save asks
// before it changes the encoding). Every way of saving asks: Save, Save All,
// the save at close and a script's save. Another file put in the document's
// place asks too, even with the same size and time; a change of the file's
// mode, owner or attributes alone asks nothing.
#include "DocumentFixture.h"
#include "FileAttributes.h"
#include "FileStatus.h"

#include "automation/frmScript.h"
#include "documents/frmAskSave.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Dalvex;

namespace {

const QString kChangedQuestion = QStringLiteral("has been changed by another program");
const QString kEncodingQuestion = QStringLiteral("Windows-1252 encoding, which has no place");

class SavingOverChanges : public DocumentsTest
{
protected:
    // The ways of saving a changed document. Each answers the boxes that
    // come before the ones under test, which `questions` queues.
    using Questions = std::function<void()>;
    struct Way {
        const char *name;
        std::function<void(SavingOverChanges &, frmDoc &, const Questions &)> save;
    };

    static void saveCommand(SavingOverChanges &test, frmDoc &, const Questions &questions)
    {
        questions();
        EXPECT_EQ(test.main->ExecM(QStringLiteral("&Save Document")), QString());
    }

    static void saveAll(SavingOverChanges &test, frmDoc &, const Questions &questions)
    {
        TestSupport::dialogs().expect(QStringLiteral("form"), QStringLiteral("OK"), QStringLiteral("Save Files"));
        questions();
        EXPECT_EQ(test.main->ExecM(QStringLiteral("save_all")), QString());
    }

    static void saveAtClose(SavingOverChanges &, frmDoc &document, const Questions &questions)
    {
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                      QStringLiteral("Would you like to save your changes?"));
        questions();
        document.close();
        QApplication::processEvents();
    }

    static void scriptSave(SavingOverChanges &test, frmDoc &, const Questions &questions)
    {
        questions();
        DoScript(&test.main->automation(), QStringLiteral("Saver"),
                 QStringLiteral("Sub Main()\r\n"
                                "  r = ExecMenuCommand(\"save_document\")\r\n"
                                "End Sub\r\n"));
    }

    static std::vector<Way> ways()
    {
        return {{"Save", saveCommand}, {"Save All", saveAll}, {"close", saveAtClose}, {"script", scriptSave}};
    }

    // Types the text at the start of the document, as an edit that undo takes back.
    static void typeAtStart(frmDoc &document, const QString &text)
    {
        document.rt()->SetCaretPos(0, 0);
        document.rt()->SetSelText(text);
        QApplication::processEvents();
        ASSERT_TRUE(document.Changed);
    }

    // The last box shown, as the answerer logged it.
    static QString lastBox()
    {
        const QStringList log = TestSupport::dialogs().log();
        return log.isEmpty() ? QString() : log.last();
    }
};

TEST_F(SavingOverChanges, AFileChangedElsewhereIsOverwrittenOnlyAfterYes)
{
    int round = 0;
    for (const Way &way : ways()) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (yes ? ", Yes" : ", No"));
            const QString path = file(QStringLiteral("notes-%1.txt").arg(++round), "notes\n");
            QPointer<frmDoc> document = open(path);
            ASSERT_TRUE(document);
            typeAtStart(*document, QStringLiteral("typed "));
            // Another program appends a line while the document is open.
            {
                QFile other(path);
                ASSERT_TRUE(other.open(QIODevice::Append));
                other.write("appended elsewhere\n");
            }
            way.save(*this, *document, [&] {
                TestSupport::dialogs().expect(QStringLiteral("msgbox"),
                                              yes ? QStringLiteral("Yes") : QStringLiteral("No"), kChangedQuestion);
            });
            EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
            const QString question = lastBox();
            EXPECT_TRUE(question.contains(QStringLiteral("The file ") + path + QStringLiteral(" has been changed")))
                << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("title=File Changed"))) << question.toStdString();
            if (yes) {
                EXPECT_EQ(TestSupport::readFile(path), QByteArray("typed notes\n"));
                if (std::string_view(way.name) == "close") {
                    EXPECT_TRUE(TestSupport::waitUntil([&] { return document.isNull() || !document->isVisible(); }));
                    continue;
                }
                ASSERT_TRUE(document);
                EXPECT_FALSE(document->Changed);
                // What the editor wrote itself is no change by another program.
                typeAtStart(*document, QStringLiteral("again "));
                EXPECT_EQ(main->ExecM(QStringLiteral("save_document")), QString());
                EXPECT_EQ(TestSupport::readFile(path), QByteArray("again typed notes\n"));
            } else {
                EXPECT_EQ(TestSupport::readFile(path), QByteArray("notes\nappended elsewhere\n"));
                ASSERT_TRUE(document) << "the window closed without its text saved";
                EXPECT_TRUE(document->isVisible());
                EXPECT_TRUE(document->Changed);
                EXPECT_EQ(tabText(document), QFileInfo(path).fileName() + QStringLiteral(" *"));
                EXPECT_EQ(document->rt()->Text(), QStringLiteral("typed notes\n"));
            }
            if (document && document->isVisible()) {
                document->Changed = false;
                document->close();
                QApplication::processEvents();
            }
        }
    }
}

TEST_F(SavingOverChanges, AFileDeletedMeanwhileOrUntouchedIsSavedWithoutAQuestion)
{
    const QString gone = file(QStringLiteral("gone.txt"), "old\n");
    frmDoc *document = open(gone);
    typeAtStart(*document, QStringLiteral("kept "));
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_EQ(main->ExecM(QStringLiteral("save_document")), QString());
    EXPECT_EQ(TestSupport::readFile(gone), QByteArray("kept old\n"));
    EXPECT_FALSE(document->Changed);

    const QString calm = file(QStringLiteral("calm.txt"), "old\n");
    document = open(calm);
    typeAtStart(*document, QStringLiteral("mine "));
    EXPECT_EQ(main->ExecM(QStringLiteral("save_document")), QString());
    EXPECT_EQ(TestSupport::readFile(calm), QByteArray("mine old\n"));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
}

// Another program puts a file of the same size in the document's place and
// gives it the document's time: the file is another, and the save asks
// before it writes over it (No keeps it). What changes only the file's mode,
// owner or attributes is no change of its text: the save asks nothing.
TEST_F(SavingOverChanges, AnotherFileInTheDocumentsPlaceAsksWhateverItsSizeAndTime)
{
    struct Case {
        const char *what;
        // Does it to the file at `path`, through `aside` (a free name beside
        // it); false when this system cannot (the case is passed over).
        std::function<bool(const QString &path, const QString &aside)> deed;
        bool asks;
    };
    const auto encoded = [](const QString &path) { return QFile::encodeName(path); };
    const Case cases[] = {
        {"a file of the same size renamed over it",
         [&](const QString &path, const QString &aside) {
             TestSupport::writeFile(aside, "NOTES\n");
             return ::rename(encoded(aside).constData(), encoded(path).constData()) == 0;
         },
         true},
        {"deleted and written again with the same size",
         [&](const QString &path, const QString &) {
             return ::unlink(encoded(path).constData()) == 0 && !TestSupport::writeFile(path, "NOTES\n").isEmpty();
         },
         true},
        {"its mode changed",
         [&](const QString &path, const QString &) { return ::chmod(encoded(path).constData(), 0640) == 0; }, false},
        {"its owner changed",
         [&](const QString &path, const QString &) {
             return ::geteuid() == 0
                    && ::chown(encoded(path).constData(), FileAttributes::kNobody, FileAttributes::kNogroup) == 0;
         },
         false},
        {"an attribute given",
         [&](const QString &path, const QString &) {
             return FileAttributes::setAttribute(path, "user.note", "kept") == 0;
         },
         false},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("same-%1.txt").arg(++round), "notes\n");
        const std::optional<struct stat> before = TestSupport::statusOf(path);
        ASSERT_TRUE(before);
        QPointer<frmDoc> document = open(path);
        ASSERT_TRUE(document);
        typeAtStart(*document, QStringLiteral("typed "));
        if (!c.deed(path, TestSupport::path(QStringLiteral("aside-%1").arg(round)))) {
            std::printf("passed over (%s): %s\n", c.what, std::strerror(errno));
            document->Changed = false;
            document->close();
            QApplication::processEvents();
            continue;
        }
        // The time it had when the editor read it.
        const struct timespec times[2] = {before->st_atim, before->st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, encoded(path).constData(), times, 0), 0);
        const std::optional<struct stat> now = TestSupport::statusOf(path);
        ASSERT_TRUE(now);
        ASSERT_EQ(now->st_size, before->st_size);
        ASSERT_EQ(now->st_mtim.tv_sec, before->st_mtim.tv_sec);
        ASSERT_EQ(now->st_mtim.tv_nsec, before->st_mtim.tv_nsec);
        const QByteArray there = TestSupport::readFile(path);
        if (c.asks) {
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), kChangedQuestion);
        }
        EXPECT_EQ(main->ExecM(QStringLiteral("save_document")), QString());
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        if (c.asks) {
            EXPECT_TRUE(lastBox().contains(QStringLiteral("title=File Changed"))) << lastBox().toStdString();
            EXPECT_EQ(TestSupport::readFile(path), there);
            ASSERT_TRUE(document);
            EXPECT_TRUE(document->Changed);
        } else {
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(TestSupport::readFile(path), QByteArray("typed notes\n"));
            ASSERT_TRUE(document);
            EXPECT_FALSE(document->Changed);
            // The editor's own save asks nothing at the next one.
            typeAtStart(*document, QStringLiteral("again "));
            EXPECT_EQ(main->ExecM(QStringLiteral("save_document")), QString());
            EXPECT_EQ(TestSupport::readFile(path), QByteArray("again typed notes\n"));
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
        }
        TestSupport::dialogs().clear();
        if (document) {
            document->Changed = false;
            document->close();
            QApplication::processEvents();
        }
    }
}

// A Windows-1252 file keeps its encoding for every character the code page
// holds (the euro sign among them); a character it cannot hold is saved only
// after the person agreed to UTF-8.
TEST_F(SavingOverChanges, AWindows1252FileKeepsItsEncodingOrAsksBeforeItChanges)
{
    struct Typed {
        const char *what;
        QString text;
        QByteArray savedIn1252; // empty: the code page cannot hold it
    };
    const Typed typed[] = {
        {"euro", QStringLiteral("\u20ac"), QByteArray("\x80")},
        {"quotes and dash", QStringLiteral("\u201cx\u201d \u2014 \u0160"), QByteArray("\x93x\x94 \x97 \x8a")},
        {"a character of no code page entry", QStringLiteral("\u4e2d"), QByteArray()},
    };
    int round = 0;
    for (const Way &way : ways()) {
        for (const Typed &t : typed) {
            for (const bool yes : {true, false}) {
                if (!t.savedIn1252.isEmpty() && !yes)
                    continue;
                SCOPED_TRACE(std::string(way.name) + ", " + t.what + (yes ? ", Yes" : ", No"));
                const QByteArray before("caf\xe9\r\n");
                const QString path = file(QStringLiteral("menu-%1.txt").arg(++round), before);
                QPointer<frmDoc> document = open(path);
                ASSERT_TRUE(document);
                ASSERT_EQ(document->rt()->fileEncoding(), TextCodec::Encoding::Windows1252);
                typeAtStart(*document, t.text);
                way.save(*this, *document, [&] {
                    if (t.savedIn1252.isEmpty()) {
                        TestSupport::dialogs().expect(QStringLiteral("msgbox"),
                                                      yes ? QStringLiteral("Yes") : QStringLiteral("No"),
                                                      kEncodingQuestion);
                    }
                });
                EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
                if (!t.savedIn1252.isEmpty()) {
                    EXPECT_EQ(TestSupport::readFile(path), t.savedIn1252 + before);
                } else if (yes) {
                    const QString question = lastBox();
                    EXPECT_TRUE(question.contains(QStringLiteral("The file ") + path)) << question.toStdString();
                    EXPECT_TRUE(question.contains(QStringLiteral("\"") + t.text + QStringLiteral("\"")))
                        << question.toStdString();
                    EXPECT_EQ(TestSupport::readFile(path), (t.text + QStringLiteral("caf\u00e9\r\n")).toUtf8());
                } else {
                    EXPECT_EQ(TestSupport::readFile(path), before);
                    ASSERT_TRUE(document) << "the window closed without its text saved";
                    EXPECT_TRUE(document->Changed);
                    EXPECT_EQ(document->rt()->fileEncoding(), TextCodec::Encoding::Windows1252);
                }
                if (document && document->isVisible()) {
                    document->Changed = false;
                    document->close();
                    QApplication::processEvents();
                }
            }
        }
    }
}

} // namespace
