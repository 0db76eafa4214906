#pragma once

#include <QFileDialog>
#include <QStringList>

// Qt's file dialog, except that a typed name is one file name from end to
// end: Qt's own dialog reads double quotes in the name box as the marks
// around several names ("a" "b"), so a file whose name holds a quote would
// be answered as another file. Here a name box that holds one file's name
// (always so where one file is asked for) answers that whole name.
//
// A file whose name is not UTF-8 shows with U+FFFD, a name Qt finds no file
// under: the dialog answers the file it stands for (NativeFileName), asking
// before it is replaced as for any other file.
class WholeNameFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The files the dialog was accepted with.
    QStringList chosenFiles() const;

    void accept() override;
    void setVisible(bool visible) override;

private:
    // The typed name as a full path, or an empty text when the name box
    // should be read by Qt's own rule (several names, or no quote at all).
    QString wholeTypedPath() const;

    // Accepts the chosen names when one of them stands for a file whose name
    // is not UTF-8; false to leave them to Qt's own accept.
    bool acceptByteNames();

    // Qt's own check of the name box reads a quoted name as other names;
    // the Open or Save button follows the whole name instead.
    void enableAcceptForWholeName();

    QStringList m_chosen;
    bool m_watchingNameBox = false;
};
