#pragma once

// One print format of GY_printVersion as the documents that take
// it over read it: every value as trimmed text (a null as empty text), the
// two diagrams as bytes, and what a document derives from it.
//
//   if (const std::optional<PrintSpec> s = readPrintSpecification(conn, choice.code)) {
//       formatBox->setText(s->formatText());        // "正度16开": paper size, pieces per sheet, "开"
//       lblYZ->setText(s->paperSizeCaption());      // "原纸尺寸：1092×787"
//       ...
//   }

#include <QByteArray>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

struct PrintSpec
{
    QString code;                      // NameID
    QString name;                      // YinJianVerName
    QString itemX, itemY;              // YinJianSizeX, YinJianSizeY
    QString paperSize;                 // ZhiDuVersion
    QString paperLength, paperWidth;   // yzChang, yzKuan
    QString cutWay;                    // VersionStr
    QString cutCount;                  // YinZhangVersion
    QString cutX, cutY;                // YinZhangSizeX, YinZhangSizeY
    QString ups;                       // YinZhangLianShu
    QString xCount;                    // YinZhangXGeshu
    QString xSize;                     // YinZhangXSize
    QString appliesTo;                 // VerApply
    QByteArray cutDiagram;             // YinJianKZT
    QByteArray upsDiagram;             // YinJianLBT

    // Pieces on one paper sheet: the number the cut count begins with times
    // the number the ups begin with, rounded to a whole number (a half to
    // the even one); 0 when either is empty or no number.
    qint64 piecesPerSheet() const;
    // The paper size, the pieces per sheet and "开".
    QString formatText() const;
    QString paperSizeCaption() const;   // "原纸尺寸：" length × width
    QString cutWayCaption() const;      // "开纸方式：  " cut way
    QString cutSheetCaption() const;    // "开纸尺寸：" X × Y
    QString printItemCaption() const;   // "印件尺寸：" X × Y
};

// The print format with the code (compared trimmed); nothing when none has it.
// Throws DbError.
std::optional<PrintSpec> readPrintSpecification(Connection& conn, const QString& code);

}   // namespace qorv
