// Each run of the console helper reports its own end.
#include "ConsoleTestSupport.h"

namespace {

class RunCompletion : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // A helper that ends with the number its batch file holds, after
        // noting its end.
        log = TestSupport::path(QStringLiteral("ends.log"));
        // The script keeps only the digits of its first argument, the batch file, and sleeps
        // briefly so that reports cannot come before the end. It logs the end before exiting with
        // that code.
        const QString helper = TestSupport::writeFile(QStringLiteral("ending-helper.sh"),
                                                      QStringLiteral("#!/bin/sh\n"
                                                                     "code=$(tr -dc 0-9 < \"$1\")\n"
                                                                     "sleep 0.05\n"
                                                                     "echo \"end $code\" >> '%1'\n"
                                                                     "exit $code\n")
                                                          .arg(log)
                                                          .toUtf8());
        // The helper is executable by its owner only, which is enough for it to be started as a
        // program.
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ConsoleRunner::setHelperProgram(helper);
    }

    // Waits up to the program ceiling for every run to finish. The extra event pass lets
    // completion reports queued at the end be delivered before the result is checked.
    bool waitFor(ConsoleRunner &runner)
    {
        TestSupport::waitUntil([&] { return runner.pending() == 0; }, TestSupport::kProgramCeilingMs);
        QCoreApplication::processEvents();
        return runner.pending() == 0;
    }

    // Gives the log lines joined by commas, for example "end 3,end 0".
    QString endsSoFar() const
    {
        return QString::fromUtf8(TestSupport::readFile(log)).trimmed().replace(QLatin1Char('\n'), QLatin1Char(','));
    }

    QString log;
};

// The three runs share one source, so each report must show its own code and every earlier
// helper's end. The quiet run that follows passes no callback and must add no report.
TEST_F(RunCompletion, EachRunIsToldItsOwnExitCodeOnceItHasEnded)
{
    ConsoleRunner runner;
    QStringList reports;
    QStringList batches;
    {
        // The source is a scope: runs started while it lives belong to it and are queued in order.
        ConsoleRunner::Source source(runner);
        for (int code : {3, 0, 7}) {
            const QString batch = TestSupport::writeFile(QStringLiteral("batch%1.bat").arg(code),
                                                         QByteArray::number(code));
            batches << batch;
            EXPECT_TRUE(runner.run(batch, false, QString(), [&, code](int exitCode) {
                reports << QStringLiteral("%1 -> %2 after [%3]").arg(code).arg(exitCode).arg(endsSoFar());
            }));
        }
    }
    ASSERT_TRUE(waitFor(runner));
    // A run that asks for no report.
    runner.run(TestSupport::writeFile(QStringLiteral("quiet.bat"), "5"), false);
    ASSERT_TRUE(waitFor(runner));
    EXPECT_EQ(reports,
              QStringList({QStringLiteral("3 -> 3 after [end 3]"), QStringLiteral("0 -> 0 after [end 3,end 0]"),
                           QStringLiteral("7 -> 7 after [end 3,end 0,end 7]")}))
        << "the runs of one source end in order, each told after its helper ended";
    // Batch files passed in by the caller are run but not deleted.
    for (const QString &batch : batches)
        EXPECT_TRUE(QFile::exists(batch)) << "a batch file of the user's stays";
}

// With a helper path that cannot be executed, every run queued in the source is told -1, while the
// error box is shown only once.
TEST_F(RunCompletion, AHelperThatCannotStartTellsEveryWaitingRunOfItsSource)
{
    ConsoleRunner::setHelperProgram(TestSupport::path(QStringLiteral("no-such-lumtap")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("ok"),
                                  QStringLiteral("Unable to execute the console application"));
    ConsoleRunner runner;
    QStringList reports;
    {
        ConsoleRunner::Source source(runner);
        for (const char *name : {"a", "b"}) {
            const QString batch = TestSupport::writeFile(QString::fromLatin1(name) + QStringLiteral(".bat"), "1");
            runner.run(batch, false, QString(), [&, name](int exitCode) {
                reports << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(exitCode);
            });
        }
    }
    ASSERT_TRUE(waitFor(runner));
    EXPECT_EQ(reports, QStringList({QStringLiteral("a -1"), QStringLiteral("b -1")}));
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
}

} // namespace
