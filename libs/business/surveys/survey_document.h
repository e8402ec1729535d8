#pragma once

// The data layer of the customer satisfaction survey (bill code 1415; header
// Xs_ContentmentMain, one line per survey item in Xs_ContentmentSub) and of the customer
// feedback (bill code 1416; the one row of Xs_IdeaBack). Saves and deletes are those of the
// own-document store; the audit writes the auditor's name into Checker, the unaudit empties
// it, each as one conditional update of the stored state in one transaction, so of two clerks
// auditing one document at once the second is refused and nothing is written twice.
//
//   const qorv::StateResult r = qorv::ordervale::auditSurvey(conn, id, "张三");
//   if (!r.ok()) showMsg(r.message);     // "该单据已审核确认,不能再审核!" ...

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"

#include <QVariant>

namespace qorv::ordervale {

inline const QString surveyChangeRefusal = QStringLiteral("该单据已审核确认,不能修改或删除!");
inline const QString surveyAlreadyAuditedText = QStringLiteral("该单据已审核确认,不能再审核!");
inline const QString surveyNotAuditedText = QStringLiteral("该单据已弃审,不能再弃审!");
inline const QString feedbackNotAuditedText = QStringLiteral("该单据未审核确认,不能弃审!");
inline const QString surveyGoneText = QStringLiteral("该单据可能被其他用户删除!");

// The degrees of a survey line as stored (NULL: none ticked).
enum class SurveyDegree { Best = 0, Good = 1, Bad = 2 };

const OwnDocumentTables& surveyTables();
const OwnDocumentTables& feedbackTables();

// `operatorName` is the name written into Checker. A document gone answers Missing with
// surveyGoneText.
StateResult auditSurvey(Connection& conn, qint64 id, const QString& operatorName);
StateResult unauditSurvey(Connection& conn, qint64 id);
StateResult auditFeedback(Connection& conn, qint64 id, const QString& operatorName);
StateResult unauditFeedback(Connection& conn, qint64 id);

// The stored degree of a line from the three tick cells: the first ticked of best, good, bad;
// none ticked: NULL.
QVariant degreeOfTicks(bool best, bool good, bool bad);

}   // namespace qorv::ordervale
