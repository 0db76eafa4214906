/*
 * Shows a fixed table of HTML character entities in a list widget; a double-click inserts the
 * chosen entity's name into the editor. The insertion goes through the connector that PlugMain
 * stored, so a double-click can insert something only after PlugMain has run. Each row shows the
 * name, the character and its meaning.
 */
#include "Entities.h"

#include "DalvexPlugin.h"

namespace {

// Each row holds the name as inserted, the single UTF-16 character it stands for and the meaning
// shown beside it.
struct Entity {
    const char *name;
    char16_t character;
    const char *meaning;
};

const Entity kEntities[] = {
    {"&amp;", u'&', "ampersand"},
    {"&lt;", u'<', "less-than sign"},
    {"&gt;", u'>', "greater-than sign"},
    {"&quot;", u'"', "quotation mark"},
    {"&nbsp;", u'\u00a0', "no-break space"},
    {"&copy;", u'\u00a9', "copyright sign"},
    {"&reg;", u'\u00ae', "registered sign"},
    {"&trade;", u'\u2122', "trade mark sign"},
    {"&euro;", u'\u20ac', "euro sign"},
    {"&pound;", u'\u00a3', "pound sign"},
    {"&yen;", u'\u00a5', "yen sign"},
    {"&sect;", u'\u00a7', "section sign"},
    {"&deg;", u'\u00b0', "degree sign"},
    {"&plusmn;", u'\u00b1', "plus-minus sign"},
    {"&times;", u'\u00d7', "multiplication sign"},
    {"&divide;", u'\u00f7', "division sign"},
    {"&middot;", u'\u00b7', "middle dot"},
    {"&hellip;", u'\u2026', "horizontal ellipsis"},
    {"&ndash;", u'\u2013', "en dash"},
    {"&mdash;", u'\u2014', "em dash"},
    {"&laquo;", u'\u00ab', "left guillemet"},
    {"&raquo;", u'\u00bb', "right guillemet"},
    {"&larr;", u'\u2190', "leftwards arrow"},
    {"&rarr;", u'\u2192', "rightwards arrow"},
};

} // namespace

Entities::Entities(QWidget *parent) : QListWidget(parent)
{
    for (const Entity &entity : kEntities) {
        // Names and meanings are plain ASCII, so reading them as Latin-1 gives the same text.
        const QString name = QString::fromLatin1(entity.name);
        auto *item = new QListWidgetItem(name + QStringLiteral("    ") + QChar(entity.character)
                                         + QStringLiteral("    ") + QString::fromLatin1(entity.meaning));
        // Only the name goes into the data role, so a double-click inserts "&amp;" and not the
        // whole displayed line.
        item->setData(Qt::UserRole, name);
        addItem(item);
    }
    connect(this, &QListWidget::itemDoubleClicked, this, &Entities::insert);
}

int Entities::PlugMain(QVariant &Connector)
{
    // The variant is kept in the widget, so the connector stays usable for every later
    // double-click while the pane lives.
    m_connector = Connector;
    return 0;
}

void Entities::insert(QListWidgetItem *item)
{
    auto *editor = qobject_cast<IConnectInterface *>(DalvexObject(m_connector));
    // When the stored connector gives no editor, or there is no item, the double-click does
    // nothing.
    if (!editor || !item)
        return;
    QVariant code = item->data(Qt::UserRole);
    editor->ExecInsertCode(code);
}
