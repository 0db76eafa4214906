// What a save does with a file that is not as the editor left it: changed by
// another program since it was read or written (the save asks before it
// writes over it), or holding a text its encoding cannot hold (the save asks
// before it changes the encoding). Every way of saving asks: Save, Save All,
// the save at close and a script's save.
#include "DocumentFixture.h"

#include "automation/frmScript.h"
#include "documents/frmAskSave.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string_view>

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
