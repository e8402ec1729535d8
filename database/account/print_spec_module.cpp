// Print production sizes: raw paper sizes, the ways a sheet is cut, the print
// item print formats with their cutting and imposition diagrams, and the
// stored diagram pictures the print format window offers. The pictures are
// drawn here, at template time, as small PNG files (nothing in the suite
// writes Gy_images).
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

#include <QByteArray>
#include <QtEndian>

#include <array>

namespace qorv::account {

namespace {

// Raw paper sizes (mm). The names are what print formats keep.
Table gyPrintSetZhiDu()
{
    // clang-format off
    return Table("Gy_printSetZhiDu")
        .identity("zdID")
        .nvarchar("zdName", 50).notNull().unique()
        .floating("zdChang")
        .floating("zdKuan");
    // clang-format on
}

// Ways of cutting a raw sheet and into how many cut sheets. item_flag 1
// marks the rows that come with the account set and stay as they are.
Table gyPrintSetKaiZhi()
{
    // clang-format off
    return Table("Gy_printSetKaiZhi")
        .identity("I_ID")
        .nvarchar("item_name", 50).notNull().unique()
        .integer("item_value")
        .smallint("item_flag").notNull().defaultValue(0);
    // clang-format on
}

// Print item print formats. The paper size and the cut way are copies of
// names of the two tables above, which cannot be deleted while named here.
Table gyPrintVersion()
{
    // clang-format off
    return Table("GY_printVersion")
        .varchar("NameID", 20).notNull()
        .nvarchar("YinJianVerName", 50)
        .floating("YinJianSizeX")
        .floating("YinJianSizeY")
        .nvarchar("ZhiDuVersion", 50).references("Gy_printSetZhiDu", "zdName")
        .floating("yzChang")
        .floating("yzKuan")
        .nvarchar("VersionStr", 50).references("Gy_printSetKaiZhi", "item_name")
        .floating("YinZhangVersion")   // a number that may have a fraction (4.5), as the ups
        .floating("YinZhangSizeX")
        .floating("YinZhangSizeY")
        .floating("YinZhangLianShu")
        .integer("YinZhangXGeshu")
        .nvarchar("YinZhangXSize", 50)
        .nvarchar("VerApply", 100)
        .binary("YinJianKZT")
        .binary("YinJianLBT")
        .primaryKey({"NameID"})
        .uniqueKey({"YinJianVerName"});
    // clang-format on
}

// The diagram pictures: a title "<number>a..." and the picture's bytes.
Table gyImages()
{
    // clang-format off
    return Table("Gy_images")
        .identity("ID")
        .nvarchar("title", 50).notNull()
        .binary("BinData");
    // clang-format on
}

QVector<Table> tables() { return {gyPrintSetZhiDu(), gyPrintSetKaiZhi(), gyPrintVersion(), gyImages()}; }

// --- the diagram pictures ----------------------------------------------------

// A picture of palette colours, written as an 8-bit indexed PNG.
class Diagram
{
public:
    Diagram(int width, int height) : w_(width), h_(height), px_(width * height, 0) { }

    void fill(int x0, int y0, int x1, int y1, quint8 colour)
    {
        for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x)
                px_[y * w_ + x] = colour;
    }
    void frame(int x0, int y0, int x1, int y1, int thick, quint8 colour)
    {
        fill(x0, y0, x1, y0 + thick - 1, colour);
        fill(x0, y1 - thick + 1, x1, y1, colour);
        fill(x0, y0, x0 + thick - 1, y1, colour);
        fill(x1 - thick + 1, y0, x1, y1, colour);
    }

    QByteArray png(const QVector<std::array<quint8, 3>>& palette) const
    {
        QByteArray out("\x89PNG\r\n\x1a\n", 8);
        QByteArray ihdr;
        appendBE(ihdr, quint32(w_));
        appendBE(ihdr, quint32(h_));
        ihdr.append(char(8)).append(char(3)).append(char(0)).append(char(0)).append(char(0));
        chunk(out, "IHDR", ihdr);
        QByteArray plte;
        for (const auto& c : palette)
            plte.append(char(c[0])).append(char(c[1])).append(char(c[2]));
        chunk(out, "PLTE", plte);
        QByteArray raw;
        raw.reserve((w_ + 1) * h_);
        for (int y = 0; y < h_; ++y) {
            raw.append(char(0));   // no filter
            raw.append(reinterpret_cast<const char*>(px_.data() + y * w_), w_);
        }
        // qCompress gives a zlib stream after a 4-byte length: PNG wants the stream.
        chunk(out, "IDAT", qCompress(raw, 9).mid(4));
        chunk(out, "IEND", QByteArray());
        return out;
    }

private:
    static void appendBE(QByteArray& a, quint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        a.append(b, 4);
    }
    static quint32 crc(const QByteArray& data)
    {
        static const auto table = [] {
            std::array<quint32, 256> t {};
            for (quint32 n = 0; n < 256; ++n) {
                quint32 c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : data)
            c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    }
    static void chunk(QByteArray& out, const char* type, const QByteArray& data)
    {
        appendBE(out, quint32(data.size()));
        const QByteArray body = QByteArray(type, 4) + data;
        out.append(body);
        appendBE(out, crc(body));
    }

    int w_, h_;
    std::vector<quint8> px_;
};

enum Colour : quint8 { White, Sheet, PieceA, PieceB, Line, Border, Mark };

// A sheet divided into `cols` × `rows` equal pieces (the sheet's length runs
// along x), pieces shaded alternately, the first piece marked in its corner.
QByteArray gridDiagram(int cols, int rows)
{
    const int width = 200, height = 150;
    Diagram d(width, height);
    const int x0 = 12, y0 = 12, x1 = width - 13, y1 = height - 13;
    d.fill(x0, y0, x1, y1, Sheet);
    const double pw = double(x1 - x0) / cols, ph = double(y1 - y0) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int px0 = x0 + int(c * pw), py0 = y0 + int(r * ph);
            const int px1 = x0 + int((c + 1) * pw), py1 = y0 + int((r + 1) * ph);
            d.fill(px0 + 1, py0 + 1, px1 - 1, py1 - 1, (r + c) % 2 ? PieceB : PieceA);
            d.frame(px0, py0, px1, py1, 1, Line);
        }
    d.fill(x0 + 4, y0 + 4, x0 + 9, y0 + 9, Mark);
    d.frame(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 3, Border);
    static const QVector<std::array<quint8, 3>> palette = {{255, 255, 255}, {250, 250, 240}, {214, 228, 250},
                                                           {236, 244, 255}, {60, 90, 160},   {20, 40, 110},
                                                           {220, 60, 40}};
    return d.png(palette);
}

// The numbers the pictures are offered for (cut counts and numbers of ups),
// with the grid each is drawn as (columns along the length × rows).
struct Layout
{
    int number, cols, rows;
};
const Layout kLayouts[] = {{1, 1, 1},  {2, 2, 1},  {3, 3, 1},  {4, 2, 2},  {6, 3, 2},  {8, 4, 2},
                           {9, 3, 3},  {10, 5, 2}, {12, 4, 3}, {16, 4, 4}, {18, 6, 3}, {20, 5, 4},
                           {24, 6, 4}, {32, 8, 4}, {36, 6, 6}, {48, 8, 6}, {64, 8, 8}};

void seedImages(Connection& conn)
{
    for (const Layout& l : kLayouts) {
        conn.exec("INSERT INTO Gy_images (title, BinData) VALUES (?, ?)",
                  {QStringLiteral("%1a").arg(l.number), gridDiagram(l.cols, l.rows)});
        // The same count laid the other way round.
        if (l.cols != l.rows)
            conn.exec("INSERT INTO Gy_images (title, BinData) VALUES (?, ?)",
                      {QStringLiteral("%1a2").arg(l.number), gridDiagram(l.rows, l.cols)});
    }
}

// --- seed rows ---------------------------------------------------------------

void seedSizes(Connection& conn)
{
    const struct
    {
        const char* name;
        double length, width;
    } papers[] = {{"正度", 1092, 787}, {"大度", 1194, 889}};
    for (const auto& p : papers)
        conn.exec("INSERT INTO Gy_printSetZhiDu (zdName, zdChang, zdKuan) VALUES (?, ?, ?)",
                  {QString::fromUtf8(p.name), p.length, p.width});
    const struct
    {
        const char* name;
        int count;
    } cuts[] = {{"全开", 1}, {"对开", 2},  {"3开", 3},   {"4开", 4},  {"6开", 6},
                {"8开", 8},  {"12开", 12}, {"16开", 16}, {"32开", 32}};
    for (const auto& c : cuts)
        conn.exec("INSERT INTO Gy_printSetKaiZhi (item_name, item_value, item_flag) VALUES (?, ?, 1)",
                  {QString::fromUtf8(c.name), c.count});
}

// The card of the print format window and of the work order's chooser:
// boxes 4, 5 and 9 to 12 are hidden carriers (paper size and cut way names,
// the cut count, the raw paper length and width).
void seedSpecLayouts(Connection& conn)
{
    const struct
    {
        int index;
        const char* name;
        int top;   // twips in the card; 0: hidden
        int tabIndex;
        int dataType;   // 0 any text, 6 a number without sign
        int length;
        int notAllowEmpty;   // 1 must be filled, 2 not zero
    } boxes[] = {
        {0, "编码", 210, 0, 2, 20, 1},         {1, "规格名称", 551, 1, 0, 50, 1},
        {2, "印件长X(mm)", 892, 2, 6, 10, 1},  {3, "印件宽Y(mm)", 1233, 3, 6, 10, 1},
        {4, "纸度", 0, 20, 0, 50, 1},          {5, "开数", 0, 21, 4, 10, 0},
        {6, "开纸长X(mm)", 2596, 6, 6, 10, 1}, {7, "开纸宽Y(mm)", 2937, 7, 6, 10, 1},
        {8, "排版联数", 1914, 4, 6, 10, 1},    {9, "原纸长", 0, 22, 6, 10, 0},
        {10, "原纸宽", 0, 23, 6, 10, 0},       {11, "开纸描述", 0, 24, 0, 50, 1},
        {12, "备用", 0, 25, 0, 50, 0},
    };
    // Numbers (data type 6) take six whole and two decimal places.
    for (const auto& b : boxes)
        textBox(conn, QStringLiteral("Gy_setGGCC"),
                {.index = b.index,
                 .caption = b.name,
                 .visible = b.top > 0,
                 .tabIndex = b.tabIndex,
                 .left = 1440,
                 .top = b.top,
                 .width = 1815,
                 .height = 301,
                 .dataType = b.dataType,
                 .length = b.length,
                 .intLength = b.dataType == 6 ? 6 : 0,
                 .deciLength = b.dataType == 6 ? 2 : 0,
                 .notAllowEmpty = b.notAllowEmpty});

    // Numbers stand right.
    const int right = kAlignRight;
    listGrid(conn, QStringLiteral("Gy_setGGCC"),
             {{"001", "编码", "NameID", 900},
              {"002", "规格名称", "YinJianVerName", 1800},
              {"003", "印件长X", "YinJianSizeX", 900, right},
              {"004", "印件宽Y", "YinJianSizeY", 900, right},
              {"005", "纸度", "ZhiDuVersion", 900},
              {"006", "开数", "YinZhangVersion", 700, right},
              {"007", "开纸长X", "YinZhangSizeX", 900, right},
              {"008", "开纸宽Y", "YinZhangSizeY", 900, right},
              {"009", "排版联数", "YinZhangLianShu", 900, right},
              {"010", "X向个数", "YinZhangXGeshu", 800, right},
              {"011", "X向尺寸", "YinZhangXSize", 800},
              {"012", "开纸描述", "VersionStr", 1200},
              {"013", "应用于", "VerApply", 1500}},
             {.explorerbar = 1, .selectRow = 1});
    pageSetup(conn, "Gy_setGGCC", "印件规格尺寸设置");
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedSizes(conn);
    seedImages(conn);
    seedSpecLayouts(conn);
}

}   // namespace

TemplateModule printSpecModule() { return {QStringLiteral("print_spec"), &tables, nullptr, &seed}; }

}   // namespace qorv::account
