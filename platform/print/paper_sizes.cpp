#include "platform/print/paper_sizes.h"

#include <array>

namespace qorv {

namespace {

constexpr double kMmPerInch = 25.4;

struct Row
{
    const char* name;
    double width;
    double height;
    bool inches;
};

// Codes 1..68 in order. Sizes are portrait width x height; the names are the
// texts the preview's status bar shows, kept exactly (the escapes "\276" and
// "\275" and the "?" are part of the texts).
const std::array<Row, 68> kRows = {{
    {"Letter, 8 1/2 x 11 英寸", 8.5, 11, true},                    // 1
    {"Letter Small, 8?x 11 英寸", 8.5, 11, true},                  // 2
    {"Tabloid, 11 x 17 英寸", 11, 17, true},                       // 3
    {"Ledger, 17 x 11 英寸", 17, 11, true},                        // 4
    {"Legal, 8 x 14 英寸", 8.5, 14, true},                         // 5
    {"Statement, 5 1/2 x 8 1/2 英寸", 5.5, 8.5, true},             // 6
    {"Executive, 7 1/2 x 10 1/2 英寸", 7.25, 10.5, true},          // 7
    {"A3 297 x 420 毫米", 297, 420, false},                        // 8
    {"A4 210 x 297 毫米", 210, 297, false},                        // 9
    {"A4 Small, 210 x 297 毫米", 210, 297, false},                 // 10
    {"A5, 148 x 210 毫米", 148, 210, false},                       // 11
    {"B4, 250 x 354 毫米", 250, 354, false},                       // 12
    {"B5, 182 x 257 毫米", 182, 257, false},                       // 13
    {"Folio, 8 x 13 英寸", 8.5, 13, true},                         // 14
    {"Quarto, 215 x 275 毫米", 215, 275, false},                   // 15
    {"10 x 14 英寸", 10, 14, true},                                // 16
    {"11x17 英寸", 11, 17, true},                                  // 17
    {"Note 8 1/2 x 11 英寸", 8.5, 11, true},                       // 18
    {"Envelope #9 3 7/8 x 8 7/8", 3.875, 8.875, true},             // 19
    {"Envelope #10 4 1/8 x 9 1/2", 4.125, 9.5, true},              // 20
    {"Envelope #11 4 1/2 x 10 3/8", 4.5, 10.375, true},            // 21
    {"Envelope #12 4 \\276 x 11", 4.75, 11, true},                 // 22
    {"Envelope #14 5 x 11 1/2", 5, 11.5, true},                    // 23
    {"C size sheet", 17, 22, true},                                // 24
    {"D size sheet", 22, 34, true},                                // 25
    {"E size sheet", 34, 44, true},                                // 26
    {"Envelope DL 110 x 220毫米", 110, 220, false},                // 27
    {"Envelope C5 162 x 229 毫米", 162, 229, false},               // 28
    {"Envelope C3  324 x 458 毫米", 324, 458, false},              // 29
    {"Envelope C4  229 x 324 毫米", 229, 324, false},              // 30
    {"Envelope C6  114 x 162 毫米", 114, 162, false},              // 31
    {"Envelope C65 114 x 229 毫米", 114, 229, false},              // 32
    {"Envelope B4  250 x 353 毫米", 250, 353, false},              // 33
    {"Envelope B5  176 x 250 毫米", 176, 250, false},              // 34
    {"Envelope B6  176 x 125 毫米", 176, 125, false},              // 35
    {"Envelope 110 x 230 毫米", 110, 230, false},                  // 36
    {"Envelope Monarch 3.875 x 7.5 英寸", 3.875, 7.5, true},       // 37
    {"6 3/4 Envelope 3 5/8 x 6 1/2 英寸", 3.625, 6.5, true},       // 38
    {"US Std Fanfold 14 7/8 x 11 英寸", 14.875, 11, true},         // 39
    {"German Std Fanfold 8 1/2 x 12 英寸", 8.5, 12, true},         // 40
    {"German Legal Fanfold 8 1/2 x 13 英寸", 8.5, 13, true},       // 41
    {"B4 (ISO) 250 x 353 毫米", 250, 353, false},                  // 42
    {"Japanese Postcard 100 x 148 毫米", 100, 148, false},         // 43
    {"9 x 11 英寸", 9, 11, true},                                  // 44
    {"10 x 11 英寸", 10, 11, true},                                // 45
    {"15 x 11 英寸", 15, 11, true},                                // 46
    {"Envelope Invite 220 x 220 毫米", 220, 220, false},           // 47
    {"", 0, 0, false},                                             // 48 (reserved)
    {"", 0, 0, false},                                             // 49 (reserved)
    {"Letter Extra 9 \\275 x 12 英寸", 9.5, 12, true},             // 50
    {"Legal Extra 9 \\275 x 15 英寸", 9.5, 15, true},              // 51
    {"Tabloid Extra 11.69 x 18 英寸", 11.69, 18, true},            // 52
    {"A4 Extra 9.27 x 12.69 英寸", 9.27, 12.69, true},             // 53
    {"Letter Transverse 8 \\275 x 11 英寸", 8.5, 11, true},        // 54
    {"A4 Transverse 210 x 297 毫米", 210, 297, false},             // 55
    {"Letter Extra Transverse 9\\275 x 12 英寸", 9.5, 12, true},   // 56
    {"SuperA/SuperA/A4 227 x 356 毫米", 227, 356, false},          // 57
    {"SuperB/SuperB/A3 305 x 487 毫米", 305, 487, false},          // 58
    {"Letter Plus 8.5 x 12.69 英寸", 8.5, 12.69, true},            // 59
    {"A4 Plus 210 x 330 毫米", 210, 330, false},                   // 60
    {"A5 Transverse 148 x 210 毫米", 148, 210, false},             // 61
    {"B5 (JIS) Transverse 182 x 257 毫米", 182, 257, false},       // 62
    {"A3 Extra 322 x 445 毫米", 322, 445, false},                  // 63
    {"A5 Extra 174 x 235 毫米", 174, 235, false},                  // 64
    {"B5 (ISO) Extra 201 x 276 毫米", 201, 276, false},            // 65
    {"A2 420 x 594 毫米", 420, 594, false},                        // 66
    {"A3 Transverse 297 x 420 毫米", 297, 420, false},             // 67
    {"A3 Extra Transverse 322 x 445 毫米", 322, 445, false},       // 68
}};

const std::array<PaperInfo, 68>& table()
{
    static const std::array<PaperInfo, 68> infos = [] {
        std::array<PaperInfo, 68> out;
        for (size_t i = 0; i < kRows.size(); ++i) {
            const Row& r = kRows[i];
            out[i] = PaperInfo {int(i) + 1, QString::fromUtf8(r.name),  r.width, r.height,
                                r.inches,   r.width > 0 && r.height > 0};
        }
        return out;
    }();
    return infos;
}

}   // namespace

const PaperInfo* paperInfo(int code)
{
    if (code < kPaperFirstCode || code > kPaperLastCode)
        return nullptr;
    return &table()[size_t(code - 1)];
}

QString paperName(int code)
{
    const PaperInfo* p = paperInfo(code);
    return p ? p->name : QString();
}

QSizeF paperSizeMm(int code)
{
    const PaperInfo* p = paperInfo(code);
    if (!p || !p->hasSize)
        return {0, 0};
    const double f = p->inches ? kMmPerInch : 1.0;
    return {p->width * f, p->height * f};
}

QSizeF paperSizeTwips(int code)
{
    const PaperInfo* p = paperInfo(code);
    if (!p || !p->hasSize)
        return {0, 0};
    const double f = p->inches ? 1440.0 : 1440.0 / kMmPerInch;
    return {p->width * f, p->height * f};
}

QPageSize pageSizeFor(int code, QSizeF customTwips)
{
    const QSizeF mm = paperSizeMm(code);
    if (code != kPaperCustom && !mm.isEmpty())
        return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    if (!customTwips.isEmpty())
        return QPageSize(QSizeF(customTwips.width() / 20.0, customTwips.height() / 20.0), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    return QPageSize(QPageSize::A4);
}

}   // namespace qorv
