#include "platform/sourceview/SearchExpression.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <regex>

namespace SearchExpression {

QString problem(const QString &expression)
{
    QString engineReason;
    try {
        const std::regex compiled(expression.toStdString(), std::regex::ECMAScript);
        return QString();
    } catch (const std::regex_error &error) {
        engineReason = QString::fromLocal8Bit(error.what());
    }
    // The engine tells what is wrong but not where. The other engine of the
    // toolkit reads the same syntax for everything but a few extensions and
    // gives the place; where it takes the expression the fault lies in one
    // of those extensions, found only at the end.
    const QRegularExpression other(expression);
    qsizetype where = expression.size();
    QString reason = engineReason;
    if (!other.isValid()) {
        where = other.patternErrorOffset();
        reason = other.errorString();
    }
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return QCoreApplication::translate("SearchExpression", "The regular expression is invalid at character %1: %2.")
        .arg(qMax<qsizetype>(1, qMin(where + 1, expression.size())))
        .arg(reason);
}

} // namespace SearchExpression
