#include "tests/libs/all_sections/window_measure.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

#include "common/forms/frame/screen_room.h"
#include "platform/compat/twips.h"
#include "platform/grid/grid.h"

namespace qorv::test {

namespace {

QString nameOf(const QWidget* w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : cls + QLatin1Char(' ') + w->objectName();
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The text as shown: a single "&" marks the mnemonic and takes no room.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int textWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

int textHeight(const QFontMetrics& fm, const QString& text)
{
    return int(text.count(QLatin1Char('\n'))) * fm.lineSpacing() + fm.height();
}

// Qt's own parts of a composite control (scroll bar containers, a spin box's
// line edit, a tab widget's bar) are placed by Qt, not by the window.
bool isQtPart(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("qt_"))
        && w->objectName() != QLatin1String("qt_tabwidget_stackedwidget");
}

// Controls whose inside the walk does not enter: Qt lays out their parts.
bool isLeaf(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QToolBar*>(w)
        || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

bool isViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// The section libraries carry their own copy of the grid's code, so a grid
// of theirs is known by its class name, not by this program's meta object.
Grid* asGrid(QWidget* w) { return w && w->inherits("qorv::Grid") ? static_cast<Grid*>(w) : nullptr; }

const Grid* asGrid(const QWidget* w) { return w && w->inherits("qorv::Grid") ? static_cast<const Grid*>(w) : nullptr; }

int pixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel96)); }

class Measure
{
public:
    explicit Measure(QWidget& window) : window_(window) { }

    QStringList run()
    {
        const QSize s = window_.size();
        if (s.width() > kClerkScreen.width() || s.height() > kClerkScreen.height())
            say(&window_,
                QStringLiteral("window %1x%2 larger than the %3x%4 screen")
                    .arg(s.width())
                    .arg(s.height())
                    .arg(kClerkScreen.width())
                    .arg(kClerkScreen.height()));
        // With its title bar over it, a window (not one the window manager
        // maximises, which keeps its own) must still end above the screen's edge.
        const QSize room = windowRoom(window_);
        if (!(window_.windowState() & Qt::WindowMaximized) && s.height() <= kClerkScreen.height()
            && s.height() > room.height())
            say(&window_,
                QStringLiteral("window %1 high with its title bar past the screen's %2")
                    .arg(s.height())
                    .arg(kClerkScreen.height()));
        walk(&window_);
        checkCaptions();
        return faults_;
    }

private:
    void say(const QWidget* w, const QString& what) { faults_ << nameOf(w) + QStringLiteral(": ") + what; }

    static bool endsInColon(const QString& text)
    {
        const QString t = text.trimmed();
        return t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A));
    }

    // A control that holds a value for a caption before it: a box, a list, a check (empty or
    // not: the clerk fills it), or a label showing a value of its own (a text that is no
    // caption "名称:值" itself).
    static bool holdsValue(const QWidget* w)
    {
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            const QString text = shownText(label->text()).trimmed();
            return !text.isEmpty() && !text.contains(QLatin1Char(':')) && !text.contains(QChar(0xFF1A));
        }
        return !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolBar*>(w)
            && !qobject_cast<const QGroupBox*>(w) && !qobject_cast<const QTabBar*>(w) && isLeaf(w);
    }

    // A caption ending in ":" (a status panel, a label before a box) has its value after it: in
    // its own text, or in a control right of it on its line or just under it. The window's
    // title names something after a colon too.
    void checkCaptions()
    {
        if (endsInColon(window_.windowTitle()))
            say(&window_, QStringLiteral("title \"%1\" with nothing after it").arg(window_.windowTitle()));
        QList<std::pair<QWidget*, QRect>> controls;   // visible leaves in the window's coordinates
        for (QWidget* w : window_.findChildren<QWidget*>()) {
            if (!w->isVisible() || isQtPart(w) || !isLeaf(w) || w->window() != &window_)
                continue;
            const QWidget* p = w->parentWidget();
            bool hiddenInside = false;   // the part of a composite control (a combo's box)
            for (; p && p != &window_; p = p->parentWidget())
                hiddenInside = hiddenInside || (p != w->parentWidget() && isLeaf(p));
            if (!hiddenInside)
                controls.append({w, QRect(w->mapTo(&window_, QPoint(0, 0)), w->size())});
        }
        for (const auto& [w, at] : controls) {
            auto* label = qobject_cast<QLabel*>(w);
            if (!label || label->textFormat() == Qt::RichText || !endsInColon(shownText(label->text())))
                continue;
            const QString text = shownText(label->text()).trimmed();
            // Where the caption's text ends: a right-aligned caption ends at its label's edge.
            const int textEnd = label->alignment() & Qt::AlignRight
                ? at.right()
                : at.left() + label->contentsMargins().left() + label->fontMetrics().horizontalAdvance(text);
            bool found = false;
            for (const auto& [v, vat] : controls) {
                if (v == w || !holdsValue(v))
                    continue;
                const bool sameLine = vat.top() <= at.center().y() && at.center().y() <= vat.bottom()
                    && vat.left() >= textEnd - 4 && vat.left() - textEnd <= 240;
                const bool under = vat.top() >= at.bottom() - 2 && vat.top() - at.bottom() <= 24
                    && vat.left() < at.right() && at.left() < vat.right();
                if (sameLine || under) {
                    found = true;
                    break;
                }
            }
            if (!found)
                say(w, QStringLiteral("\"%1\" with nothing after it").arg(text));
        }
    }

    QList<QWidget*> controlsOf(const QWidget* parent) const
    {
        QList<QWidget*> list;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && w->isVisible() && !isQtPart(w))
                list << w;
        }
        return list;
    }

    void walk(QWidget* parent)
    {
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            if (QWidget* inside = area->widget())
                walk(inside);
            return;
        }
        const QList<QWidget*> controls = controlsOf(parent);
        const bool scrolled = isViewport(parent);
        for (QWidget* w : controls) {
            if (!scrolled && !parent->rect().contains(w->geometry()))
                say(w,
                    QStringLiteral("at %1, outside its parent %2 (%3x%4)")
                        .arg(rectText(w->geometry()), nameOf(parent))
                        .arg(parent->width())
                        .arg(parent->height()));
            checkText(w);
            checkBoxText(w);
            if (Grid* grid = asGrid(w)) {
                checkGrid(*grid, controls);
                checkFigures(*grid);
            } else if (auto* view = qobject_cast<QAbstractItemView*>(w))
                checkView(*view, controls);
            if (auto* bar = qobject_cast<QToolBar*>(w))
                checkToolBar(*bar);
            if (!isLeaf(w))
                walk(w);
        }
        if (!scrolled)
            checkOverlaps(controls);
    }

    // A control lying wholly on a sibling grid is laid over it (the sum strip
    // over the bottom rows of a document's line grid); whether it leaves the
    // grid's scroll bar free is the grid's own check. Any other overlap hides
    // one of the two.
    static bool liesOnGrid(const QWidget* top, const QWidget* below)
    {
        return asGrid(below) && below->geometry().contains(top->geometry());
    }

    void checkOverlaps(const QList<QWidget*>& controls)
    {
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls.at(i);
                QWidget* b = controls.at(j);   // later in the list: painted over a
                const QRect both = a->geometry() & b->geometry();
                if (both.isEmpty() || liesOnGrid(b, a))
                    continue;
                say(b,
                    QStringLiteral("at %1 over %2 at %3")
                        .arg(rectText(b->geometry()), nameOf(a), rectText(a->geometry())));
            }
    }

    void checkText(QWidget* w)
    {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = shownText(label->text());
            if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                return;
            const QRect room =
                label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            if (label->wordWrap()) {
                const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
                if (need.height() > room.height())
                    say(w,
                        QStringLiteral("\"%1\" needs %2 px height, has %3")
                            .arg(text)
                            .arg(need.height())
                            .arg(room.height()));
                return;
            }
            fits(w, text, textWidth(fm, text), room.width(), textHeight(fm, text), room.height());
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QString title = shownText(group->title());
            if (!title.isEmpty())
                fits(w, title, fm.horizontalAdvance(title) + 8, group->width(), 0, 0);
            return;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || qobject_cast<QToolBar*>(w->parentWidget()))
            return;
        const QString text = shownText(button->text());
        if (text.trimmed().isEmpty())
            return;
        int extra = 4;
        if (!button->icon().isNull())
            extra += button->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(w))
            extra = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<QRadioButton*>(w))
            extra = w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                + w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        fits(w, text, textWidth(fm, text) + extra, w->width(), textHeight(fm, text) - 2, w->height());
    }

    // What a box, a combo box or a tab bar shows must stand whole in it: a
    // box scrolls a longer text out of sight, a combo box cuts it, a tab bar
    // elides its tabs or hides them behind its scroll keys.
    void checkBoxText(QWidget* w)
    {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const QString text = box->displayText();
            if (text.isEmpty())
                return;
            QStyleOptionFrame opt;
            opt.initFrom(box);
            opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
            const QMargins m = box->textMargins();
            const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left()
                - m.right() - 2 * 2;   // the box's own margin of 2 px each side
            const int need = fm.horizontalAdvance(text);
            if (need > room + 1)
                say(w, QStringLiteral("\"%1\" needs %2 px, the box shows %3").arg(text).arg(need).arg(room));
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QString text = combo->currentText();
            if (text.isEmpty())
                return;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.frame = combo->hasFrame();
            const int room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width()
                - (combo->isEditable() ? 4 : 0);
            const int need = fm.horizontalAdvance(text);
            if (need > room + 1)
                say(w, QStringLiteral("\"%1\" needs %2 px, the combo box shows %3").arg(text).arg(need).arg(room));
            return;
        }
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            int total = 0;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QString text = shownText(bar->tabText(i));
                int need =
                    fm.horizontalAdvance(text) + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
                if (!bar->tabIcon(i).isNull())
                    need += bar->iconSize().width() + 4;
                total += need;
                const int has = bar->tabRect(i).width();
                if (has > 0 && need > has + 1)
                    say(w, QStringLiteral("tab %1 \"%2\" needs %3 px, has %4").arg(i).arg(text).arg(need).arg(has));
            }
            if (total > bar->width() + 1)
                say(w, QStringLiteral("tabs %1 px wide in a bar of %2 px").arg(total).arg(bar->width()));
        }
    }

    // The decimals a display format gives ("#,##0.00": 2); -1 when it gives
    // none (no format, or one whose decimals vary such as "0.##").
    static int formatDecimals(const QString& format)
    {
        static const QRegularExpression fixed(QStringLiteral("^[#,0]*0(\\.(0*))?$"));
        const QRegularExpressionMatch m = fixed.match(format);
        return m.hasMatch() ? int(m.captured(2).size()) : -1;
    }

    // A total row: one the grid's subtotal made, or one a list writes itself
    // with its caption "合计" in a cell.
    static bool isTotalRow(const Grid& grid, int r)
    {
        if (grid.isSubtotal(r))
            return true;
        for (int c = 0; c < grid.cols(); ++c) {
            QString text = grid.textMatrix(r, c);
            if (text.remove(QLatin1Char(' ')) == QStringLiteral("合计"))
                return true;
        }
        return false;
    }

    // A figure in a grid shows its column's decimals: the column's format
    // where it has one, else the decimals of the column's other figures (a
    // total row shown "5000" under 5000.00); in a column of quantities or
    // money no figure stands left.
    void checkFigures(Grid& grid)
    {
        static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.([0-9]+))?$"));
        const int lastRow = std::min(grid.rows(), grid.fixedRows() + 60);
        for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
            if (grid.colHidden(c) || grid.colDataType(c) == Grid::DataTypeBoolean)
                continue;
            const int wanted = formatDecimals(grid.colFormat(c));
            QList<std::pair<int, int>> figures;   // row, decimals
            QHash<int, int> counts;               // decimals of the rows that are no total rows
            bool decimalsSeen = false;
            bool figuresOnly = true;
            for (int r = grid.fixedRows(); r < lastRow; ++r) {
                if (grid.rowHidden(r))
                    continue;
                const QString text = grid.textDisplay(r, c).trimmed();
                if (text.isEmpty())
                    continue;
                const QRegularExpressionMatch m = figure.match(text);
                // A zero in a column without a format is the figure as stored: it has no decimals of its own.
                if (wanted < 0 && m.hasMatch() && grid.valueMatrix(r, c) == 0)
                    continue;
                if (!m.hasMatch()) {
                    figuresOnly = false;   // a column of other texts
                    break;
                }
                const int decimals = int(m.captured(2).size());
                decimalsSeen = decimalsSeen || decimals > 0;
                figures.append({r, decimals});
                if (!isTotalRow(grid, r))
                    ++counts[decimals];
            }
            if (!figuresOnly || figures.isEmpty())
                continue;
            // A column its total row sums, or one titled a quantity, a price or
            // an amount, holds figures: they stand to the right, as the total
            // under them.
            static const QRegularExpression measure(QStringLiteral("(数量|金额|单价|价|额)$"));
            const bool summed =
                std::any_of(figures.cbegin(), figures.cend(), [&](const auto& f) { return isTotalRow(grid, f.first); })
                || measure.match(grid.textDisplay(0, c).trimmed()).hasMatch();
            if (summed)
                for (const auto& [r, decimals] : figures) {
                    const int align = grid.cellAlignment(r, c);
                    if (align == Grid::AlignLeftTop || align == Grid::AlignLeftCenter
                        || align == Grid::AlignLeftBottom) {
                        say(&grid,
                            QStringLiteral(
                                "figure (%1,%2) \"%3\" under title \"%4\" stands left in a column of figures")
                                .arg(r)
                                .arg(c)
                                .arg(grid.textDisplay(r, c).trimmed(), grid.textDisplay(0, c).trimmed()));
                        break;
                    }
                }
            // A column of whole numbers only (codes, counts) gives no decimals to keep.
            if (wanted < 0 && !decimalsSeen)
                continue;
            int usual = wanted;
            if (usual < 0)
                for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                    if (usual < 0 || it.value() > counts.value(usual)
                        || (it.value() == counts.value(usual) && it.key() > usual))
                        usual = it.key();
            for (const auto& [r, decimals] : figures)
                if (decimals != usual)
                    say(&grid,
                        QStringLiteral("figure (%1,%2) \"%3\" under title \"%4\" has %5 decimals, its column %6")
                            .arg(r)
                            .arg(c)
                            .arg(grid.textDisplay(r, c).trimmed(), grid.textDisplay(0, c).trimmed())
                            .arg(decimals)
                            .arg(wanted >= 0 ? QStringLiteral("format \"%1\"").arg(grid.colFormat(c))
                                             : QStringLiteral("%1").arg(usual)));
        }
    }

    void fits(const QWidget* w, const QString& text, int needW, int hasW, int needH, int hasH)
    {
        if (needW > hasW + 1)
            say(w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needW).arg(hasW));
        else if (needH > hasH + 1)
            say(w, QStringLiteral("\"%1\" needs %2 px height, has %3").arg(text).arg(needH).arg(hasH));
    }

    void checkToolBar(QToolBar& bar)
    {
        auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (!more || !more->isVisible())
            return;
        QStringList hidden;
        for (QAction* a : bar.actions()) {
            QWidget* key = bar.widgetForAction(a);
            if (a->isVisible() && !a->isSeparator() && key && !key->isVisible())
                hidden << shownText(a->text());
        }
        say(&bar,
            QStringLiteral("%1 px wide hides %2 behind its arrow").arg(bar.width()).arg(hidden.join(QLatin1Char(' '))));
    }

    // The horizontal bar of a grid a clerk can reach: shown and under no later sibling.
    static bool reachableBar(const QAbstractScrollArea& area, const QList<QWidget*>& siblings)
    {
        const QScrollBar* bar = area.horizontalScrollBar();
        if (!bar || !bar->isVisible())
            return false;
        const QRect at(bar->mapTo(area.parentWidget(), QPoint(0, 0)), bar->size());
        const qsizetype self = siblings.indexOf(&area);
        for (qsizetype i = self + 1; i < siblings.size(); ++i)
            if (siblings.at(i)->geometry().intersects(at))
                return false;
        return true;
    }

    static QString barText(const QAbstractScrollArea& area)
    {
        const QScrollBar* bar = area.horizontalScrollBar();
        if (!bar || !bar->isVisible())
            return QStringLiteral("none shown");
        return QStringLiteral("bar at %1 under a control")
            .arg(rectText(QRect(bar->mapTo(area.parentWidget(), QPoint(0, 0)), bar->size())));
    }

    void checkGrid(Grid& grid, const QList<QWidget*>& siblings)
    {
        int total = 0;
        for (int c = 0; c < grid.cols(); ++c)
            if (!grid.colHidden(c))
                total += pixels(grid.colWidth(c));
        const int room = grid.viewport()->width();
        if (grid.isEnabled() && total > room && !reachableBar(grid, siblings))
            say(&grid,
                QStringLiteral("columns %1 px wide in %2 px, no horizontal scroll bar to reach them (%3)")
                    .arg(total)
                    .arg(room)
                    .arg(barText(grid)));
        const int lastRow = std::min(grid.rows(), grid.fixedRows() + 60);
        for (int r = 0; r < lastRow; ++r)
            if (!grid.rowHidden(r))
                for (int c = 0; c < grid.cols(); ++c)
                    if (!grid.colHidden(c))
                        checkCell(grid, r, c);
    }

    void checkCell(Grid& grid, int r, int c)
    {
        const QString text = grid.textDisplay(r, c);
        if (text.trimmed().isEmpty())
            return;
        int r1 = r, c1 = c, r2 = r, c2 = c;
        grid.getMergedRange(r, c, r1, c1, r2, c2);
        if (r1 != r || c1 != c)
            return;   // measured at the first cell of its merged range
        int w = 0, h = 0;
        for (int k = c1; k <= c2; ++k)
            if (!grid.colHidden(k))
                w += pixels(grid.colWidth(k));
        for (int k = r1; k <= r2; ++k)
            h += pixels(grid.rowHeight(k));
        const int innerW = w - 5;
        const int innerH = h - 3;
        if (innerW <= 0)
            return;   // a column with no room at all is a hidden one in effect
        const QFontMetrics fm(grid.cellFont(r, c));
        const int flags = grid.wordWrap() ? int(Qt::TextWordWrap) : 0;
        QRect need = fm.boundingRect(QRect(0, 0, innerW, 100000), flags, text);
        // On one line what counts is where the glyphs end, not the advance after the last one.
        if (need.height() <= fm.height() && !text.contains(QLatin1Char('\n')))
            need.setWidth(fm.boundingRect(text).right() + 1);
        const QString where = r < grid.fixedRows() ? QStringLiteral("title") : QStringLiteral("cell");
        if (need.width() > innerW + 1)
            say(&grid,
                QStringLiteral("%1 (%2,%3) \"%4\" needs %5 px, column has %6")
                    .arg(where)
                    .arg(r)
                    .arg(c)
                    .arg(text)
                    .arg(need.width())
                    .arg(innerW));
        else if (need.height() > innerH + 2)
            say(&grid,
                QStringLiteral("%1 (%2,%3) \"%4\" needs %5 px height, row has %6")
                    .arg(where)
                    .arg(r)
                    .arg(c)
                    .arg(text)
                    .arg(need.height())
                    .arg(innerH));
    }

    void checkView(QAbstractItemView& view, const QList<QWidget*>& siblings)
    {
        auto* table = qobject_cast<QTableView*>(&view);
        auto* tree = qobject_cast<QTreeView*>(&view);
        QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        if (!header || !header->isVisible() || !view.model())
            return;
        const int room = view.viewport()->width();
        if (header->length() > room && !reachableBar(view, siblings))
            say(&view,
                QStringLiteral("columns %1 px wide in %2 px, no horizontal scroll bar to reach them (%3)")
                    .arg(header->length())
                    .arg(room)
                    .arg(barText(view)));
        const QFontMetrics fm = header->fontMetrics();
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s) || header->sectionSize(s) == 0)
                continue;
            const QString title = view.model()->headerData(s, Qt::Horizontal).toString();
            const int need = fm.horizontalAdvance(title) + 8;
            if (!header->stretchLastSection() || s != header->count() - 1)
                if (need > header->sectionSize(s) + 1)
                    say(&view,
                        QStringLiteral("title %1 \"%2\" needs %3 px, column has %4")
                            .arg(s)
                            .arg(title)
                            .arg(need)
                            .arg(header->sectionSize(s)));
        }
        checkViewCells(view, *header);
    }

    // The cells of a table or tree view in sight: their text on one line
    // within the column (a wrapped time or an elided content is cut).
    void checkViewCells(QAbstractItemView& view, const QHeaderView& header)
    {
        const QAbstractItemModel& model = *view.model();
        const QFontMetrics fm = view.fontMetrics();
        const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        int row = 0;
        int cut = 0;   // cells found cut: the first few are named, the rest counted
        const auto report = [&](const QString& what) {
            if (++cut <= 6)
                say(&view, what);
        };
        for (QModelIndex first = model.index(0, 0, view.rootIndex()); first.isValid() && row < 60; ++row) {
            for (int s = 0; s < header.count(); ++s) {
                if (header.isSectionHidden(s) || header.sectionSize(s) == 0)
                    continue;
                const QModelIndex index = first.siblingAtColumn(s);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                const QRect rect = view.visualRect(index);
                if (rect.isEmpty())
                    continue;
                int need = textWidth(fm, text) + margin;
                if (!index.data(Qt::DecorationRole).isNull() || index.data(Qt::CheckStateRole).isValid())
                    need += view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view) + 4;
                const bool lastStretched = header.stretchLastSection() && s == header.count() - 1;
                const int has =
                    lastStretched ? std::max(rect.width(), view.viewport()->width() - rect.x()) : rect.width();
                if (need > has + 1)
                    report(QStringLiteral("cell (%1,%2) \"%3\" needs %4 px, column has %5")
                               .arg(row)
                               .arg(s)
                               .arg(text)
                               .arg(need)
                               .arg(has));
                else if (text.contains(QLatin1Char('\n')) || textHeight(fm, text) > rect.height() + 1)
                    report(QStringLiteral("cell (%1,%2) \"%3\" needs %4 px height, row has %5")
                               .arg(row)
                               .arg(s)
                               .arg(text)
                               .arg(textHeight(fm, text))
                               .arg(rect.height()));
            }
            first = first.siblingAtRow(first.row() + 1);
        }
        if (cut > 6)
            say(&view, QStringLiteral("cell and %1 more cells cut").arg(cut - 6));
    }

    QWidget& window_;
    QStringList faults_;
};

}   // namespace

QStringList measureWindow(QWidget& window) { return Measure(window).run(); }

int shownRows(QWidget& window)
{
    int most = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        int rows = 0;
        if (Grid* grid = asGrid(w)) {
            for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
                if (grid->rowHidden(r) || grid->isSubtotal(r))
                    continue;
                bool total = false, shown = false;
                for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
                    if (grid->colHidden(c))
                        continue;
                    QString text = grid->textMatrix(r, c);
                    total = total || text.remove(QLatin1Char(' ')) == QStringLiteral("合计");
                    shown = shown || !text.trimmed().isEmpty();
                }
                rows += shown && !total ? 1 : 0;
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            rows = view->model()->rowCount(view->rootIndex());
        most = std::max(most, rows);
    }
    return most;
}

}   // namespace qorv::test
