/*
 * OpenEditor writes the given bytes to a test file, starts a frmMain on that file with a fixed
 * first-run screen width, and reshapes the page if a shape other than 16 by 32 is asked for. Its
 * helpers reach the window's state, its edit cell and its named children, and send keys to the
 * cell or the window. started records whether startUp succeeded, so each test asserts it before
 * using the window.
 */
#pragma once

#include "support/TestSupport.h"

#include "binaryeditor/frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>

using namespace Tarvik;

// A main window with a small file open, for the editing, navigation and
// selection tests.
struct OpenEditor {
    frmMain window;
    QString path;

    explicit OpenEditor(const QByteArray &bytes, int columns = 16, int rows = 32,
                        const QString &name = QStringLiteral("edit.bin"))
    {
        path = TestSupport::writeFile(name, bytes);
        window.setScreenWidthForFirstRun(1024);
        started = window.startUp({path});
        // The default shape of 16 columns by 32 rows needs no reshape.
        if (columns != 16 || rows != 32)
            reshape(columns, rows);
    }

    void reshape(int columns, int rows)
    {
        BinaryEditorState &s = window.state();
        s.setPageShape(columns, rows);
        window.SetWindowSize();
        // After a new shape the view returns to page 1, running from byte 1 to the new page size.
        s.pageStart = 1;
        s.pageEnd = s.mPageSize;
        window.ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
    }

    BinaryEditorState &s() { return window.state(); }
    QLineEdit *cell() { return window.editCell(); }

    template <typename T = QWidget>
    T *child(const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    void enterEditMode()
    {
        // imgEdit_Click switches the mode, so it is called only when edit mode is off; otherwise
        // it would leave edit mode.
        if (!s().EditMode)
            window.imgEdit_Click();
    }

    // Types text into the cell as key presses.
    void type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(cell(), ch.toLatin1());
    }

    // A key released over the window, as the user's finger leaves it.
    void release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget *target = nullptr)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target ? target : &window, &event);
    }

    int byteAt(int n) { return s().byteAt(n); }

    bool started = false;
};

// Bytes 0, 1, 2, ... wrapping at 256.
inline QByteArray countingBytes(int size)
{
    // The buffer is left uninitialized because the loop writes every byte; the mask wraps the
    // values, so byte 256 is 0 again.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}
