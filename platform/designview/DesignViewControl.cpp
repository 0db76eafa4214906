/*
 * The control used when no web engine library is present, and the base that the engine's own
 * control overrides. create() asks WebEngineLibrary for its makers and lets them build the
 * engine-backed view; failing that it builds this base and adds a notice to it. Most members here
 * load nothing and return fixed answers (false, empty, nullopt, zero or true). runCommand and
 * setDisplayMark are built on the virtual ExecCommand and display setters, so a subclass that
 * overrides those gets the interface methods for free. The confirmation ceiling is one
 * process-wide value shared by all controls.
 */
#include "platform/designview/DesignViewControl.h"

#include "platform/browser/NoWebEngineNotice.h"
#include "platform/browser/PageViewSize.h"
#include "platform/browser/WebEngineLibrary.h"

namespace DesignCmd {

// Returns a fixed static table of command ids and sets count to its length; because the table is
// static, the pointer stays valid after the call.
const int *allIds(int &count)
{
    static const int ids[] = {5000, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010, 5011, 5012, 5013,
                              5014, 5016, 5017, 5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026, 5027,
                              5028, 5029, 5030, 5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5039, 5040,
                              5041, 5042, 5043, 5044, 5045, 5046, 5047, 5048, 5049, 5050, 5051};
    count = int(std::size(ids));
    return ids;
}

} // namespace DesignCmd

namespace {
// One value for every control in the process. The default arguments of the wait methods read it at
// each call, so a change applies to later calls.
int g_confirmCeilingMs = 2000;
}

int DesignViewControl::confirmCeilingMs()
{
    return g_confirmCeilingMs;
}

void DesignViewControl::setConfirmCeilingMs(int ms)
{
    // There is no range check: later waits use whatever value is stored here.
    g_confirmCeilingMs = ms;
}

DesignViewControl *DesignViewControl::create(QWidget *parent)
{
    // When the engine library is loaded, its maker builds the view and this base is not
    // constructed here.
    if (const WebEngineLibrary::Makers *makers = WebEngineLibrary::makers())
        return makers->designView(parent);
    // The fallback control: it has no page inside, only the notice widget added to it.
    auto *control = new DesignViewControl(parent);
    NoWebEngineNotice::addTo(control);
    return control;
}

DesignViewControl::DesignViewControl(QWidget *parent) : QWidget(parent) {}

DesignViewControl::~DesignViewControl() = default;

// Without the web engine: an empty page that loads nothing.

QVariant DesignViewControl::ExecCommand(int, int, const QVariant &)
{
    // An invalid QVariant means the command did not run; runCommand turns that into nullopt.
    return QVariant();
}

QVariant DesignViewControl::ExecCommand(int, int, QVariant &)
{
    return QVariant();
}

int DesignViewControl::QueryStatus(int) const
{
    return 0;
}

bool DesignViewControl::IsDirty() const
{
    return false;
}

bool DesignViewControl::ShowBorders() const
{
    return false;
}

void DesignViewControl::setShowBorders(bool) {}

bool DesignViewControl::ShowDetails() const
{
    return false;
}

void DesignViewControl::setShowDetails(bool) {}

bool DesignViewControl::LoadDocument(const QString &)
{
    return false;
}

bool DesignViewControl::loadWorkingCopy(const QString &, const QString &)
{
    return false;
}

bool DesignViewControl::Reload()
{
    return true;
}

QString DesignViewControl::CurrentDocumentPath() const
{
    return QString();
}

TextCodec::Encoding DesignViewControl::documentEncoding() const
{
    return TextCodec::Encoding::Utf8;
}

bool DesignViewControl::isLoaded() const
{
    return false;
}

bool DesignViewControl::Busy() const
{
    return false;
}

bool DesignViewControl::isWaiting() const
{
    return false;
}

bool DesignViewControl::letKeysTypedWhileLoadingIn(int)
{
    return true;
}

std::optional<QString> DesignViewControl::DocumentHTML()
{
    return std::nullopt;
}

std::optional<QString> DesignViewControl::EngineHTML()
{
    return std::nullopt;
}

bool DesignViewControl::standForSavedText(const QString &, const QString &, const std::optional<QString> &)
{
    return false;
}

QString DesignViewControl::SelectionType() const
{
    // "None" is returned here so that selectionKind gives a value rather than nullopt.
    return QStringLiteral("None");
}

bool DesignViewControl::PasteHTML(const QString &)
{
    return false;
}

void DesignViewControl::SetContextMenu(const QStringList &, const QList<int> &) {}

// This goes through the virtual ExecCommand, so a subclass's override is what runs. Only an
// invalid result becomes nullopt; any valid value, even false, is passed through.
std::optional<QVariant> DesignViewControl::runCommand(int id, int option, const QVariant &value)
{
    QVariant result = ExecCommand(id, option, value);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// Borders goes to setShowBorders and any other mark goes to setShowDetails. Both setters are
// virtual, so a subclass acts on them.
bool DesignViewControl::setDisplayMark(DisplayMark mark, bool on)
{
    if (mark == DisplayMark::Borders)
        setShowBorders(on);
    else
        setShowDetails(on);
    return true;
}

void DesignViewControl::SetFocus()
{
    // This focuses this widget itself, since the base has no page view to focus.
    setFocus();
}

bool DesignViewControl::waitForConfirmation(int)
{
    // Nothing is ever sent to a page here, so there is nothing left to confirm.
    return true;
}

bool DesignViewControl::Refresh(int)
{
    return false;
}

bool DesignViewControl::waitForDocumentComplete(int)
{
    return false;
}

QSize DesignViewControl::sizeHint() const
{
    return PageViewSizeHint();
}

QWebEngineView *DesignViewControl::view() const
{
    return nullptr;
}

QMenu *DesignViewControl::contextMenu() const
{
    return nullptr;
}

QStringList DesignViewControl::blockFormatNames() const
{
    return {};
}

QVariant DesignViewControl::evaluate(const QString &, int)
{
    return QVariant();
}
