/*
 * Keeps at most one properties dialog alive through a guarded pointer. instance() creates the
 * dialog when there is none, including after the previous one was deleted. The dialog deletes
 * itself when closed and also when Done accepts it, since done() honours WA_DeleteOnClose. So a
 * caller that fills lstMain has to refill it for each showing.
 */
#include "core/frmProperties.h"

#include "core/Forms.h"
#include "platform/ListView.h"
#include "platform/Twips.h"

#include <QPointer>
#include <QPushButton>

namespace Dalvex {

namespace {
QPointer<frmProperties> g_properties;
}

frmProperties *frmProperties::instance()
{
    // After a close has deleted the dialog, g_properties reads null and a new dialog is built
    // here.
    if (!g_properties)
        g_properties = new frmProperties;
    return g_properties;
}

frmProperties::frmProperties(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Document Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(5145), py(3240));
    m_list = new ListView(this);
    m_list->setObjectName(QStringLiteral("lstMain"));
    m_list->setColumns({tr("Property"), tr("Value")});
    m_list->setGeometry(px(60), py(60), px(5040), py(2520));
    auto *done = new QPushButton(tr("&Done"), this);
    done->setObjectName(QStringLiteral("cmdOK"));
    done->setGeometry(px(3870), py(2685), px(1215), py(435));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    Forms::add(this);
}

void frmProperties::centreOver(const QWidget *owner)
{
    Forms::centreOver(this, owner);
}

} // namespace Dalvex
