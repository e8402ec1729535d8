#pragma once

// The production schedule of the process steps of audited work orders.
//
// A step (a row of YW_printGDsubGX) is not released (wcFlag 0) until the planner releases it to a
// department, which makes it released (1) and creates its department work order (a row of
// scgl_bmgdb, isEnd 0 "not started"); the workshop starts it (2, isEnd 1) and finishes it with a
// quantity (3, isEnd 2), and takes each forward stage back one at a time. The planner gives any
// step that is not finished a production sequence (scjhsx).
//
// Every change is one of the rows of stepTransitions(): a conditional update of the STORED state
// (the step's wcFlag and the department row's isEnd must still be what the row names), the two
// tables together, inside one transaction. What a window shows is only what it read last: when
// another workstation moved a step meanwhile, the update finds nothing to change, the whole call
// is rolled back and refused, and the result names the step and its stored state. So a step
// finished by one workstation cannot be finished again by another, and a start (an undo, a
// release, a sequence) over several steps is all or nothing.
//
//   const ScheduleResult r = startSteps(conn, {keyA, keyB}, picker->dateTime(), operatorName);
//   if (!r.ok()) showMsg(rowLabel(r.line - 1) + refusalEnding(r));   // nothing was written
//   // DbError: rolled back, nothing written.
//
// A department work order is found by its step key (work order number gdh, component bjmc, step
// number gxh); it keeps the identity of its step (gdid), through which its step row is changed.

#include "common/documents/docstate/outcome.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace qorv {

class Connection;

// wcFlag of a step.
enum StepState { StepNotReleased = 0, StepReleased = 1, StepInProduction = 2, StepFinished = 3 };
// isEnd of a department work order.
enum DeptState { DeptNotStarted = 0, DeptStarted = 1, DeptFinished = 2 };

// The plan list's word and background of a step state; none for another value.
QString planStateWord(int wcFlag);
QColor planStateColour(int wcFlag);
// The workshop's word and background of a department state; none for another value.
QString workshopStateWord(int isEnd);
QColor workshopStateColour(int isEnd);
// The department state a workshop word stands for; -1 for any other text.
int workshopStateOfWord(const QString& word);
// A stored state as the lists read it: the leading number of its trimmed text (NULL reads 0).
int stateNumber(const QVariant& value);

// The date a release writes for a planned date that was not given.
QDateTime noPlannedDate();
// True for the day that stands for "not given".
bool isNoPlannedDate(const QDateTime& value);

// A stored date-time as read back (a QDateTime, or the text SQLite keeps); invalid for NULL.
QDateTime stepDateTime(const QVariant& value);
// "yyyy-MM-dd HH:mm" of a stored date-time; empty for NULL and for the day of noPlannedDate().
QString stepTimeText(const QVariant& value);

// A department work order's key.
struct StepKey
{
    QString workOrder;       // gdh / scdh
    QString component;       // bjmc / bjname
    double stepNumber = 0;   // gxh / jgsx
};

// One step of a release: the step row and the department work order made for it.
struct StepRelease
{
    qint64 stepId = 0;   // gdid of the step
    StepKey key;
    QString department, process, machine, unit;
    double quantity = 0, allowance = 0;
    QDateTime plannedStart, plannedEnd;   // invalid: noPlannedDate()
};

enum class StepAction { Release, Start, Finish, UndoFinish, UndoStart, UndoRelease, Sequence };

// One row of the transition table.
struct StepTransition
{
    StepAction action;
    QVector<int> stepFrom;   // the stored wcFlag values the change takes
    int stepTo;              // -1: wcFlag is kept
    QVector<int> deptFrom;   // the stored isEnd values (NULL reads 0); empty: no department row yet
    int deptTo;              // -1: the department row is deleted; -2: inserted; -3: untouched
    QString stepSet;         // what else the step row gets ("kgDate = ?, kgr = ?"), values per call
};
const QVector<StepTransition>& stepTransitions();
const StepTransition& stepTransition(StepAction action);

// Refused: `line` the refused step among those given (from 1), the message only for a value no
// column takes (its box named).
struct ScheduleResult : Outcome<>
{
    int storedState = -1;   // the refused step's stored state (workshop actions: isEnd; plan actions: wcFlag); -1 gone
    int changed = 0;        // steps changed
};

// Releases the steps to their departments: each step's wcFlag 0 -> 1 and its department work
// order inserted (isEnd as the table's default), all in one transaction. A step holding a value
// its column does not take (a number not finite or beyond its range, a text with NUL or too long)
// refuses the call before anything is written: line that step, the message the refusal.
ScheduleResult releaseSteps(Connection& conn, const QVector<StepRelease>& steps);

// The production sequence of the steps `stepIds`, all in one transaction; refused when one of them
// is finished (storedState 3) or gone (-1).
ScheduleResult setStepSequence(Connection& conn, const QVector<qint64>& stepIds, int sequence);

// Starts the steps (released, not started) at `when` by `operatorName`: one transaction.
ScheduleResult startSteps(Connection& conn, const QVector<StepKey>& steps, const QDateTime& when,
                          const QString& operatorName);

// Finishes one step (released or started) with `quantity` at `when` by `operatorName`.
ScheduleResult finishStep(Connection& conn, const StepKey& step, double quantity, const QDateTime& when,
                          const QString& operatorName);

// One stage back for each step from the department state the window showed for it (`shown`,
// isEnd): finished -> started, started -> not started, not started -> not released (the department
// row deleted, the sequence cleared). One transaction; refused when a step's stored state is no
// longer the one shown.
ScheduleResult undoSteps(Connection& conn, const QVector<StepKey>& steps, const QVector<int>& shown);

}   // namespace qorv
