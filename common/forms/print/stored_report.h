#pragma once

// Stored report layouts: a page laid out as data (Xt_StoredReport and
// Xt_StoredReportControl of the account set) with one detail section of
// labels, lines, rectangles and picture boxes at twip positions, each
// addressed by its name. The code that prints on a layout loads it, sets the
// captions of named labels and the pictures of named image boxes, and then
// previews, prints or writes it to PDF. Nothing else of a layout changes at
// run time.
//
//   StoredReport report = StoredReport::load(conn, "DReport");
//   report.setCaption("Label70", number);        // names without regard to case
//   report.setPicture("Image1", picture);
//   report.showPreview(frame, parent);           // the layout's preview window, modal
//   report.writePdf(path, &error);
//
// Printing: the section's top-left corner lies at the page's left and top
// margins; every printSection() prints the section once (once per data row),
// below the previous one, on a new page when it does not fit. Labels wrap at
// their box width; a label that grows extends its box downwards (the controls
// below it stay where the layout puts them), and a section whose grown labels
// reach below the page goes on on the next page, cut between text lines and
// with its rules continued; a label that does not grow is cut at its box.
// Hidden labels never print.

#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "platform/print/print_document.h"

class QWidget;

namespace qorv {

class Connection;
class LibraryFrame;

enum class ReportControlKind { Label, Line, Shape, Image };

struct ReportControl
{
    ReportControlKind kind = ReportControlKind::Label;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;            // lines: the run to the end point (0 for a vertical line)
    double height = 0;           // lines: 0 for a horizontal line
    int align = Qt::AlignLeft;   // Qt::AlignLeft, AlignRight or AlignHCenter
    PrintFont font;
    QString caption;
    bool hidden = false;
    bool grows = false;
    bool boxed = false;   // drawn with a frame around its box
    QImage picture;       // image boxes
};

struct ReportLayout
{
    QString name;
    QString previewCaption;
    double previewWidth = 0;   // client size of the preview window, twips
    double previewHeight = 0;
    bool previewMaximised = false;
    double reportWidth = 0;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    QString sectionName;
    double sectionHeight = 0;
    PrintFont font;
    QVector<ReportControl> controls;   // in print order
};

// A name the layout does not hold, or a layout that is not stored.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class StoredReport
{
public:
    StoredReport() = default;
    explicit StoredReport(ReportLayout layout);

    // The stored layout `name` (case-insensitive); ReportError when it is not
    // stored, DbError when it cannot be read.
    static StoredReport load(Connection& conn, const QString& name);

    const ReportLayout& layout() const { return m_layout; }

    // The control `name` of the section, found without regard to case;
    // ReportError naming it when the layout has no such control.
    const ReportControl& control(const QString& name) const;
    bool hasControl(const QString& name) const;

    // A label's caption. Setting it on a control that is no label is a
    // ReportError too.
    QString caption(const QString& name) const;
    void setCaption(const QString& name, const QString& text);
    // Sets the labels' captions in their order, each as setCaption() does.
    void setCaptions(std::initializer_list<std::pair<const char*, QString>> captions);
    // Appends to a label's caption.
    void appendCaption(const QString& name, const QString& text);

    // Shows or hides a control, and moves or sizes one (twips; a rule's
    // width and height run to its end point): for the prints whose code
    // hides a priced column or shortens a rule.
    void setHidden(const QString& name, bool hidden);
    void setGeometry(const QString& name, double left, double top, double width, double height);

    // The picture of an image box; a null image empties the box.
    void setPicture(const QString& name, const QImage& picture);
    QImage picture(const QString& name) const;

    // Printing into a document: beginPrint sets paper (the page setup's, A4
    // portrait by default) and the layout's margins and starts the document;
    // printSection adds the section once with the captions it holds now;
    // endPrint ends the document. print() does the three for one data row.
    void beginPrint(PrintDocument& doc, const PageSetup& paper = PageSetup());
    void printSection(PrintDocument& doc);
    void endPrint(PrintDocument& doc) const;
    void print(PrintDocument& doc, const PageSetup& paper = PageSetup());

    // One data row's print written to a PDF file; false with a reason.
    bool writePdf(const QString& path, QString* error = nullptr);

    // The report in its preview window (caption and size from the layout),
    // modally, from which the user prints; returns when it is closed.
    void showPreview(const LibraryFrame& frame, QWidget* parent = nullptr);

private:
    ReportControl& find(const QString& name);
    int indexOf(const QString& name) const;

    ReportLayout m_layout;
    // The controls by their case-folded names (the first of a name), for the many captions a
    // print of many rows sets.
    QHash<QString, int> m_byName;
    double m_sectionTop = 0;   // where the next section starts on the current page
};

}   // namespace qorv
