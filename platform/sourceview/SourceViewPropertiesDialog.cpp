/*
 * Edits a source view's colours, font styles and options on three tab pages and pushes them to the
 * view only when OK is pressed. The constructor copies the view's colour and font-style arrays
 * into the dialog before the pages are built, because the pages read those copies. Options widgets
 * are filled from the view's getters. The colour and font pickers go through Dialogs::provider(),
 * and a cancelled pick changes nothing. applyToView then calls the view's setter for every choice;
 * Cancel only rejects, so the view keeps its state.
 */
#include "platform/sourceview/SourceViewPropertiesDialog.h"

#include "platform/DialogSeam.h"
#include "platform/sourceview/SourceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Index is the colour class, with 31 entries to match m_colors. From class 4 on, entries come in
// foreground and background pairs.
const char *const kColorClassNames[31] = {
    "Window",
    "Left margin",
    "Bookmark",
    "Bookmark background",
    "Text",
    "Text background",
    "Number",
    "Number background",
    "Keyword",
    "Keyword background",
    "Operator",
    "Operator background",
    "Scope keyword",
    "Scope keyword background",
    "Comment",
    "Comment background",
    "String",
    "String background",
    "Tag text",
    "Tag text background",
    "Tag entity",
    "Tag entity background",
    "Tag element name",
    "Tag element name background",
    "Tag attribute name",
    "Tag attribute name background",
    "Line number",
    "Line number background",
    "Horizontal divider",
    "Vertical divider",
    "Highlighted line",
};

// Font class k matches colour classes 4+2k and 5+2k in the view's styling. For example, class 5
// "Comment" matches classes 14 and 15, and class 11 "Line number" matches 26 and 27.
const char *const kFontClassNames[12] = {
    "Text",   "Number",   "Keyword",    "Operator",         "Scope keyword",      "Comment",
    "String", "Tag text", "Tag entity", "Tag element name", "Tag attribute name", "Line number",
};

// Draws a 16x16 square with a black border, filled in the same byte order the view uses (red in
// the low byte). A default colour of -1 is drawn unfilled with a diagonal stroke.
QIcon swatch(int color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    if (color >= 0)
        painter.setBrush(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    painter.drawRect(0, 0, 15, 15);
    if (color < 0)
        painter.drawLine(0, 15, 15, 0);
    return QIcon(pixmap);
}

} // namespace

// With no owner given, the view itself becomes the dialog's parent.
SourceViewPropertiesDialog::SourceViewPropertiesDialog(SourceView *view) : SourceViewPropertiesDialog(view, view) {}

SourceViewPropertiesDialog::SourceViewPropertiesDialog(SourceView *view, QWidget *owner) : QDialog(owner), m_view(view)
{
    setWindowTitle(tr("Properties"));
    // These copies must be made before the pages are built, since the swatches and the style combo
    // read them.
    for (int i = 0; i < SourceView::kColorClassCount; ++i)
        m_colors[size_t(i)] = view->GetColor(i);
    for (int i = 0; i < SourceView::kFontStyleClassCount; ++i)
        m_fontStyles[size_t(i)] = view->GetFontStyle(i);

    auto *tabs = new QTabWidget(this);
    tabs->addTab(createColorsPage(), tr("&Colors"));
    tabs->addTab(createFontsPage(), tr("&Fonts"));
    tabs->addTab(createOptionsPage(), tr("&Options"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK applies the choices and then closes. Cancel only closes, because every edit lives in the
    // dialog's copies and widgets.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyToView();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

// There is no bounds check; the index must be 0 to 30 here and 0 to 11 in fontClassName.
QString SourceViewPropertiesDialog::colorClassName(int colorClass)
{
    return tr(kColorClassNames[colorClass]);
}

QString SourceViewPropertiesDialog::fontClassName(int styleClass)
{
    return tr(kFontClassNames[styleClass]);
}

QWidget *SourceViewPropertiesDialog::createColorsPage()
{
    auto *page = new QWidget;
    m_colorList = new QListWidget(page);
    // Row index equals colour class, which chooseColor and the Default button both rely on.
    for (int i = 0; i < SourceView::kColorClassCount; ++i) {
        m_colorList->addItem(colorClassName(i));
        refreshColorSwatch(i);
    }
    m_colorList->setCurrentRow(0);
    auto *choose = new QPushButton(tr("C&hoose..."), page);
    auto *standard = new QPushButton(tr("&Default"), page);
    connect(choose, &QPushButton::clicked, this, &SourceViewPropertiesDialog::chooseColor);
    connect(m_colorList, &QListWidget::itemDoubleClicked, this, &SourceViewPropertiesDialog::chooseColor);
    // Default stores -1, which makes the view fall back to the class's built-in colour.
    connect(standard, &QPushButton::clicked, this, [this] {
        if (m_colorList->currentRow() >= 0)
            setColor(m_colorList->currentRow(), -1);
    });
    auto *side = new QVBoxLayout;
    side->addWidget(choose);
    side->addWidget(standard);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_colorList, 1);
    layout->addLayout(side);
    return page;
}

QWidget *SourceViewPropertiesDialog::createFontsPage()
{
    auto *page = new QWidget;
    m_fontList = new QListWidget(page);
    for (int i = 0; i < SourceView::kFontStyleClassCount; ++i)
        m_fontList->addItem(fontClassName(i));
    m_fontStyle = new QComboBox(page);
    // The combo index is stored directly as the style value, so the item order must follow the
    // view's style numbering.
    m_fontStyle->addItems({tr("Normal"), tr("Bold"), tr("Italic"), tr("Bold italic"), tr("Underline")});
    // This is connected before setCurrentRow(0) below, so the combo shows class 0's style from the
    // start.
    connect(m_fontList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_fontStyle->setCurrentIndex(m_fontStyles[size_t(row)]);
    });
    // Reacting to activated, which only user choices emit, keeps the programmatic setCurrentIndex
    // calls from writing back into m_fontStyles.
    connect(m_fontStyle, &QComboBox::activated, this, [this](int index) {
        if (m_fontList->currentRow() >= 0)
            m_fontStyles[size_t(m_fontList->currentRow())] = index;
    });
    m_fontList->setCurrentRow(0);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_fontList, 1);
    layout->addWidget(m_fontStyle, 0, Qt::AlignTop);
    return page;
}

QWidget *SourceViewPropertiesDialog::createOptionsPage()
{
    auto *page = new QWidget;
    auto box = [page](const QString &name, const QString &caption, bool checked) {
        auto *check = new QCheckBox(caption, page);
        // The object names let optionBox find each box later.
        check->setObjectName(name);
        check->setChecked(checked);
        return check;
    };
    m_leftMargin = box(QStringLiteral("leftmargin"), tr("Show the &left margin"), m_view->DisplayLeftMargin());
    m_selBounds = box(QStringLiteral("selbounds"), tr("Keep the caret within the &text"), m_view->SelBounds());
    m_lineToolTips = box(QStringLiteral("lttips"), tr("Line &tool tips while scrolling"), m_view->LineToolTips());
    m_numbering = box(QStringLiteral("numbering"), tr("Line &numbers"), m_view->LineNumbering());
    m_syntax = box(QStringLiteral("syntax"), tr("&Syntax colouring"), m_view->ColorSyntax());
    m_whitespace = box(QStringLiteral("whites"), tr("Show &white space"), m_view->DisplayWhitespace());
    m_crlf = box(QStringLiteral("crlf"), tr("New lines end with C&R LF"), m_view->CrLf());
    m_expandTabs = box(QStringLiteral("tabs"), tr("&Expand tabs to spaces"), m_view->ExpandTabs());
    m_normalizeCase = box(QStringLiteral("case"), tr("Normalize the &case of keywords"), m_view->NormalizeCase());

    m_numberingStyle = new QComboBox(page);
    m_numberingStyle->addItems({tr("Decimal"), tr("Hexadecimal"), tr("Binary"), tr("Octal")});
    // The combo index is one less than the view's style number, and styles 0 and 1 both show as
    // the first item. applyToView adds the one back.
    m_numberingStyle->setCurrentIndex(std::max(0, m_view->LineNumberStyle() - 1));
    m_numberingStart = new QSpinBox(page);
    m_numberingStart->setRange(0, 1000000);
    m_numberingStart->setValue(m_view->LineNumberStart());
    m_indent = new QComboBox(page);
    m_indent->addItems({tr("None"), tr("Language scope"), tr("Previous line")});
    m_indent->setCurrentIndex(m_view->AutoIndentMode());
    m_fontSize = new QDoubleSpinBox(page);
    // The range and one decimal place match SetFontSize's 1 to 1638 points.
    m_fontSize->setRange(1, 1638);
    m_fontSize->setDecimals(1);
    m_fontSize->setValue(m_view->FontSize());
    // FontName gives the family in use, so OK writes an explicit family even when the view had
    // none set.
    m_fontName = m_view->FontName();
    auto *fontButton = new QPushButton(tr("Fo&nt..."), page);
    connect(fontButton, &QPushButton::clicked, this, &SourceViewPropertiesDialog::chooseFont);

    auto *form = new QFormLayout;
    form->addRow(tr("Line number st&yle:"), m_numberingStyle);
    form->addRow(tr("&First line number:"), m_numberingStart);
    form->addRow(tr("&Auto indent:"), m_indent);
    form->addRow(tr("Font si&ze:"), m_fontSize);
    form->addRow(QString(), fontButton);
    auto *layout = new QVBoxLayout(page);
    for (QCheckBox *check : {m_leftMargin, m_selBounds, m_lineToolTips, m_numbering, m_syntax, m_whitespace, m_crlf,
                             m_expandTabs, m_normalizeCase})
        layout->addWidget(check);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

void SourceViewPropertiesDialog::refreshColorSwatch(int colorClass)
{
    // The icon shows the dialog's copy of the colour, not the view's.
    if (QListWidgetItem *item = m_colorList->item(colorClass))
        item->setIcon(swatch(m_colors[size_t(colorClass)]));
}

void SourceViewPropertiesDialog::setColor(int colorClass, int color)
{
    if (colorClass < 0 || colorClass >= SourceView::kColorClassCount)
        return;
    // Any int is stored here; on apply, SetColor rejects values outside -1 to 0xFFFFFF and keeps
    // the class's old colour.
    m_colors[size_t(colorClass)] = color;
    refreshColorSwatch(colorClass);
}

void SourceViewPropertiesDialog::setFontStyle(int styleClass, int style)
{
    if (styleClass < 0 || styleClass >= SourceView::kFontStyleClassCount)
        return;
    m_fontStyles[size_t(styleClass)] = style;
    // The combo follows the change only when that class is the selected row.
    if (m_fontList->currentRow() == styleClass)
        m_fontStyle->setCurrentIndex(style);
}

void SourceViewPropertiesDialog::chooseColor()
{
    const int row = m_colorList->currentRow();
    if (row < 0)
        return;
    Dialogs::ColorRequest request;
    // A default of -1 is offered to the picker as 0.
    request.initialColor = std::max(0, m_colors[size_t(row)]);
    if (const std::optional<int> chosen = Dialogs::provider().chooseColor(request))
        setColor(row, *chosen);
}

void SourceViewPropertiesDialog::chooseFont()
{
    Dialogs::FontChoice initial;
    initial.name = m_fontName;
    initial.size = m_fontSize->value();
    if (const std::optional<Dialogs::FontChoice> chosen = Dialogs::provider().chooseFont(initial, tr("Font"))) {
        m_fontName = chosen->name;
        // A size of 0 or less from the picker leaves the size box as it is, and the box clamps any
        // value to its range.
        if (chosen->size > 0)
            m_fontSize->setValue(chosen->size);
    }
}

QCheckBox *SourceViewPropertiesDialog::optionBox(const QString &objectName) const
{
    // Searches the dialog's children by the names set in createOptionsPage, such as "crlf".
    // Returns null when no box has the name.
    return findChild<QCheckBox *>(objectName);
}

void SourceViewPropertiesDialog::applyToView()
{
    // Each SetColor and SetFontStyle call runs the view's applyStyles, and their false results are
    // ignored.
    for (int i = 0; i < SourceView::kColorClassCount; ++i)
        m_view->SetColor(i, m_colors[size_t(i)]);
    for (int i = 0; i < SourceView::kFontStyleClassCount; ++i)
        m_view->SetFontStyle(i, m_fontStyles[size_t(i)]);
    m_view->SetDisplayLeftMargin(m_leftMargin->isChecked());
    m_view->SetSelBounds(m_selBounds->isChecked());
    m_view->SetLineToolTips(m_lineToolTips->isChecked());
    // Style and start are set before numbering is turned on or off. Each of these calls updates
    // the line number margin.
    m_view->SetLineNumberStyle(m_numberingStyle->currentIndex() + 1);
    m_view->SetLineNumberStart(m_numberingStart->value());
    m_view->SetLineNumbering(m_numbering->isChecked());
    m_view->SetAutoIndentMode(m_indent->currentIndex());
    m_view->SetColorSyntax(m_syntax->isChecked());
    m_view->SetDisplayWhitespace(m_whitespace->isChecked());
    m_view->SetCrLf(m_crlf->isChecked());
    m_view->SetExpandTabs(m_expandTabs->isChecked());
    m_view->SetNormalizeCase(m_normalizeCase->isChecked());
    m_view->SetFontName(m_fontName);
    m_view->SetFontSize(m_fontSize->value());
}
