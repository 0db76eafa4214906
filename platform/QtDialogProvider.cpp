/*
 * Shows the program's message boxes, input boxes and file, folder, colour, font and print dialogs
 * with Qt. It turns each request's fields and flags into dialog settings, and turns the person's
 * choice back into the answer the caller expects. Message box flags are split by masks into a set
 * of buttons, an icon and a default button, and a text too tall for the room goes to a scrolling
 * box instead. Every dialog runs modally over Dialogs::parentWindow(), and an empty title is
 * replaced by the application's title.
 */
#include "platform/QtDialogProvider.h"

#include "platform/NativeFileName.h"
#include "platform/ScrollingMessageBox.h"
#include "platform/WholeNameFileDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

// The buttons in the order they are shown, each with the answer it gives; the index of the clicked
// button, and the default index, count in this order.
struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons; // button, answer
};

// Any button bits other than the five sets below give OK alone.
ButtonSet buttonsFor(int flags)
{
    using B = QMessageBox::StandardButton;
    switch (flags & kMessageBoxButtonsMask) {
    case vbOKCancel: return {{{B::Ok, vbOK}, {B::Cancel, vbCancel}}};
    case vbAbortRetryIgnore: return {{{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}}};
    case vbYesNoCancel: return {{{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}}};
    case vbYesNo: return {{{B::Yes, vbYes}, {B::No, vbNo}}};
    case vbRetryCancel: return {{{B::Retry, vbRetry}, {B::Cancel, vbCancel}}};
    default: return {{{B::Ok, vbOK}}};
    }
}

QMessageBox::Icon iconFor(int flags)
{
    switch (flags & kMessageBoxIconMask) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? Dialogs::applicationTitle() : title;
}

WholeNameFileDialog *makeFileDialog(const Dialogs::FileDialogRequest &request)
{
    auto *dialog = new WholeNameFileDialog(Dialogs::parentWindow(), titleOr(request.title), request.initialDir);
    const QStringList filters = Dialogs::qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // filterIndex counts from 1 and is held to the filters there are: with three filters, 0
        // selects the first and 5 the third.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
        dialog->selectNameFilter(filters.at(index));
    }
    // A name that is not UTF-8 shows as the dialog's own list shows it.
    if (!request.fileName.isEmpty())
        dialog->selectFile(NativeFileName::shown(request.fileName));
    return dialog;
}

} // namespace

int QtDialogProvider::messageBox(const Dialogs::MessageBoxRequest &request)
{
    const ButtonSet set = buttonsFor(request.flags);
    // The default bits divided by vbDefaultButton2 give the default's index, so vbDefaultButton2
    // itself gives 1, the second button.
    const int defaultIndex = (request.flags & kMessageBoxDefaultMask) / vbDefaultButton2;
    int chosen = -1;
    QWidget *parent = Dialogs::parentWindow();
    // Both branches leave chosen as the shown index of the pressed button, or -1 when none was
    // pressed.
    if (ScrollingMessageBox::tooTallFor(request.text, QApplication::font("QMessageBox"),
                                        ScrollingMessageBox::roomFor(parent))) {
        // A text taller than the screen scrolls, so the buttons stay in reach.
        std::vector<QMessageBox::StandardButton> buttons;
        for (const auto &entry : set.buttons)
            buttons.push_back(entry.first);
        ScrollingMessageBox box(iconFor(request.flags), titleOr(request.title), request.text, buttons,
                                defaultIndex < int(buttons.size()) ? defaultIndex : 0, parent);
        box.exec();
        chosen = box.chosenButton();
    } else {
        QMessageBox box(iconFor(request.flags), titleOr(request.title), request.text, QMessageBox::NoButton, parent);
        std::vector<QAbstractButton *> made;
        for (const auto &[button, answer] : set.buttons)
            made.push_back(box.addButton(button));
        if (defaultIndex < int(made.size()))
            box.setDefaultButton(qobject_cast<QPushButton *>(made[defaultIndex]));
        box.exec();
        // The clicked button is matched against the ones made to recover its index, since the box
        // reports a widget, not an answer.
        for (size_t i = 0; i < made.size(); ++i) {
            if (box.clickedButton() == made[i])
                chosen = int(i);
        }
    }
    if (chosen >= 0)
        return set.buttons[size_t(chosen)].second;
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const auto &entry : set.buttons) {
        if (entry.second == vbCancel)
            return vbCancel;
    }
    // A set without Cancel and with more than one button, such as Yes and No, still answers
    // vbCancel when closed.
    return set.buttons.size() == 1 ? set.buttons.front().second : vbCancel;
}

std::optional<QString> QtDialogProvider::inputBox(const Dialogs::InputBoxRequest &request)
{
    QInputDialog dialog(Dialogs::parentWindow());
    dialog.setWindowTitle(titleOr(request.title));
    dialog.setLabelText(request.prompt);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(request.defaultText);
    if (!request.acceptText.isEmpty())
        dialog.setOkButtonText(request.acceptText);
    if (!request.cancelText.isEmpty())
        dialog.setCancelButtonText(request.cancelText);
    if (!request.textTip.isEmpty()) {
        // The tooltip goes on the dialog's line edit only when one is found.
        if (auto *edit = dialog.findChild<QLineEdit *>())
            edit->setToolTip(request.textTip);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QStringList> QtDialogProvider::openFile(const Dialogs::FileDialogRequest &request)
{
    // makeFileDialog hands over a dialog made with new; the pointer deletes it on every return.
    std::unique_ptr<WholeNameFileDialog> dialog(makeFileDialog(request));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // An accepted dialog that chose no file counts as cancelled.
    if (dialog->exec() != QDialog::Accepted || dialog->chosenFiles().isEmpty())
        return std::nullopt;
    return dialog->chosenFiles();
}

std::optional<QString> QtDialogProvider::saveFile(const Dialogs::FileDialogRequest &request)
{
    std::unique_ptr<WholeNameFileDialog> dialog(makeFileDialog(request));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (dialog->exec() != QDialog::Accepted || dialog->chosenFiles().isEmpty())
        return std::nullopt;
    return dialog->chosenFiles().first();
}

std::optional<QString> QtDialogProvider::chooseFolder(const QString &title, const QString &initialDir)
{
    const QString folder = QFileDialog::getExistingDirectory(Dialogs::parentWindow(), titleOr(title), initialDir);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<int> QtDialogProvider::chooseColor(Dialogs::ColorRequest &request)
{
    // Colours are packed with red in the low byte, then green, then blue: 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    auto toQColor = [](int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    auto fromQColor = [](const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); };
    // The request's custom colours go in before the dialog and are read back after it, even when
    // it is cancelled, so the caller keeps any edits; only as many as both sides hold are copied.
    for (int i = 0; i < int(request.customColors.size()) && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, toQColor(request.customColors[i]));
    const QColor chosen = QColorDialog::getColor(toQColor(request.initialColor), Dialogs::parentWindow());
    for (int i = 0; i < int(request.customColors.size()) && i < QColorDialog::customCount(); ++i)
        request.customColors[i] = fromQColor(QColorDialog::customColor(i));
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

std::optional<Dialogs::FontChoice> QtDialogProvider::chooseFont(const Dialogs::FontChoice &initial,
                                                                const QString &title)
{
    QFont font(initial.name);
    // A size of zero or less starts the dialog at 10 points.
    font.setPointSizeF(initial.size > 0 ? initial.size : 10);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeout);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, Dialogs::parentWindow(), titleOr(title));
    if (!ok)
        return std::nullopt;
    return Dialogs::FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(),
                               chosen.italic(), chosen.underline(),  chosen.strikeOut()};
}

bool QtDialogProvider::print(QPrinter &printer, const QString &title, bool pageChoices)
{
    QPrintDialog dialog(&printer, Dialogs::parentWindow());
    // Without page choices the dialog offers only whole-document printing: range, selection and
    // current page are all turned off.
    if (!pageChoices) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    }
    dialog.setWindowTitle(titleOr(title));
    // The dialog only asks; the choices it accepts are left on the printer, and true tells the
    // caller to print.
    return dialog.exec() == QDialog::Accepted;
}
