/*
 * Turns a design-view command into the argument the page's script receives, asking the user first
 * where no answer was given, then runs it in the page and waits. execPrompted returns an empty
 * QVariant when the user cancels or no usable argument is left, and true otherwise. runPageAction
 * leaves copy, cut and paste to the web engine and then asks the page for an acknowledgement to
 * wait on.
 */
#include "platform/webengine/DesignViewEngine.h"

#include "platform/DialogSeam.h"
#include "platform/webengine/DesignPage.h"
#include "platform/designview/DesignParams.h"
#include "platform/designview/PageFontFamily.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

// The commands that ask the user first (find, font, hyperlink, picture,
// colours), the insert-table command and the clipboard's page actions.

namespace {

// Font sizes 1 to 7 and the point sizes the font dialog shows for them.
constexpr int kPointSizes[] = {8, 10, 12, 14, 18, 24, 36};

// Picks the size from 1 to 7 whose point size lies nearest. A tie keeps the smaller size, because
// only a strictly closer one replaces it: 11 points is 1 from both 10 and 12 and gives 2, and 16
// gives 4 (14 points).
int sizeForPoints(double points)
{
    int best = 1;
    for (int i = 0; i < 7; ++i)
        if (std::abs(kPointSizes[i] - points) < std::abs(kPointSizes[best - 1] - points))
            best = i + 1;
    return best;
}

QString jsArgument(const QVariant &value)
{
    // A JSON document holds only an array or an object, so the value is wrapped in a one-element
    // array and the brackets are cut off. What is left is a script literal: the string a"b becomes
    // "a\"b" with its quotes, and a map becomes an object.
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QVariant DesignViewEngine::execPrompted(int id, int option, const QVariant &value)
{
    QVariant argument = value;
    // Font and picture ask unless told not to; colours ask only for PromptUser, and hyperlink has
    // its own rule.
    const bool mayAsk = option != DesignCmd::DontPromptUser;
    switch (id) {
    case DesignCmd::FindText: {
        QString text = value.toString();
        // With no text given, the box offers the last search, and a cancel or an empty answer runs
        // nothing.
        if (text.isEmpty()) {
            const auto answer = Dialogs::InputBox(QStringLiteral("Find what:"), QStringLiteral("Find"), m_lastFind);
            if (!answer || answer->isEmpty())
                return QVariant();
            text = *answer;
        }
        m_lastFind = text;
        // The search goes through the page object rather than the script, so nothing is waited
        // for.
        m_page->findText(text);
        return true;
    }
    case DesignCmd::Font:
        if (!value.isValid() && mayAsk) {
            Dialogs::FontChoice initial;
            initial.name = m_snapshot.value(QStringLiteral("font")).toString();
            const int size = m_snapshot.value(QStringLiteral("size")).toInt();
            // A missing or zero size counts as 3 (12 points), and larger sizes are clamped: 9
            // shows 36 points.
            initial.size = kPointSizes[std::clamp(size > 0 ? size : 3, 1, 7) - 1];
            initial.bold = m_status.value(DesignCmd::Bold) == DesignCmd::Latched;
            initial.italic = m_status.value(DesignCmd::Italic) == DesignCmd::Latched;
            initial.underline = m_status.value(DesignCmd::Underline) == DesignCmd::Latched;
            const auto chosen = Dialogs::provider().chooseFont(initial, QStringLiteral("Font"));
            if (!chosen)
                return QVariant();
            argument = QVariantMap{{QStringLiteral("face"), PageFontFamily::familyOf(chosen->name)},
                                   {QStringLiteral("size"), sizeForPoints(chosen->size)},
                                   {QStringLiteral("bold"), chosen->bold},
                                   {QStringLiteral("italic"), chosen->italic},
                                   {QStringLiteral("underline"), chosen->underline}};
        }
        break;
    case DesignCmd::Hyperlink:
        // The box shows even when a value is given, unless prompting is switched off. A given
        // value prefills it only where the selection has no link yet.
        if (option != DesignCmd::DontPromptUser || value.toString().isEmpty()) {
            QString current = m_snapshot.value(QStringLiteral("href")).toString();
            if (current.isEmpty())
                current = value.toString().isEmpty() ? QStringLiteral("http://") : value.toString();
            const auto answer = Dialogs::InputBox(QStringLiteral("Hyperlink address:"), QStringLiteral("Hyperlink"),
                                                  current);
            if (!answer || answer->trimmed().isEmpty())
                return QVariant();
            argument = answer->trimmed();
        }
        break;
    case DesignCmd::Image:
        if (!value.isValid() && mayAsk) {
            Dialogs::FileDialogRequest request;
            request.title = QStringLiteral("Picture");
            request.filter = QStringLiteral("Pictures|*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.svg;*.webp|All Files|*.*");
            request.initialDir = m_pageFolder;
            const auto files = Dialogs::provider().openFile(request);
            if (!files || files->isEmpty())
                return QVariant();
            QString source = files->first();
            const QDir folder(m_pageFolder);
            const QString relative = folder.relativeFilePath(source);
            source = relative.startsWith(QLatin1String("..")) ? QUrl::fromLocalFile(source).toString() : relative;
            argument = QVariantMap{{QStringLiteral("src"), source}};
        } else if (value.typeId() == QMetaType::QString) {
            argument = QVariantMap{{QStringLiteral("src"), value.toString()}};
        }
        break;
    case DesignCmd::InsertTable: {
        InsertTableParam defaults;
        // A missing value, or one that is not an InsertTableParam, yields null here, so the table
        // is built from a default parameter.
        const InsertTableParam *param = qobject_cast<InsertTableParam *>(value.value<QObject *>());
        if (!param)
            param = &defaults;
        argument = QVariantMap{{QStringLiteral("rows"), param->NumRows()},
                               {QStringLiteral("cols"), param->NumCols()},
                               {QStringLiteral("tableAttrs"), param->TableAttrs()},
                               {QStringLiteral("cellAttrs"), param->CellAttrs()},
                               {QStringLiteral("caption"), param->Caption()}};
        break;
    }
    case DesignCmd::SetForeColor:
    case DesignCmd::SetBackColor:
        if (!value.isValid() && option == DesignCmd::PromptUser) {
            Dialogs::ColorRequest request;
            // A negative value in the snapshot is raised to 0 before the dialog shows it.
            request.initialColor = std::max(0, m_snapshot.value(QStringLiteral("fore")).toInt());
            const auto colour = Dialogs::provider().chooseColor(request);
            if (!colour)
                return QVariant();
            argument = *colour;
        }
        if (!argument.isValid())
            return QVariant();
        // Whether chosen or given, the colour goes to the page as an integer.
        argument = argument.toInt();
        break;
    default: break;
    }
    if (!argument.isValid())
        return QVariant();
    // The call sends the id, the argument as a literal and a fresh sequence number, then waits
    // before reporting true.
    runInPage(QStringLiteral("__dvx.exec(%1, %2, %3)").arg(id).arg(jsArgument(argument)).arg(nextSeq()));
    waitForConfirmation();
    return true;
}

void DesignViewEngine::runPageAction(int id)
{
    // Any id other than Copy or Cut is taken as Paste.
    const QWebEnginePage::WebAction action = id == DesignCmd::Copy  ? QWebEnginePage::Copy
                                             : id == DesignCmd::Cut ? QWebEnginePage::Cut
                                                                    : QWebEnginePage::Paste;
    m_page->triggerAction(action);
    // The acknowledgement carries its own sequence number, so waitForConfirmation has something to
    // wait on after the engine's action.
    runInPage(QStringLiteral("__dvx.ack(%1)").arg(nextSeq()));
    waitForConfirmation();
}
