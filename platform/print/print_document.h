#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/print/page_setup.h"

class QFont;
class QPaintDevice;
class QPainter;

// The print engine: a document of pages built with a positional drawing API in
// twips (1/1440 inch) and kept as a list of drawing operations per page, so
// that the same document is inspected by tests, shown in the preview, sent to
// a printer and written to PDF.
namespace qorv {

struct PrintFont
{
    QString name;
    double size = 9;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
enum PenStyleCode { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4, kPenNone = 5 };

struct PrintPen
{
    QColor color = Qt::black;
    double width = 0;   // twips; 0 draws the thinnest line of the device
    int style = kPenSolid;
};

// Table borders: none; the outer frame; the frame and the column lines; every
// row and column line (the default).
enum class TableBorder { None = 0, Frame = 1, FrameAndColumns = 2, All = 3 };

enum class PrintOpKind { Text, TextBox, Line, Rectangle, Picture, TableCell };

// One drawing operation of a page. Positions and sizes are twips from the top
// left corner of the page.
struct PrintOp
{
    PrintOpKind kind = PrintOpKind::Text;
    QRectF rect;    // text/box/cell/rectangle/picture bounds
    QLineF line;    // Line
    QString text;   // Text, TextBox, TableCell
    PrintFont font;
    QColor textColor = Qt::black;
    PrintPen pen;   // Line, Rectangle
    QColor fill;    // Rectangle fill; invalid = none
    int align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    bool clip = true;   // TextBox: cut to its box (false: the text is known to fit)
    QImage image;       // Picture
    // TableCell: row and column within the table (rows count body rows from
    // 0; header rows have header set and count from 0 on their own).
    int row = -1;
    int column = -1;
    bool header = false;
    int table = -1;   // number of the table in the document, from 0
};

struct PrintPage
{
    QSizeF size;   // twips, after orientation
    std::vector<PrintOp> ops;
};

class PrintDocument
{
public:
    using PageHook = std::function<void(PrintDocument&, int page)>;

    PrintDocument();
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // --- Page settings. Changes apply from the next page on.
    void setPageSetup(const PageSetup& setup);
    const PageSetup& pageSetup() const { return setup_; }
    QString device() const { return setup_.printerName; }
    void setDevice(const QString& printerName) { setup_.printerName = printerName; }
    int paperSize() const { return setup_.paperSize; }
    void setPaperSize(int code);
    // Portrait size of the current paper in twips; setting either switches
    // the paper code to 256 (user-defined).
    double paperWidth() const { return setup_.paperSizeTwips().width(); }
    double paperHeight() const { return setup_.paperSizeTwips().height(); }
    void setPaperWidth(double twips);
    void setPaperHeight(double twips);
    int orientation() const { return setup_.orientation; }
    void setOrientation(int code) { setup_.orientation = code; }
    int paperBin() const { return setup_.paperBin; }
    void setPaperBin(int bin) { setup_.paperBin = bin; }
    double marginLeft() const { return setup_.marginLeft; }
    double marginRight() const { return setup_.marginRight; }
    double marginTop() const { return setup_.marginTop; }
    double marginBottom() const { return setup_.marginBottom; }
    void setMarginLeft(double twips) { setup_.marginLeft = twips; }
    void setMarginRight(double twips) { setup_.marginRight = twips; }
    void setMarginTop(double twips) { setup_.marginTop = twips; }
    void setMarginBottom(double twips) { setup_.marginBottom = twips; }
    // Page width and height in twips after orientation.
    double pageWidth() const { return setup_.pageWidth(); }
    double pageHeight() const { return setup_.pageHeight(); }

    // --- Document. startDoc drops any earlier pages and opens page 1;
    // newPage closes the current page and opens the next one.
    void startDoc();
    void newPage();
    void endDoc();
    bool isDocOpen() const { return open_; }
    int pageCount() const { return int(pages_.size()); }
    // Pages counted from 0.
    const PrintPage& page(int index) const { return pages_.at(size_t(index)); }
    const std::vector<PrintPage>& pages() const { return pages_; }
    // The page being written, counted from 1; 0 before startDoc.
    int currentPage() const { return int(pages_.size()); }
    // Called with the page number (from 1) right after a page is opened, and
    // before a page is closed (by newPage, an automatic page break or endDoc):
    // the place for page headers, footers and page numbers. The hooks may
    // draw; they must not start or end pages.
    void setPageStartHook(PageHook hook) { startHook_ = std::move(hook); }
    void setPageEndHook(PageHook hook) { endHook_ = std::move(hook); }

    // --- Current position (twips). startDoc and newPage put it at the top
    // left margin corner.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double twips) { x_ = twips; }
    void setCurrentY(double twips) { y_ = twips; }

    // --- Font and text colour.
    const PrintFont& font() const { return font_; }
    void setFont(const PrintFont& font) { font_ = font; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    QString fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { textColor_ = c; }

    // --- Measuring in the current font, in twips. A text with line breaks
    // measures its widest line and all its lines.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    // Size of the text when wrapped to the given width (no wrapping when the
    // width is 0 or less).
    QSizeF measureText(const QString& text, double wrapWidth = 0) const;
    // Height of one line of the current font.
    double lineHeight() const;

    // --- Output.
    // Writes the text at the current position and moves the position to its
    // end. A line break ("\r\n", "\n") goes to the next line at the left
    // margin. A page break happens first when the line does not fit.
    void text(const QString& text);
    // Writes the text as a paragraph from the current position to the right
    // margin, wrapping at words, breaking pages where needed, and leaves the
    // position at the left margin of the line below.
    void paragraph(const QString& text);
    // Writes the text into a box, wrapped or on one line, clipped to the box.
    // A width or height of 0 or less takes the text's own size.
    void textBox(const QString& text, double left, double top, double width, double height, bool wrap = true,
                 int align = Qt::AlignLeft | Qt::AlignTop);
    // One line of text its caller has already fitted to the box (wrapped to its width, cut
    // to the lines its height holds): aligned in the box like textBox, drawn without the
    // clip, which costs much in PDF output.
    void fittedLine(const QString& text, double left, double top, double width, double height,
                    int align = Qt::AlignLeft | Qt::AlignTop);

    // --- Lines and shapes with the current pen.
    const PrintPen& pen() const { return pen_; }
    void setPen(const PrintPen& pen) { pen_ = pen; }
    void setPenColor(const QColor& c) { pen_.color = c; }
    void setPenWidth(double twips) { pen_.width = twips; }
    void setPenStyle(int style) { pen_.style = style; }
    QColor penColor() const { return pen_.color; }
    int penStyle() const { return pen_.style; }
    void drawLine(double x1, double y1, double x2, double y2);
    // Rectangle between two corners; filled when fill is valid.
    void drawRectangle(double x1, double y1, double x2, double y2, const QColor& fill = QColor());
    // Picture from encoded image bytes (BMP, PNG, JPEG, GIF, ICO ...). A width
    // or height of 0 takes the picture's size at 96 dots per inch. False when
    // the bytes are no picture (nothing is drawn).
    bool drawPicture(const QByteArray& bytes, double left, double top, double width = 0, double height = 0);
    void drawPicture(const QImage& image, double left, double top, double width = 0, double height = 0);

    // --- Tables. Between startTable and endTable, addTable collects rows; the
    // table is laid out by endTable from the left margin and the current
    // vertical position at that moment, and the position then stands below
    // the table. addTable outside startTable/endTable lays the rows out at
    // once. Rows that do not fit go to the next page, where the header rows
    // are repeated.
    void setTableBorder(TableBorder b) { border_ = b; }
    void startTable();
    // Returns false (and adds nothing) when the format cannot be read.
    bool addTable(const QString& format, const QString& header, const QString& body);
    // Number of body rows of the open table: more adds empty rows in the
    // last format added, fewer drops rows from the end. Nothing happens
    // before the table has a format.
    int tableRows() const;
    void setTableRows(int rows);
    // Fixed height of a body row (counted from 1) in twips; 0 = from its text.
    void setTableRowHeight(int row, double twips);
    // Fixed height for every body row added from now on (0 = from the text).
    void setTableDefaultRowHeight(double twips) { defaultRowHeight_ = twips; }
    void setTableCell(int row, int column, const QString& text);
    QString tableCell(int row, int column) const;
    void endTable();
    bool isTableOpen() const { return table_ != nullptr; }

    // --- Rendering. The painter's units must be twips (see paintScale).
    void renderPage(QPainter& painter, int index) const;
    // A page as a picture at the given resolution, on white paper.
    QImage pageImage(int index, double dpi = 96) const;

private:
    struct PendingTable;
    void openPage();
    void closePage();
    void add(PrintOp op);
    void addTextBox(const QString& text, const QRectF& box, int align, bool wrap, bool clip);
    // Starts a new page when a band of the given height does not fit below y.
    bool breakIfNeeded(double height);
    double bottomLimit() const { return pageHeight() - marginBottom(); }
    void layoutTable(PendingTable& t);

    PageSetup setup_;
    std::vector<PrintPage> pages_;
    bool open_ = false;
    bool inHook_ = false;
    double x_ = 0;
    double y_ = 0;
    PrintFont font_;
    QColor textColor_ = Qt::black;
    PrintPen pen_;
    TableBorder border_ = TableBorder::All;
    double defaultRowHeight_ = 0;
    std::unique_ptr<PendingTable> table_;
    int tables_ = 0;
    PageHook startHook_;
    PageHook endHook_;
};

// The lines a text takes in a print font when wrapped at `width` twips:
// words wrap, a word wider than the width (a run of Chinese characters, a
// box one character wide) breaks where it must; line breaks start new lines.
// No wrapping when the width is 0 or less.
QStringList wrapTextLines(const QString& text, const PrintFont& font, double width);
// Height of one line of a print font and the distance from one line to the
// next, in twips.
double fontLineHeight(const PrintFont& font);
double fontLineSpacing(const PrintFont& font);

// The installed font family used for a font name: the name itself when
// installed, else the local stand-in of a common Windows font ("宋体",
// "SimSun", "黑体", "Arial" ...), else a Chinese-capable default.
QString resolveFontFamily(const QString& name);
// The family used for Chinese text when nothing else is asked for.
QString defaultChineseFamily();
// The font a text prints in: `font`, or the Chinese default family in its size and style when the
// text holds Chinese characters and the font's family has none, so that a caption such as "P数"
// in a Latin layout font prints in one face rather than its letters in one and the rest in another.
PrintFont fontForText(const PrintFont& font, const QString& text);
// A QFont for drawing a print font on a painter whose units are twips on the
// given device.
QFont fontForDevice(const PrintFont& font, const QPaintDevice* device);
// Scale from twips to the pixels of a device.
double paintScale(const QPaintDevice* device);

// A colour of the sixteen-colour palette by number (0 black, 4 red, 7 grey,
// 12 bright red, 15 white ...); black outside 0..15.
QColor paletteColor(int index);

}   // namespace qorv
