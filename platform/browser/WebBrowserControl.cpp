/*
 * This is the control used when the web engine library is missing. create() asks the library's
 * makers for a real control and only falls back to this base, with the notice added. Here every
 * navigation fails with a status text, the history, stop and refresh calls do nothing, and the
 * location getters answer empty text.
 */
#include "platform/browser/WebBrowserControl.h"

#include "platform/browser/BrowserPages.h"
#include "platform/browser/NoWebEngineNotice.h"
#include "platform/browser/PageViewSize.h"
#include "platform/browser/WebEngineLibrary.h"

#include <QDir>
#include <QFileInfo>

WebBrowserControl *WebBrowserControl::create(QWidget *parent)
{
    // makers() tries the load only on its first call and answers the same result afterwards.
    if (const WebEngineLibrary::Makers *makers = WebEngineLibrary::makers())
        return makers->browser(parent);
    auto *control = new WebBrowserControl(parent);
    NoWebEngineNotice::addTo(control);
    return control;
}

WebBrowserControl::WebBrowserControl(QWidget *parent) : QWidget(parent) {}

WebBrowserControl::~WebBrowserControl() = default;

QUrl WebBrowserControl::addressFromText(const QString &address)
{
    // A blank text gives an empty address, so Navigate reports it instead of fromUserInput
    // guessing.
    if (address.trimmed().isEmpty())
        return QUrl();
    return QUrl::fromUserInput(address);
}

QString WebBrowserControl::addressProblem(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return tr("The address is not valid: %1").arg(url.toString());
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return tr("The file %1 cannot be found.").arg(QDir::toNativeSeparators(url.toLocalFile()));
    return QString();
}

bool WebBrowserControl::Navigate(const QString &address)
{
    const QUrl url = addressFromText(address);
    if (url.isEmpty()) {
        emit StatusTextChange(tr("The address is not valid: %1").arg(address));
        return false;
    }
    return navigate(url);
}

bool WebBrowserControl::isServerPage(const QUrl &url)
{
    static const QStringList serverLanguages = {QStringLiteral("php"),  QStringLiteral("php3"),  QStringLiteral("php4"),
                                                QStringLiteral("php5"), QStringLiteral("phtml"), QStringLiteral("asp"),
                                                QStringLiteral("aspx"), QStringLiteral("ascx"),  QStringLiteral("jsp")};
    // The suffix is lowercased, so PAGE.PHP counts; an address that is not a local file never
    // does.
    return url.isLocalFile() && serverLanguages.contains(QFileInfo(url.toLocalFile()).suffix().toLower());
}

void WebBrowserControl::GoHome()
{
    navigate(QUrl::fromLocalFile(BrowserPages::homePage()));
}

void WebBrowserControl::GoSearch()
{
    navigate(BrowserPages::searchPage());
}

// Without the web engine no page loads.

bool WebBrowserControl::navigate(const QUrl &url)
{
    const QString problem = addressProblem(url);
    // Since nothing loads, the address's own problem is reported when it has one, and a general
    // failure otherwise.
    emit StatusTextChange(problem.isEmpty() ? tr("The page could not be loaded.") : problem);
    return false;
}

void WebBrowserControl::GoBack() {}

void WebBrowserControl::GoForward() {}

void WebBrowserControl::Stop() {}

void WebBrowserControl::Refresh() {}

QString WebBrowserControl::LocationName() const
{
    return QString();
}

QString WebBrowserControl::LocationURL() const
{
    return QString();
}

QString WebBrowserControl::LocationText() const
{
    return QString();
}

bool WebBrowserControl::Busy() const
{
    return false;
}

QSize WebBrowserControl::sizeHint() const
{
    return PageViewSizeHint();
}

QWebEngineView *WebBrowserControl::view() const
{
    return nullptr;
}
