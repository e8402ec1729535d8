#pragma once

// The reads of the print formats: the formats of GY_printVersion (the list, narrowed by cut
// count and number of ups, and one format by its code), the names of the raw paper sizes
// (Gy_printSetZhiDu) and of the cut ways (Gy_printSetKaiZhi) the card picks from, and the values
// a pick copies: a paper size's length and width, a cut way's cut count; and the stored pictures
// (Gy_images) a format's diagrams are chosen from. Every value comes back as trimmed text, a null
// as empty text.
//
//   const RecordSet rs = printSpecs(conn, "16", "");           // the formats of 16 cuts
//   if (const std::optional<PaperSize> p = paperSizeNamed(conn, "正度")) ...   // p->length "1092"

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorv {

// The statements of the format list and of one format ("?": its code).
QString printSpecListStatement();
QString printSpecRecordStatement();

// The formats in code order; a cut count or number of ups that is not empty narrows them to
// equal values (compared as numbers: a text that is no number finds nothing). Throws DbError.
RecordSet printSpecs(Connection& conn, const QString& cutCount, const QString& ups);
// The format of the code as given (at most one row). Throws DbError.
RecordSet printSpecRecord(Connection& conn, const QString& code);

// The names of the raw paper sizes in zdID order and of the cut ways in I_ID order. Throw DbError.
QStringList paperSizeNames(Connection& conn);
QStringList cutWayNames(Connection& conn);

struct PaperSize
{
    QString length;   // zdChang
    QString width;    // zdKuan
};
// The raw paper size of the name; nothing when none has it. Throws DbError.
std::optional<PaperSize> paperSizeNamed(Connection& conn, const QString& name);
// The cut count of the cut way of the name; nothing when none has it. Throws DbError.
std::optional<QString> cutCountNamed(Connection& conn, const QString& name);

// The pictures whose titles begin with the number's digits and the letter a, in the order they
// were stored (every column, the bytes in BinData). Throws DbError.
RecordSet diagramPictures(Connection& conn, qint32 number);

}   // namespace qorv
