// An editor that is left alone does nothing: no timer of its own keeps
// firing while nothing changes, and the status bar's caret panel follows the
// caret without laying the main window out again.
#include "StartedEditor.h"
#include "TestSupport.h"

#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"

#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// Counts the timer events each timer delivers while it watches.
class TimerCount : public QObject
{
public:
    TimerCount() { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }

    // The timers that fired more than once, by their receivers' class and name.
    QStringList repeated() const
    {
        QStringList names;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
            if (it.value().count > 1)
                names << QStringLiteral("%1 \"%2\" %3 times")
                             .arg(it.value().className, it.value().objectName)
                             .arg(it.value().count);
        }
        return names;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            const auto id = static_cast<QTimerEvent *>(event)->timerId();
            Entry &entry = m_counts[{watched, id}];
            if (entry.count++ == 0) {
                entry.className = QString::fromLatin1(watched->metaObject()->className());
                entry.objectName = watched->objectName();
                if (auto *timer = qobject_cast<QTimer *>(watched); timer && timer->parent())
                    entry.objectName += QStringLiteral(" of ")
                                        + QString::fromLatin1(timer->parent()->metaObject()->className());
            }
        }
        return false;
    }

private:
    struct Entry {
        int count = 0;
        QString className;
        QString objectName;
    };
    QMap<std::pair<QObject *, int>, Entry> m_counts;
};

// Counts the layout requests that reach the main window and its status bar.
class LayoutCount : public QObject
{
public:
    explicit LayoutCount(frmMain *main) : m_main(main)
    {
        main->installEventFilter(this);
        main->statusBar()->installEventFilter(this);
    }
    ~LayoutCount() override
    {
        if (m_main) {
            m_main->removeEventFilter(this);
            m_main->statusBar()->removeEventFilter(this);
        }
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }

private:
    QPointer<frmMain> m_main;
};

class IdleEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray text;
        for (int line = 1; line <= 60; ++line)
            text += "int value" + QByteArray::number(line) + " = " + QByteArray::number(line) + ";\n";
        const QString path = TestSupport::writeFile(QStringLiteral("idle.c"), text);
        startEditorOnFile(path, startup, main);
        ASSERT_TRUE(main);
        document = qobject_cast<frmDoc *>(main->activeChild());
        ASSERT_NE(document, nullptr);
        view = document->rt();
        // The start-up's last deferred step: the file types published once
        // the window stands.
        const QString entry = qEnvironmentVariable("XDG_DATA_HOME")
                              + QStringLiteral("/applications/orvane-dalvex-edit-with-quorbel-editor.desktop");
        ASSERT_TRUE(TestSupport::waitInRunningLoop([&] { return QFileInfo::exists(entry); }));
        view->setFocus();
    }
    void TearDown() override
    {
        if (document)
            document->Changed = false;
        if (main)
            main->close();
        QApplication::processEvents();
    }

    // Runs the event loop, with no polling of its own, until a timer of `ms`
    // has fired.
    static void leaveAlone(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Moves the caret one line down, as the key does, and waits until the
    // status bar tells the new line.
    bool lineDown()
    {
        const int line = int(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                 view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
        QTest::keyClick(view, Qt::Key_Down);
        const QString wanted = QStringLiteral("Row: %1 ").arg(line + 2);
        return TestSupport::waitUntil([&] { return main->statusText(2).startsWith(wanted); });
    }

    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    QPointer<frmDoc> document;
    SourceView *view = nullptr;
};

TEST_F(IdleEditor, NoTimerKeepsFiringWhileNothingChanges)
{
    // A while left alone, as long as several rounds of any polling. The
    // caret's blinking is the one thing that goes on, as in every editor.
    TimerCount timers;
    leaveAlone(3000);
    QStringList repeated = timers.repeated();
    repeated.removeIf([](const QString &name) { return name.startsWith(QLatin1String("QsciScintillaQt ")); });
    EXPECT_TRUE(repeated.isEmpty()) << repeated.join(QStringLiteral("; ")).toStdString();
}

TEST_F(IdleEditor, TheCaretPanelFollowsTheCaretWithoutLayingOutTheWindow)
{
    // To line 11: the numbers have their two digits from there on.
    for (int line = 1; line <= 10; ++line)
        ASSERT_TRUE(lineDown()) << qPrintable(main->statusText(2));
    leaveAlone(0);
    LayoutCount layouts(main);
    for (int line = 11; line <= 30; ++line)
        ASSERT_TRUE(lineDown()) << qPrintable(main->statusText(2));
    EXPECT_EQ(main->statusText(2), QStringLiteral("Row: 31 Col: 1 Lines: 61"));
    EXPECT_EQ(layouts.count, 0);
    // A text that needs more room still gets it.
    main->setStatusText(2, QStringLiteral("Row: 1000000 Col: 1000000 Lines: 1000000"));
    QLabel *panel = main->statusPanel(2);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return panel->width() >= panel->sizeHint().width(); }));
}

} // namespace
