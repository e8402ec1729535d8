// How long the role rights window takes to show the whole function tree of a
// role, and to save every function ticked: an account set restored from the
// template, the rights of its first role (all functions), on SQLite and, when
// the environment names the test server (QORV_TEST_ENGINE=postgresql or
// QORV_TEST_PG_HOST/PORT, as for the tests), on PostgreSQL. Prints milliseconds.
// The template is read from the program folder (QORV_PROGRAM_DIR, else ../bin
// beside this program); the window runs on the offscreen platform unless
// QT_QPA_PLATFORM names another.
#include "bench/common/list_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/windows/rights/rights_forms.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

using namespace qorv;

namespace {

// Answers every message box with OK, so the save's message does not wait.
class Silent : public DialogScript
{
public:
    int message(const QString&, const QString&, int, int) override { return kAnswerOk; }
};

void run(const char* engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("DBBENCH"));
    auto conn = std::make_shared<Connection>(inst.openAsSuite(db));
    LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
    frame.setConnection(conn);
    const rights::RightsContext ctx {&frame, conn, false};
    Silent silent;

    QElapsedTimer t;
    t.start();
    rights::RS_Set_RoleFrm form(ctx);
    form.show();
    form.chooseRole(QStringLiteral("000"));
    form.functions().widget()->expandAll();
    QApplication::processEvents();
    const qint64 open = t.elapsed();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(form.Trv_Function); *it; ++it)
        ++nodes;

    form.functions().setAll(true);
    t.restart();
    form.SaveRoleRights();
    const qint64 save = t.elapsed();
    std::printf("engine %s: role rights tree of %d nodes shown in %lld ms; all ticked saved in %lld ms\n", engine,
                nodes, static_cast<long long>(open), static_cast<long long>(save));
}

}   // namespace

int main(int argc, char* argv[])
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    test::defaultProgramDir(app);
    return bench::runOnEngines(run);
}
