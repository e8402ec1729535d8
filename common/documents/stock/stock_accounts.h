#pragma once

// The costing accounts of a settlement line: the stock and price-difference
// accounts of a material in its warehouse (chhs_macc) and the counter account
// of a movement (chhs_dfacc). Both fall back from the most specific row to
// more general ones; among rows of one step the first stored row is taken.
//
//   if (auto a = qorv::GetMaterialAccount(conn, wh, material, sortCode)) {
//       line.stockAccount = a->stock;  line.diffAccount = a->difference;
//   }
//   const std::optional<QString> counter = qorv::GetCounterAccount(conn, inOutClass, dept, sortCode, material);

#include <QString>

#include <optional>

namespace qorv {

class Connection;

struct StockAccount
{
    QString stock;        // macct, trimmed
    QString difference;   // diffacct, trimmed (NULL gives "")
};

// The material's top-level class: the class code trimmed and cut to the
// length of the first level of the material class scheme (Gy_CodeScheme
// "Kf_KfwlflSet"); empty without a scheme or when its first character is no
// digit.
QString TopLevelClass(Connection& conn, const QString& sortCode);

// The warehouse's row for the material; else its row whose msort equals the
// material's top-level class; else its first row. Nothing when the
// warehouse has no rows. Throws DbError.
std::optional<StockAccount> GetMaterialAccount(Connection& conn, const QString& whCode, const QString& material,
                                               const QString& sortCode);

// dfacct of the first row found, from the exact row of movement class,
// department and material down to any class row (the order depends on
// whether class and department are given). Nothing when no row fits.
// Throws DbError.
std::optional<QString> GetCounterAccount(Connection& conn, const QString& inOutClass, const QString& deptCode,
                                         const QString& sortCode, const QString& material);

}   // namespace qorv
