#pragma once

// The account-set template: every table, view and seed row a new account set
// starts with. Keepdesk creates an account set by restoring systemData.bak,
// which the build writes with buildAccountTemplate (tool maketemplate).
//
//   qorv::Connection c = qorv::Connection::openSqliteFile(path, true);
//   qorv::account::buildAccountTemplate(c);                    // default first operator
//   int v = qorv::account::storedTemplateVersion(c);           // kTemplateVersion
//
// The template is made of modules, one per area of the suite
// (template_modules.h); each contributes tables, views and seed rows.
#include "database/account/template_options.h"

#include <QString>
#include <QStringList>

namespace qorv {
class Connection;
struct ColumnDef;
}   // namespace qorv

namespace qorv::account {

// Raised whenever tables, columns, views or seed rows of the template change: an account set of a
// lower version gets the template's rows it lacks at its next login (account_upgrade.h).
constexpr int kTemplateVersion = 29;

// What the template holds at kTemplateVersion, "<version>:<digest>": the digest of its tables'
// and views' definitions and of its seed rows. tests/database/tst_template_version.cpp fails
// while the template holds anything else, and says what to write here once the version rose.
constexpr const char* kTemplateDigest = "29:57f6119fbc4ca33a96268e8c3c54226ab1137f2a9a9fa1cb3e1d72eff037c18d";

// Creates every table and view of the template and writes its seed rows, in
// one transaction, on an empty database. Throws DbError on failure (nothing
// is left behind then).
void buildAccountTemplate(Connection& conn, const TemplateOptions& options = {});

// A document whose print surface has no size yet (the print designer stores one when it saves)
// gets its entry surface's: FormHeight less the entry designer's 375 twips, and FormWidth; so the
// print designer opens on a page its fields fit. The build and the upgrade of an account set run
// it; a size the designer stored stays.
void sizeEmptyPrintSurfaces(Connection& conn);

// The place a document's line grid takes on its entry surface (twips) when its layout stores
// none: a margin from the surface's left and right edges, from below the lowest header box to
// the surface's bottom edge less the margin.
inline constexpr int kGridMargin = 120;
inline constexpr int kGridBelowBoxes = 240;

// A document whose grid settings row has no place (height, width, top or left missing, or no
// height or width) gets that one, with GridType 1, so that the entry designer, a print type
// copied from the entry layout and the print designer put the lines below the header boxes and
// not at the designer's default place over them. The build and the upgrade of an account set
// run it; a place the designer stored stays. A document whose boxes leave its surface no room
// gets no place, and its grid GridType 0 (the form places it).
void placeUnplacedDocumentGrids(Connection& conn);

// The template version stored in an account set; 0 when the database carries
// none (not made from the template).
int storedTemplateVersion(Connection& conn);

// The number of characters a text column of the template holds (its declared length), for
// limiting what a box takes: templateColumnLength("GY_CompanyInfo", "CoName") is 50. 0 for a
// column that is not a text of limited length.
int templateColumnLength(const QString& table, const QString& column);

// The declared kind of a column of the template (type, length, precision and scale), for
// checking a value before it is written; null for a table or column the template lacks.
const ColumnDef* templateColumn(const QString& table, const QString& column);

}   // namespace qorv::account
