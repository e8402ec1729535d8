#include "platform/print/print_document.h"
#include "platform/print/table_format.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <climits>
#include <optional>
#include <cmath>

namespace qorv {

namespace {

// Space between a table cell's lines and its text, twips.
constexpr double kCellPadX = 60;
constexpr double kCellPadY = 30;
// Text that reaches past the bottom margin by less than this still fits
// (absorbs rounding of summed row heights).
constexpr double kFitSlack = 0.01;

// A device of 72 dots per inch on which a font of P*20 points measures in
// twips: every measurement of the engine is made here, so that the layout
// does not depend on the screen or the printer.
const QImage& measureDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(72 / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

bool familyInstalled(const QString& name)
{
    static const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString firstInstalled(std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const QString s = QString::fromUtf8(n);
        if (familyInstalled(s))
            return s;
    }
    return {};
}

QFont makeFont(const PrintFont& pf, double pointSize)
{
    QFont f;
    const QString family = resolveFontFamily(pf.name);
    const QString cjk = defaultChineseFamily();
    if (!cjk.isEmpty() && cjk != family)
        f.setFamilies({family, cjk});
    else
        f.setFamily(family);
    f.setPointSizeF(pointSize > 0 ? pointSize : 1);
    f.setBold(pf.bold);
    f.setItalic(pf.italic);
    f.setUnderline(pf.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool sameFont(const PrintFont& a, const PrintFont& b)
{
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline;
}

// Metrics of a print font in twips, kept for the last few fonts asked for, with the widths
// of the texts measured in it (a print measures the same captions again and again).
struct FontEntry
{
    PrintFont font;
    QFont qfont;
    QFontMetricsF metrics;
    QHash<QString, double> advances;
};

FontEntry& fontEntry(const PrintFont& pf)
{
    static std::vector<std::unique_ptr<FontEntry>> cache;
    for (auto& e : cache)
        if (sameFont(e->font, pf))
            return *e;
    if (cache.size() > 16)
        cache.erase(cache.begin());
    const double size = pf.size > 0 ? pf.size : 1;
    QFont f = makeFont(pf, size * 20);
    cache.push_back(std::make_unique<FontEntry>(FontEntry {pf, f, QFontMetricsF(f, &measureDevice()), {}}));
    return *cache.back();
}

const QFontMetricsF& metricsFor(const PrintFont& pf) { return fontEntry(pf).metrics; }

// The width of one line of text in the font, in twips.
double advanceOf(const PrintFont& pf, const QString& text)
{
    FontEntry& e = fontEntry(pf);
    const auto known = e.advances.constFind(text);
    if (known != e.advances.constEnd())
        return *known;
    if (e.advances.size() > 20000)
        e.advances.clear();
    const double w = e.metrics.horizontalAdvance(text);
    e.advances.insert(text, w);
    return w;
}

QFont measureFont(const PrintFont& pf) { return makeFont(pf, (pf.size > 0 ? pf.size : 1) * 20); }

QString normalizeBreaks(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Breaks a text into the lines it takes at the given width (words wrap; a
// word longer than the width is broken where it must be).
QStringList wrapLines(const QString& text, const PrintFont& pf, double width)
{
    QStringList out;
    const QStringList paragraphs = normalizeBreaks(text).split(QLatin1Char('\n'));
    // Most texts of a print are one short line: measured with the font's kept metrics, they
    // need no layout of their own.
    std::optional<QFont> f;
    for (const QString& para : paragraphs) {
        if (para.isEmpty() || width <= 0 || advanceOf(pf, para) <= width) {
            out << para;
            continue;
        }
        if (!f)
            f = measureFont(pf);
        QTextLayout layout(para, *f, const_cast<QImage*>(&measureDevice()));
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return out;
}

// The glyphs of texts shaped in a font on a device, kept across pages: a print draws the same
// captions, names, dates and numbers on page after page, and shaping a text (finding its
// glyphs and their places) costs the painter more than putting the glyphs out.
struct ShapedText
{
    QList<QGlyphRun> runs;   // placed from the top left corner of the text's line
    double ascent = 0;
};

class ShapedTexts
{
public:
    explicit ShapedTexts(const QFont& font) : font_(font) { }
    // The text shaped on the device (one of the resolution and kind the texts are kept for).
    const ShapedText& of(const QString& text, const QPaintDevice* device)
    {
        const auto known = texts_.constFind(text);
        if (known != texts_.constEnd())
            return *known;
        if (texts_.size() > 20000)
            texts_.clear();
        ShapedText shaped;
        QTextLayout layout(text, font_, device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        layout.endLayout();   // lays the line out: its measures are known from here
        if (line.isValid())
            shaped.ascent = line.ascent();
        shaped.runs = layout.glyphRuns();
        return *texts_.insert(text, std::move(shaped));
    }

private:
    QFont font_;
    QHash<QString, ShapedText> texts_;
};

// The shaped texts of a font on a device of a resolution: the font's key and the device's
// resolution name them (a print renders page after page on the same device).
std::shared_ptr<ShapedTexts> shapedTexts(const QFont& font, const QPaintDevice* device)
{
    static std::vector<std::pair<QString, std::shared_ptr<ShapedTexts>>> cache;
    const QString key = font.key() + QLatin1Char('@') + QString::number(device->logicalDpiX()) + QLatin1Char('x')
        + QString::number(device->logicalDpiY()) + QLatin1Char('/') + QString::number(device->devType());
    for (const auto& [name, texts] : cache)
        if (name == key)
            return texts;
    if (cache.size() > 16)
        cache.erase(cache.begin());
    cache.emplace_back(key, std::make_shared<ShapedTexts>(font));
    return cache.back().second;
}

Qt::PenStyle qtPenStyle(int code)
{
    switch (code) {
    case kPenDash: return Qt::DashLine;
    case kPenDot: return Qt::DotLine;
    case kPenDashDot: return Qt::DashDotLine;
    case kPenDashDotDot: return Qt::DashDotDotLine;
    case kPenNone: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

}   // namespace

QStringList wrapTextLines(const QString& text, const PrintFont& font, double width)
{
    return wrapLines(text, font, width);
}

double fontLineHeight(const PrintFont& font) { return metricsFor(font).height(); }

double fontLineSpacing(const PrintFont& font) { return metricsFor(font).lineSpacing(); }

QString defaultChineseFamily()
{
    // WenQuanYi Micro Hei first: Qt's PDF writer keeps its text extractable
    // (digits and all characters map back to their own code points).
    static const QString family = [] {
        QString f = firstInstalled({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "Noto Serif CJK SC",
                                    "Droid Sans Fallback"});
        if (f.isEmpty())
            f = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return f;
    }();
    return family;
}

PrintFont fontForText(const PrintFont& font, const QString& text)
{
    const bool chinese =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
    if (!chinese)
        return font;
    static QHash<QString, bool> hasHan;
    const QString family = resolveFontFamily(font.name);
    auto known = hasHan.constFind(family);
    if (known == hasHan.constEnd())
        known = hasHan.insert(family, QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese));
    if (*known)
        return font;
    PrintFont han = font;
    han.name = defaultChineseFamily();
    return han;
}

QString resolveFontFamily(const QString& name)
{
    static QHash<QString, QString> cache;
    const QString key = name.trimmed();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();

    QString family;
    if (key.isEmpty()) {
        family = defaultChineseFamily();
    } else if (familyInstalled(key)) {
        family = key;
    } else {
        const QString lower = key.toLower();
        static const QStringList sans = {QStringLiteral("arial"),         QStringLiteral("helvetica"),
                                         QStringLiteral("tahoma"),        QStringLiteral("verdana"),
                                         QStringLiteral("ms sans serif"), QStringLiteral("segoe ui"),
                                         QStringLiteral("calibri")};
        static const QStringList serif = {QStringLiteral("times new roman"), QStringLiteral("times"),
                                          QStringLiteral("georgia"), QStringLiteral("ms serif")};
        static const QStringList mono = {QStringLiteral("courier new"), QStringLiteral("courier"),
                                         QStringLiteral("consolas"), QStringLiteral("lucida console")};
        if (sans.contains(lower))
            family = firstInstalled({"DejaVu Sans", "Liberation Sans"});
        else if (serif.contains(lower))
            family = firstInstalled({"DejaVu Serif", "Liberation Serif"});
        else if (mono.contains(lower))
            family = firstInstalled({"DejaVu Sans Mono", "Liberation Mono"});
        // Chinese Windows fonts (宋体, 黑体, 楷体_GB2312, SimSun, Microsoft
        // YaHei ...) and anything else not installed: the Chinese default.
        if (family.isEmpty())
            family = defaultChineseFamily();
    }
    cache.insert(key, family);
    return family;
}

QFont fontForDevice(const PrintFont& font, const QPaintDevice* device)
{
    // The painter works in twips: a font of P points is P*20 units high.
    const double dpi = device ? device->logicalDpiY() : 72.0;
    return makeFont(font, (font.size > 0 ? font.size : 1) * 20 * 72.0 / dpi);
}

double paintScale(const QPaintDevice* device) { return device ? device->logicalDpiX() / 1440.0 : 1.0; }

QColor paletteColor(int index)
{
    static const QRgb colours[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    return QColor(index >= 0 && index < 16 ? colours[index] : colours[0]);
}

// ---------------------------------------------------------------------------

struct PrintDocument::PendingTable
{
    struct Row
    {
        std::shared_ptr<const std::vector<TableColumn>> columns;
        QStringList cells;
        double fixedHeight = 0;
    };
    std::shared_ptr<const std::vector<TableColumn>> lastColumns;
    std::vector<Row> header;
    std::vector<Row> body;
};

PrintDocument::PrintDocument()
{
    font_.name = QString();
    font_.size = 9;
}

PrintDocument::~PrintDocument() = default;

void PrintDocument::setPageSetup(const PageSetup& setup) { setup_ = setup; }

void PrintDocument::setPaperSize(int code) { setup_.paperSize = code; }

namespace {
// A named paper becomes a custom one of its width and height, so that setting one side of it
// keeps the other.
void makeCustomPaper(PageSetup& setup)
{
    if (setup.paperSize == kPaperCustom)
        return;
    const QSizeF s = setup.paperSizeTwips();
    setup.paperWidth = s.width();
    setup.paperHeight = s.height();
    setup.paperSize = kPaperCustom;
}
}   // namespace

void PrintDocument::setPaperWidth(double twips)
{
    makeCustomPaper(setup_);
    setup_.paperWidth = twips;
}

void PrintDocument::setPaperHeight(double twips)
{
    makeCustomPaper(setup_);
    setup_.paperHeight = twips;
}

// --- Document ---------------------------------------------------------------

void PrintDocument::startDoc()
{
    table_.reset();
    pages_.clear();
    tables_ = 0;
    open_ = true;
    openPage();
}

void PrintDocument::newPage()
{
    if (!open_ || inHook_)
        return;
    closePage();
    openPage();
}

void PrintDocument::endDoc()
{
    if (!open_)
        return;
    if (table_)
        endTable();
    closePage();
    open_ = false;
}

void PrintDocument::openPage()
{
    PrintPage p;
    p.size = QSizeF(pageWidth(), pageHeight());
    pages_.push_back(std::move(p));
    x_ = marginLeft();
    y_ = marginTop();
    if (startHook_) {
        inHook_ = true;
        startHook_(*this, currentPage());
        inHook_ = false;
    }
}

void PrintDocument::closePage()
{
    if (endHook_ && !pages_.empty()) {
        const double x = x_, y = y_;
        inHook_ = true;
        endHook_(*this, currentPage());
        inHook_ = false;
        x_ = x;
        y_ = y;
    }
}

void PrintDocument::add(PrintOp op)
{
    // Output outside startDoc/endDoc is dropped.
    if (!open_ || pages_.empty())
        return;
    pages_.back().ops.push_back(std::move(op));
}

bool PrintDocument::breakIfNeeded(double height)
{
    if (!open_ || inHook_)
        return false;
    // Something taller than a whole page goes where it is rather than onto an
    // endless run of new pages.
    if (y_ + height > bottomLimit() + kFitSlack && y_ > marginTop() + kFitSlack) {
        newPage();
        return true;
    }
    return false;
}

// --- Measuring --------------------------------------------------------------

QSizeF PrintDocument::measureText(const QString& text, double wrapWidth) const
{
    const QFontMetricsF fm = metricsFor(font_);
    const QString s = normalizeBreaks(text);
    if (s.isEmpty())
        return {0, fm.height()};
    // Widths come from the font's kept measures: a print measures its page texts, captions and
    // column titles again on every page.
    const QStringList lines = wrapWidth > 0 ? wrapLines(s, font_, wrapWidth) : s.split(QLatin1Char('\n'));
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, advanceOf(font_, l));
    return {w, fm.height() + (lines.size() - 1) * fm.lineSpacing()};
}

double PrintDocument::textWidth(const QString& text) const { return measureText(text).width(); }

double PrintDocument::textHeight(const QString& text) const { return measureText(text).height(); }

double PrintDocument::lineHeight() const { return metricsFor(font_).height(); }

// --- Text output ------------------------------------------------------------

void PrintDocument::text(const QString& text)
{
    const QFontMetricsF fm = metricsFor(font_);
    const QStringList lines = normalizeBreaks(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x_ = marginLeft();
            y_ += fm.lineSpacing();
        }
        breakIfNeeded(fm.height());
        const QString& l = lines[i];
        if (l.isEmpty())
            continue;
        const double w = fm.horizontalAdvance(l);
        PrintOp op;
        op.kind = PrintOpKind::Text;
        op.rect = QRectF(x_, y_, w, fm.height());
        op.text = l;
        op.font = font_;
        op.textColor = textColor_;
        add(std::move(op));
        x_ += w;
    }
}

void PrintDocument::paragraph(const QString& text)
{
    const QFontMetricsF fm = metricsFor(font_);
    double left = x_;
    double width = pageWidth() - marginRight() - left;
    if (width <= fm.averageCharWidth()) {
        left = marginLeft();
        width = pageWidth() - marginRight() - left;
    }
    const QStringList lines = wrapLines(text, font_, width);
    for (int i = 0; i < lines.size(); ++i) {
        breakIfNeeded(fm.height());
        const QString& l = lines[i];
        if (!l.isEmpty()) {
            PrintOp op;
            op.kind = PrintOpKind::Text;
            op.rect = QRectF(i == 0 ? x_ : left, y_, fm.horizontalAdvance(l), fm.height());
            op.text = l;
            op.font = font_;
            op.textColor = textColor_;
            add(std::move(op));
        }
        y_ += fm.lineSpacing();
        if (i == 0)
            x_ = left;
    }
    x_ = marginLeft();
}

void PrintDocument::textBox(const QString& text, double left, double top, double width, double height, bool wrap,
                            int align)
{
    const QString s = normalizeBreaks(text);
    QSizeF size(width, height);
    if (width <= 0 || height <= 0) {
        const QSizeF m = measureText(s, wrap && width > 0 ? width : 0);
        if (width <= 0)
            size.setWidth(m.width());
        if (height <= 0)
            size.setHeight(m.height());
    }
    addTextBox(s, QRectF(left, top, size.width(), size.height()), align, wrap, true);
}

void PrintDocument::fittedLine(const QString& text, double left, double top, double width, double height, int align)
{
    addTextBox(text, QRectF(left, top, width, height), align, false, false);
}

void PrintDocument::addTextBox(const QString& text, const QRectF& box, int align, bool wrap, bool clip)
{
    PrintOp op;
    op.kind = PrintOpKind::TextBox;
    op.rect = box;
    op.text = text;
    op.font = font_;
    op.textColor = textColor_;
    op.align = align;
    op.wrap = wrap;
    op.clip = clip;
    add(std::move(op));
}

// --- Lines, shapes, pictures ------------------------------------------------

void PrintDocument::drawLine(double x1, double y1, double x2, double y2)
{
    PrintOp op;
    op.kind = PrintOpKind::Line;
    op.line = QLineF(x1, y1, x2, y2);
    op.pen = pen_;
    add(std::move(op));
}

void PrintDocument::drawRectangle(double x1, double y1, double x2, double y2, const QColor& fill)
{
    PrintOp op;
    op.kind = PrintOpKind::Rectangle;
    op.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    op.pen = pen_;
    op.fill = fill;
    add(std::move(op));
}

bool PrintDocument::drawPicture(const QByteArray& bytes, double left, double top, double width, double height)
{
    QImage img;
    if (bytes.isEmpty() || !img.loadFromData(bytes))
        return false;
    drawPicture(img, left, top, width, height);
    return true;
}

void PrintDocument::drawPicture(const QImage& image, double left, double top, double width, double height)
{
    if (image.isNull())
        return;
    if (width <= 0)
        width = image.width() * 15.0;
    if (height <= 0)
        height = image.height() * 15.0;
    PrintOp op;
    op.kind = PrintOpKind::Picture;
    op.rect = QRectF(left, top, width, height);
    op.image = image;
    add(std::move(op));
}

// --- Tables -----------------------------------------------------------------

void PrintDocument::startTable() { table_ = std::make_unique<PendingTable>(); }

bool PrintDocument::addTable(const QString& format, const QString& header, const QString& body)
{
    const TableFormat tf = parseTableFormat(format);
    if (!tf.ok())
        return false;
    auto columns = std::make_shared<const std::vector<TableColumn>>(tf.columns);
    std::unique_ptr<PendingTable> once;
    PendingTable* t = table_.get();
    if (!t) {
        once = std::make_unique<PendingTable>();
        t = once.get();
    }
    t->lastColumns = columns;
    for (const QStringList& cells : splitTableText(header))
        t->header.push_back({columns, cells, defaultRowHeight_});
    for (const QStringList& cells : splitTableText(body))
        t->body.push_back({columns, cells, defaultRowHeight_});
    if (once)
        layoutTable(*once);
    return true;
}

int PrintDocument::tableRows() const { return table_ ? int(table_->body.size()) : 0; }

void PrintDocument::setTableRows(int rows)
{
    // Rows need a column format: a table that has none yet stays empty.
    if (!table_ || rows < 0 || !table_->lastColumns)
        return;
    PendingTable::Row blank {table_->lastColumns, {}, defaultRowHeight_};
    table_->body.resize(size_t(rows), blank);
}

void PrintDocument::setTableRowHeight(int row, double twips)
{
    if (!table_ || row < 1 || row > int(table_->body.size()))
        return;
    table_->body[size_t(row - 1)].fixedHeight = twips > 0 ? twips : 0;
}

void PrintDocument::setTableCell(int row, int column, const QString& text)
{
    if (!table_ || row < 1 || row > int(table_->body.size()) || column < 1)
        return;
    QStringList& cells = table_->body[size_t(row - 1)].cells;
    while (cells.size() < column)
        cells << QString();
    cells[column - 1] = text;
}

QString PrintDocument::tableCell(int row, int column) const
{
    if (!table_ || row < 1 || row > int(table_->body.size()) || column < 1)
        return {};
    return table_->body[size_t(row - 1)].cells.value(column - 1);
}

void PrintDocument::endTable()
{
    if (!table_)
        return;
    std::unique_ptr<PendingTable> t = std::move(table_);
    layoutTable(*t);
}

void PrintDocument::layoutTable(PendingTable& t)
{
    const int number = tables_++;
    if (t.header.empty() && t.body.empty())
        return;
    const QFontMetricsF fm = metricsFor(font_);
    const double left = marginLeft();

    // Columns without a width take the widest of their texts.
    auto widthsOf = [&](const PendingTable::Row& r) {
        std::vector<double> w;
        w.reserve(r.columns->size());
        for (size_t c = 0; c < r.columns->size(); ++c)
            w.push_back((*r.columns)[c].width);
        return w;
    };
    std::vector<double> autoWidth;
    auto scanAuto = [&](const std::vector<PendingTable::Row>& rows) {
        for (const auto& r : rows) {
            if (autoWidth.size() < r.columns->size())
                autoWidth.resize(r.columns->size(), 0);
            for (size_t c = 0; c < r.columns->size(); ++c)
                if ((*r.columns)[c].autoWidth)
                    autoWidth[c] = std::max(autoWidth[c], measureText(r.cells.value(int(c))).width() + 2 * kCellPadX);
        }
    };
    scanAuto(t.header);
    scanAuto(t.body);
    auto columnWidths = [&](const PendingTable::Row& r) {
        std::vector<double> w = widthsOf(r);
        for (size_t c = 0; c < w.size(); ++c)
            if ((*r.columns)[c].autoWidth)
                w[c] = autoWidth[c];
        return w;
    };
    auto rowHeight = [&](const PendingTable::Row& r, const std::vector<double>& w) {
        if (r.fixedHeight > 0)
            return r.fixedHeight;
        double h = fm.height();
        for (size_t c = 0; c < w.size(); ++c) {
            const QString cell = r.cells.value(int(c));
            if (cell.isEmpty())
                continue;
            const TableColumn& col = (*r.columns)[c];
            const double inner = w[c] - 2 * kCellPadX;
            const bool wrap = col.wrap && !col.singleLine && inner > 0;
            h = std::max(h, measureText(cell, wrap ? inner : 0).height());
        }
        return h + 2 * kCellPadY;
    };

    const bool lines = border_ != TableBorder::None;
    PrintPen linePen;
    linePen.color = Qt::black;
    linePen.width = pen_.width;
    auto line = [&](double x1, double y1, double x2, double y2) {
        PrintOp op;
        op.kind = PrintOpKind::Line;
        op.line = QLineF(x1, y1, x2, y2);
        op.pen = linePen;
        add(std::move(op));
    };

    // Draws one row at y_; returns its height.
    auto drawRow = [&](const PendingTable::Row& r, int index, bool header, double h, const std::vector<double>& w,
                       bool firstOfSegment) {
        double x = left;
        double total = 0;
        for (double cw : w)
            total += cw;
        for (size_t c = 0; c < w.size(); ++c) {
            const TableColumn& col = (*r.columns)[c];
            PrintOp op;
            op.kind = PrintOpKind::TableCell;
            op.rect = QRectF(x, y_, w[c], h);
            op.text = r.cells.value(int(c));
            op.font = font_;
            op.textColor = textColor_;
            op.align = int(col.align) | (col.alignTop ? Qt::AlignTop : Qt::AlignVCenter);
            op.wrap = col.wrap && !col.singleLine;
            op.row = index;
            op.column = int(c);
            op.header = header;
            op.table = number;
            add(std::move(op));
            x += w[c];
        }
        if (!lines)
            return;
        const bool everyLine = border_ == TableBorder::All;
        if (firstOfSegment || everyLine)
            line(left, y_, left + total, y_);
        // Frame sides, and the column lines unless only the frame is asked for.
        line(left, y_, left, y_ + h);
        double cx = left;
        for (size_t c = 0; c < w.size(); ++c) {
            cx += w[c];
            if (border_ != TableBorder::Frame || c + 1 == w.size())
                line(cx, y_, cx, y_ + h);
        }
    };
    auto closeSegment = [&](double width) {
        if (lines)
            line(left, y_, left + width, y_);
    };

    auto rowWidth = [](const std::vector<double>& w) {
        double s = 0;
        for (double v : w)
            s += v;
        return s;
    };

    // Header rows, measured once and drawn at the top of each page's part.
    std::vector<std::vector<double>> headerWidths;
    std::vector<double> headerHeights;
    double headerTotal = 0;
    for (const auto& r : t.header) {
        headerWidths.push_back(columnWidths(r));
        headerHeights.push_back(rowHeight(r, headerWidths.back()));
        headerTotal += headerHeights.back();
    }
    double segmentWidth = 0;
    auto drawHeader = [&]() {
        for (size_t i = 0; i < t.header.size(); ++i) {
            drawRow(t.header[i], int(i), true, headerHeights[i], headerWidths[i], i == 0);
            segmentWidth = std::max(segmentWidth, rowWidth(headerWidths[i]));
            y_ += headerHeights[i];
        }
        // Under the header the frame modes draw a rule as well.
        if (!t.header.empty() && lines && border_ != TableBorder::All && !t.body.empty())
            line(left, y_, left + segmentWidth, y_);
    };

    x_ = left;
    {
        // Header and first row go to a new page together when they do not fit.
        double first = 0;
        if (!t.body.empty())
            first = rowHeight(t.body.front(), columnWidths(t.body.front()));
        breakIfNeeded(headerTotal + first);
    }
    drawHeader();
    // Body rows on the current page. The first row of a page stays there
    // even when it is taller than the page: moving it on would only open
    // pages holding a header alone.
    int rowsOnPage = 0;
    for (size_t i = 0; i < t.body.size(); ++i) {
        const auto& r = t.body[i];
        const std::vector<double> w = columnWidths(r);
        const double h = rowHeight(r, w);
        if (rowsOnPage > 0 && y_ + h > bottomLimit() + kFitSlack) {
            closeSegment(segmentWidth);
            newPage();
            x_ = left;
            segmentWidth = 0;
            drawHeader();
            rowsOnPage = 0;
        }
        const bool opensSegment = rowsOnPage == 0 && t.header.empty();
        drawRow(r, int(i), false, h, w, opensSegment || border_ == TableBorder::All);
        segmentWidth = std::max(segmentWidth, rowWidth(w));
        ++rowsOnPage;
        y_ += h;
    }
    closeSegment(segmentWidth);
    x_ = marginLeft();
}

// --- Rendering --------------------------------------------------------------

QImage PrintDocument::pageImage(int index, double dpi) const
{
    if (index < 0 || index >= pageCount() || dpi <= 0)
        return {};
    const QSizeF size = pages_[size_t(index)].size;
    const double width = size.width() * dpi / 1440;
    const double height = size.height() * dpi / 1440;
    // A page too large for any picture (or of no size at all) has none.
    if (!(width < INT_MAX && height < INT_MAX))
        return {};
    QImage img(qMax(1, qRound(width)), qMax(1, qRound(height)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double s = paintScale(&img);
    painter.scale(s, s);
    renderPage(painter, index);
    return img;
}

void PrintDocument::renderPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    const PrintPage& pg = pages_[size_t(index)];
    const QPaintDevice* device = painter.device();
    PrintFont lastFont;
    bool haveFont = false;
    // The few fonts of a page, made once each: labels switch between them all the time.
    struct MadeFont
    {
        PrintFont font;
        QFont qfont;
        std::shared_ptr<ShapedTexts> shaped;
    };
    std::vector<MadeFont> made;
    ShapedTexts* shaped = nullptr;
    auto useFont = [&](const PrintFont& f) {
        if (!haveFont || !sameFont(f, lastFont)) {
            auto it = std::find_if(made.begin(), made.end(), [&](const MadeFont& m) { return sameFont(m.font, f); });
            if (it == made.end()) {
                QFont q = fontForDevice(f, device);
                it = made.insert(made.end(), {f, q, shapedTexts(q, device)});
            }
            painter.setFont(it->qfont);
            shaped = it->shaped.get();
            lastFont = f;
            haveFont = true;
        }
    };
    auto qpen = [](const PrintPen& p) {
        QPen pen(p.color);
        const Qt::PenStyle style = qtPenStyle(p.style);
        if (p.width > 0 || style != Qt::SolidLine) {
            // Dash patterns scale with the pen width: a thin dashed line is
            // drawn one screen pixel (15 twips) wide so its dashes show on
            // every device.
            pen.setWidthF(std::max(p.width, 15.0));
        } else {
            pen.setWidthF(0);
            pen.setCosmetic(true);
        }
        pen.setStyle(style);
        return pen;
    };
    // The pen is set only when it changes: every change is a state change in PDF output.
    QPen lastPen;
    bool havePen = false;
    auto usePen = [&](const QPen& pen) {
        if (!havePen || pen != lastPen) {
            painter.setPen(pen);
            lastPen = pen;
            havePen = true;
        }
    };
    // Text takes the colour of the pen only: its pen is the thin solid one of that colour, the
    // pen of the rules between the cells, so that text and rules drawn in turn need no change
    // of pen (a change between a thin pen and a wide one restarts the graphics state in PDF).
    auto useTextColour = [&](const QColor& c) {
        PrintPen thin;
        thin.color = c;
        usePen(qpen(thin));
    };
    // One line of text placed by its measured width and drawn at its baseline, which spares the
    // painter laying it out in its box and clipping it there: when `fitted` (its caller fitted
    // it already) or when it is one line that fits the box. False when it was not drawn.
    auto drawLine = [&](const PrintOp& op, const QRectF& box, bool fitted) {
        if (!fitted && op.text.contains(QLatin1Char('\n')))
            return false;
        const QFontMetricsF& m = metricsFor(op.font);
        const double w = advanceOf(op.font, op.text);
        if (!fitted && (w > box.width() + kFitSlack || m.height() > box.height() + kFitSlack))
            return false;
        double x = box.left();
        if (op.align & Qt::AlignHCenter)
            x += (box.width() - w) / 2;
        else if (op.align & Qt::AlignRight)
            x += box.width() - w;
        double y = box.top();
        if (op.align & Qt::AlignVCenter)
            y += (box.height() - m.height()) / 2;
        else if (op.align & Qt::AlignBottom)
            y += box.height() - m.height();
        // The text's glyphs, shaped the first time it is drawn in this font, put at its baseline.
        const ShapedText& glyphs = shaped->of(op.text, device);
        const QPointF origin(x, y + m.ascent() - glyphs.ascent);
        for (const QGlyphRun& run : glyphs.runs)
            painter.drawGlyphRun(origin, run);
        return true;
    };
    auto samePen = [](const PrintPen& a, const PrintPen& b) {
        return a.color == b.color && a.width == b.width && a.style == b.style;
    };
    std::vector<QLineF> lines;
    const auto end = pg.ops.cend();
    for (auto next = pg.ops.cbegin(); next != end;) {
        const PrintOp& op = *next++;
        switch (op.kind) {
        case PrintOpKind::Text:
            useFont(op.font);
            useTextColour(op.textColor);
            painter.drawText(op.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, op.text);
            break;
        case PrintOpKind::TextBox: {
            if (op.text.isEmpty())
                break;
            useFont(op.font);
            useTextColour(op.textColor);
            // A fitted line (or a text that fits its box on one line anyway) needs no clip.
            if (drawLine(op, op.rect, !op.clip))
                break;
            painter.save();
            painter.setClipRect(op.rect, Qt::IntersectClip);
            painter.drawText(op.rect, op.align | (op.wrap ? Qt::TextWordWrap : Qt::TextSingleLine), op.text);
            painter.restore();
            break;
        }
        case PrintOpKind::TableCell: {
            if (op.text.isEmpty())
                break;
            useFont(op.font);
            useTextColour(op.textColor);
            const QRectF inner = op.rect.adjusted(kCellPadX, 0, -kCellPadX, 0);
            QRectF box = inner;
            if (op.align & Qt::AlignTop)
                box.adjust(0, kCellPadY, 0, 0);
            if (drawLine(op, box, false))
                break;
            painter.save();
            painter.setClipRect(op.rect, Qt::IntersectClip);
            const int flags = op.align | (op.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            painter.drawText(box, flags, op.text);
            painter.restore();
            break;
        }
        case PrintOpKind::Line: {
            if (op.pen.style == kPenNone)
                break;
            // A run of lines in one pen (a table's rules) goes out as one path.
            lines.clear();
            lines.push_back(op.line);
            while (next != end && next->kind == PrintOpKind::Line && samePen(next->pen, op.pen)) {
                lines.push_back(next->line);
                ++next;
            }
            usePen(qpen(op.pen));
            painter.drawLines(lines.data(), int(lines.size()));
            break;
        }
        case PrintOpKind::Rectangle:
            usePen(qpen(op.pen));
            painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(op.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PrintOpKind::Picture: painter.drawImage(op.rect, op.image); break;
        }
    }
}

}   // namespace qorv
