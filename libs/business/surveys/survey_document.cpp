/*
 * Describes the survey's and the feedback's tables to the shared own-document store and moves both
 * documents between unaudited and audited. The four public audit calls choose a state table and a
 * refusal text, then run through auditChecker or unauditChecker into changeChecker, which hands
 * one state transition on Checker to changeDocumentState. degreeOfTicks stands apart and turns a
 * line's ticks into the value the save stores.
 */
#include "libs/business/surveys/survey_document.h"

namespace qorv::ordervale {

namespace {

// Built at the first call and kept until the program ends, so the returned reference stays valid
// for callers.
const DocumentStateTable& surveyStateTable()
{
    static const DocumentStateTable t {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("ContentmentMainID")};
    return t;
}

const DocumentStateTable& feedbackStateTable()
{
    static const DocumentStateTable t {QStringLiteral("Xs_IdeaBack"), QStringLiteral("IdeaBackID")};
    return t;
}

// A change of Checker; a document deleted meanwhile is said in the survey windows' words.
StateResult changeChecker(Connection& conn, const DocumentStateTable& table, const StateTransition& t, qint64 id)
{
    // Only a Missing result gets new words; a success or a refusal passes on as the shared call
    // gave it.
    StateResult r = changeDocumentState(conn, table, t, id);
    if (r.kind == StateResult::Missing)
        r.message = surveyGoneText;
    return r;
}

// The audit writes the operator's name into an empty Checker; the unaudit empties a filled one,
// refused in `notAudited`'s words.
StateResult auditChecker(Connection& conn, const DocumentStateTable& table, qint64 id, const QString& operatorName)
{
    return changeChecker(
        conn, table, StateTransition::setting(QStringLiteral("Checker"), operatorName, surveyAlreadyAuditedText), id);
}

// The refusal text is a parameter because the survey and the feedback word it differently, while
// both audits share one text.
StateResult unauditChecker(Connection& conn, const DocumentStateTable& table, qint64 id, const QString& notAudited)
{
    return changeChecker(conn, table, StateTransition::clearing(QStringLiteral("Checker"), notAudited), id);
}

}   // namespace

const OwnDocumentTables& surveyTables()
{
    // The entry form and the list's delete both take this one description, so a changed table or
    // column name reaches both.
    static const OwnDocumentTables t {
        .billCode = QStringLiteral("1415"),
        .header = QStringLiteral("Xs_ContentmentMain"),
        .lines = QStringLiteral("Xs_ContentmentSub"),
        .idColumn = QStringLiteral("ContentmentMainID"),
        .numberColumn = QStringLiteral("InquiryCode"),
        .lineNumberColumn = QStringLiteral("ContentmentSubID"),
        .stateColumns = {QStringLiteral("Checker")},
        .changeRefusal = surveyChangeRefusal,
    };
    return t;
}

const OwnDocumentTables& feedbackTables()
{
    // The feedback is one row without lines, so the line table and its number column stay empty
    // strings.
    static const OwnDocumentTables t {
        .billCode = QStringLiteral("1416"),
        .header = QStringLiteral("Xs_IdeaBack"),
        .lines = QString(),
        .idColumn = QStringLiteral("IdeaBackID"),
        .numberColumn = QStringLiteral("IdeaBackCode"),
        .lineNumberColumn = QString(),
        .stateColumns = {QStringLiteral("Checker")},
        .changeRefusal = surveyChangeRefusal,
    };
    return t;
}

// The survey form receives the addresses of this function and of unauditSurvey in its constructor,
// so their signatures must keep fitting there.
StateResult auditSurvey(Connection& conn, qint64 id, const QString& operatorName)
{
    return auditChecker(conn, surveyStateTable(), id, operatorName);
}

StateResult unauditSurvey(Connection& conn, qint64 id)
{
    return unauditChecker(conn, surveyStateTable(), id, surveyNotAuditedText);
}

StateResult auditFeedback(Connection& conn, qint64 id, const QString& operatorName)
{
    return auditChecker(conn, feedbackStateTable(), id, operatorName);
}

StateResult unauditFeedback(Connection& conn, qint64 id)
{
    return unauditChecker(conn, feedbackStateTable(), id, feedbackNotAuditedText);
}

QVariant degreeOfTicks(bool best, bool good, bool bad)
{
    // The order of the tests settles a line with several ticks: good and bad together give Good,
    // stored as 1.
    if (best)
        return int(SurveyDegree::Best);
    if (good)
        return int(SurveyDegree::Good);
    if (bad)
        return int(SurveyDegree::Bad);
    // A null QVariant that still carries the type int, so a line without a tick is stored as NULL
    // and not as 0, which would mean Best.
    return QVariant(QMetaType(QMetaType::Int));
}

}   // namespace qorv::ordervale
