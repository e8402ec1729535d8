#include "common/forms/print/stored_report.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/documents/docstate/column_fields.h"
#include "common/documents/print/print_store.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/print_output.h"

namespace qorv {

namespace {

// A line of text may reach this far below the box of a label that does not
// grow and still print (rounding of font heights).
constexpr double kClipSlack = 30;

ReportControlKind kindOf(const QString& kind)
{
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("line"))
        return ReportControlKind::Line;
    if (k == QLatin1String("shape"))
        return ReportControlKind::Shape;
    if (k == QLatin1String("image"))
        return ReportControlKind::Image;
    return ReportControlKind::Label;
}

int alignOf(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("R"))
        return Qt::AlignRight;
    if (c == QLatin1String("C"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Where the parts of one section go: a position within the section (from its
// top) becomes a page (from 0, counted from the page the section starts on)
// and a vertical position on that page.
class SectionPager
{
public:
    SectionPager(double start, double top, double bottom) : m_start(start), m_top(top), m_bottom(bottom) { }

    double firstRoom() const { return m_bottom - m_start; }
    double pageRoom() const { return m_bottom - m_top; }

    // Page and page position of a section position.
    std::pair<int, double> at(double s) const
    {
        if (s < firstRoom() || pageRoom() <= 0)
            return {0, m_start + s};
        const double rest = s - firstRoom();
        const int page = 1 + int(rest / pageRoom());
        return {page, m_top + (rest - (page - 1) * pageRoom())};
    }
    // Section position where the page after the one holding s starts.
    double nextPageStart(double s) const
    {
        const int page = at(s).first;
        return firstRoom() + page * pageRoom();
    }
    // A band of height h at s: moved to the next page when it would cross the
    // bottom (unless it is taller than a page). Returns the band's position.
    double place(double s, double h) const
    {
        const auto [page, y] = at(s);
        if (y + h > m_bottom + 0.01 && h <= pageRoom() && y > (page == 0 ? m_start : m_top) + 0.01)
            return nextPageStart(s);
        return s;
    }

private:
    double m_start;
    double m_top;
    double m_bottom;
};

}   // namespace

StoredReport::StoredReport(ReportLayout layout) : m_layout(std::move(layout))
{
    // From the last to the first: of two controls of one name the first is found.
    for (int i = int(m_layout.controls.size()) - 1; i >= 0; --i)
        m_byName[m_layout.controls.at(i).name.trimmed().toCaseFolded()] = i;
}

StoredReport StoredReport::load(Connection& conn, const QString& name)
{
    const RecordSet head = StoredReportHead(conn, name);
    if (head.isEmpty())
        throw ReportError(QStringLiteral("报表格式 %1 不存在").arg(name));
    const Row h = head.first();
    ReportLayout l;
    l.name = h.string("ReportName").trimmed();
    l.previewCaption = h.string("PreviewCaption");
    l.previewWidth = h.toDouble("PreviewWidth");
    l.previewHeight = h.toDouble("PreviewHeight");
    l.previewMaximised = h.toInt("PreviewState") == 2;
    l.reportWidth = h.toDouble("ReportWidth");
    l.marginLeft = h.toDouble("MarginLeft");
    l.marginRight = h.toDouble("MarginRight");
    l.marginTop = h.toDouble("MarginTop");
    l.marginBottom = h.toDouble("MarginBottom");
    l.sectionName = h.string("SectionName").trimmed();
    l.sectionHeight = h.toDouble("SectionHeight");
    l.font.name = h.string("FontName");
    l.font.size = h.isNull("FontSize") ? 9 : h.toDouble("FontSize");
    l.font.bold = h.toBool("FontBold");

    const RecordSet rows = StoredReportControls(conn, l.name);
    l.controls.reserve(rows.count());
    for (const Row r : rows) {
        using C = ReportControl;
        static const ColumnFields<C> fields = {
            {"ControlName", &C::name}, {"LeftPos", &C::left},  {"TopPos", &C::top},  {"Width", &C::width},
            {"Height", &C::height},    {"Hidden", &C::hidden}, {"Grows", &C::grows}, {"Boxed", &C::boxed}};
        ReportControl c;
        c.kind = kindOf(r.string("Kind"));
        fields.read(r, c);
        c.align = alignOf(r.string("Align"));
        if (r.isNull("FontName") || r.string("FontName").trimmed().isEmpty()) {
            c.font = l.font;
        } else {
            c.font.name = r.string("FontName").trimmed();
            c.font.size = r.isNull("FontSize") ? l.font.size : r.toDouble("FontSize");
            c.font.bold = r.toBool("FontBold");
        }
        c.caption = r.string("Caption");
        l.controls.push_back(std::move(c));
    }
    return StoredReport(std::move(l));
}

int StoredReport::indexOf(const QString& name) const { return m_byName.value(name.trimmed().toCaseFolded(), -1); }

bool StoredReport::hasControl(const QString& name) const { return indexOf(name) >= 0; }

const ReportControl& StoredReport::control(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw ReportError(QStringLiteral("报表 %1 中没有控件 %2").arg(m_layout.name, name));
    return m_layout.controls.at(i);
}

ReportControl& StoredReport::find(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0)
        throw ReportError(QStringLiteral("报表 %1 中没有控件 %2").arg(m_layout.name, name));
    return m_layout.controls[i];
}

QString StoredReport::caption(const QString& name) const { return control(name).caption; }

void StoredReport::setCaption(const QString& name, const QString& text)
{
    ReportControl& c = find(name);
    if (c.kind != ReportControlKind::Label)
        throw ReportError(QStringLiteral("报表 %1 的控件 %2 不是标签").arg(m_layout.name, name));
    c.caption = text;
}

void StoredReport::setCaptions(std::initializer_list<std::pair<const char*, QString>> captions)
{
    for (const auto& [name, text] : captions)
        setCaption(QString::fromLatin1(name), text);
}

void StoredReport::appendCaption(const QString& name, const QString& text) { setCaption(name, caption(name) + text); }

void StoredReport::setHidden(const QString& name, bool hidden) { find(name).hidden = hidden; }

void StoredReport::setGeometry(const QString& name, double left, double top, double width, double height)
{
    ReportControl& c = find(name);
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
}

void StoredReport::setPicture(const QString& name, const QImage& picture)
{
    ReportControl& c = find(name);
    if (c.kind != ReportControlKind::Image)
        throw ReportError(QStringLiteral("报表 %1 的控件 %2 不是图片框").arg(m_layout.name, name));
    c.picture = picture;
}

QImage StoredReport::picture(const QString& name) const { return control(name).picture; }

void StoredReport::beginPrint(PrintDocument& doc, const PageSetup& paper)
{
    PageSetup setup = paper;
    setup.marginLeft = m_layout.marginLeft;
    setup.marginRight = m_layout.marginRight;
    setup.marginTop = m_layout.marginTop;
    setup.marginBottom = m_layout.marginBottom;
    doc.setPageSetup(setup);
    doc.startDoc();
    m_sectionTop = doc.marginTop();
}

void StoredReport::endPrint(PrintDocument& doc) const { doc.endDoc(); }

void StoredReport::print(PrintDocument& doc, const PageSetup& paper)
{
    beginPrint(doc, paper);
    printSection(doc);
    endPrint(doc);
}

void StoredReport::printSection(PrintDocument& doc)
{
    if (!doc.isDocOpen())
        beginPrint(doc);
    const double top = doc.marginTop();
    const double bottom = doc.pageHeight() - doc.marginBottom();
    const double x0 = doc.marginLeft();

    // The labels' lines and the section's extent with its grown labels.
    struct LabelText
    {
        PrintFont font;   // the one its text prints in
        QStringList lines;
        double lineHeight = 0;
        double spacing = 0;
        double height = 0;   // of the box as printed
    };
    std::vector<LabelText> texts(size_t(m_layout.controls.size()));
    double extent = m_layout.sectionHeight;
    for (int i = 0; i < m_layout.controls.size(); ++i) {
        const ReportControl& c = m_layout.controls.at(i);
        if (c.hidden)
            continue;
        if (c.kind != ReportControlKind::Label) {
            extent = std::max(extent, c.top + std::max(0.0, c.height));
            continue;
        }
        LabelText& t = texts[size_t(i)];
        t.font = fontForText(c.font, c.caption);
        t.lineHeight = fontLineHeight(t.font);
        t.spacing = fontLineSpacing(t.font);
        t.lines = c.caption.isEmpty() ? QStringList() : wrapTextLines(c.caption, t.font, c.width);
        const double need = t.lines.isEmpty() ? 0 : t.lineHeight + (t.lines.size() - 1) * t.spacing;
        if (c.grows) {
            t.height = std::max(c.height, need);
        } else {
            t.height = c.height;
            // Only the lines that fit the box print (the first always).
            int fit = 0;
            while (fit < t.lines.size() && (fit == 0 || fit * t.spacing + t.lineHeight <= c.height + kClipSlack))
                ++fit;
            t.lines = t.lines.mid(0, fit);
        }
        extent = std::max(extent, c.top + t.height);
    }

    // A section that does not fit below the previous one starts a new page.
    if (m_sectionTop > top + 0.01 && m_sectionTop + extent > bottom + 0.01) {
        doc.newPage();
        m_sectionTop = top;
    }
    const SectionPager pager(m_sectionTop, top, bottom);

    // Drawing steps by page, in the layout's order within a page.
    std::vector<std::vector<std::function<void()>>> pages(1);
    auto onPage = [&pages](int page) -> std::vector<std::function<void()>>& {
        if (page >= int(pages.size()))
            pages.resize(size_t(page) + 1);
        return pages[size_t(page)];
    };

    for (int i = 0; i < m_layout.controls.size(); ++i) {
        const ReportControl& c = m_layout.controls.at(i);
        if (c.hidden)
            continue;
        const double left = x0 + c.left;
        switch (c.kind) {
        case ReportControlKind::Line: {
            if (c.height == 0) {
                const auto [page, y] = pager.at(c.top);
                onPage(page).push_back([&doc, left, y = y, w = c.width] {
                    doc.setPen(PrintPen());
                    doc.drawLine(left, y, left + w, y);
                });
            } else if (c.width == 0) {
                // A vertical rule runs on over the pages the section takes.
                double s = std::min(c.top, c.top + c.height);
                const double end = std::max(c.top, c.top + c.height);
                while (s < end - 0.01) {
                    const auto [page, y] = pager.at(s);
                    const double pieceEnd = std::min(end, pager.nextPageStart(s));
                    const double h = pieceEnd - s;
                    onPage(page).push_back([&doc, left, y = y, h] {
                        doc.setPen(PrintPen());
                        doc.drawLine(left, y, left, y + h);
                    });
                    s = pieceEnd;
                }
            } else {
                const auto [page, y] = pager.at(c.top);
                onPage(page).push_back([&doc, left, y = y, w = c.width, h = c.height] {
                    doc.setPen(PrintPen());
                    doc.drawLine(left, y, left + w, y + h);
                });
            }
            break;
        }
        case ReportControlKind::Shape: {
            const auto [page, y] = pager.at(pager.place(c.top, c.height));
            onPage(page).push_back([&doc, left, y = y, w = c.width, h = c.height] {
                doc.setPen(PrintPen());
                doc.drawRectangle(left, y, left + w, y + h);
            });
            break;
        }
        case ReportControlKind::Image: {
            if (c.picture.isNull())
                break;
            const auto [page, y] = pager.at(pager.place(c.top, c.height));
            // The picture scaled to fit its box, keeping its proportions, centred.
            QSizeF size = QSizeF(c.picture.size()).scaled(QSizeF(c.width, c.height), Qt::KeepAspectRatio);
            const double px = left + (c.width - size.width()) / 2;
            const double py = y + (c.height - size.height()) / 2;
            onPage(page).push_back(
                [&doc, img = c.picture, px, py, size] { doc.drawPicture(img, px, py, size.width(), size.height()); });
            break;
        }
        case ReportControlKind::Label: {
            const LabelText& t = texts[size_t(i)];
            if (c.boxed) {
                const auto [page, y] = pager.at(pager.place(c.top, t.height));
                onPage(page).push_back([&doc, left, y = y, w = c.width, h = t.height] {
                    doc.setPen(PrintPen());
                    doc.drawRectangle(left, y, left + w, y + h);
                });
            }
            double shift = 0;   // lines pushed onto the next page take the following ones along
            for (int n = 0; n < t.lines.size(); ++n) {
                const double want = c.top + n * t.spacing + shift;
                const double s = pager.place(want, t.lineHeight);
                shift += s - want;
                const auto [page, y] = pager.at(s);
                const QString line = t.lines.at(n);
                if (line.isEmpty())
                    continue;
                onPage(page).push_back(
                    [&doc, line, left, y = y, w = c.width, h = t.lineHeight, font = t.font, align = c.align] {
                        doc.setFont(font);
                        doc.fittedLine(line, left, y, w, h, align | Qt::AlignTop);
                    });
            }
            break;
        }
        }
    }

    // The section's end on its last page is where the next section starts.
    const int lastPage = pager.at(extent).first;
    for (size_t p = 0; p < pages.size() || int(p) <= lastPage; ++p) {
        if (p > 0)
            doc.newPage();
        if (p < pages.size())
            for (const auto& step : pages[p])
                step();
    }
    m_sectionTop = pager.at(extent).second;
}

bool StoredReport::writePdf(const QString& path, QString* error)
{
    PrintDocument doc;
    print(doc);
    return qorv::writePdf(doc, path, {}, error);
}

void StoredReport::showPreview(const LibraryFrame& frame, QWidget* parent)
{
    DY_Tybbyldy preview(frame, parent);
    preview.setWindowTitle(m_layout.previewCaption);
    if (m_layout.previewWidth > 0 && m_layout.previewHeight > 0)
        preview.resizeWithinScreen(QSize(twipsToPixels(m_layout.previewWidth), twipsToPixels(m_layout.previewHeight)));
    if (m_layout.previewMaximised)
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    PrintDocument& doc = preview.resetDocument();
    print(doc);
    // The preview prints where the other prints go: the default printer, the PDF file when
    // there is none; its status bar names it. The print took the report's own page setup,
    // which names no printer.
    nameDefaultPrinter(doc);
    preview.fillStatus();
    preview.setupPageBar();
    execModal(preview);
}

}   // namespace qorv
