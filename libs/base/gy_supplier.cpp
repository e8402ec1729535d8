/*
 * Runs the supplier window: a list under the query dialog's conditions and a card that holds one
 * supplier. The query's OK and the refresh key only start Timer1, whose tick runs refreshList;
 * that copies the dialog's conditions into condition_, which listRecords reads. Records reach the
 * card through FillSupplierCard, both when a stored one is shown and when a typed code turns out
 * to be stored. It also sets LoadedName, which similarNamesAccepted compares with the name box
 * before a save. writtenValues then gathers the card's texts, tags and check boxes into column
 * values.
 */
#include "libs/base/gy_supplier.h"

#include "common/documents/basedata/supplier_card_row.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "common/forms/controls/tool_keys.h"
#include "libs/base/gy_supplier_query.h"
#include "libs/base/supplier/supplier_store.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "common/forms/controls/tool_keys.h"

#include <QShortcut>
#include <QTimer>

namespace qorv::rootvale {

namespace {

MasterDataSettings supplierSettings()
{
    MasterDataSettings s =
        baseDataSettings({"Gy_Supplier", "供 应 商 设 置", "Gy_Supplier_Edit"},
                         {"供应商编码重复!", "", "此供应商已被使用,不能删除!", "系统出现异常,此供应商不能被删除!"});
    s.lastTabIndex = 37;
    s.table = QStringLiteral("Gy_Supplier");
    s.codeColumn = QStringLiteral("suppliercode");
    s.nameColumn = QStringLiteral("suppliername");
    s.listSql = supplierListStatement();
    s.recordSql = supplierRecordStatement();
    // Columns 012, 018 and 021 are left out here because fillListRow sets them itself: a formatted
    // date, a trimmed text and an amount that is blank for zero.
    s.listColumns = {{"001", "suppliercode"},
                     {"002", "supplierName"},
                     {"003", "supplierforshort"},
                     {"004", "suppliersortname"},
                     {"005", "areaname"},
                     {"006", "tradename"},
                     {"007", "address"},
                     {"008", "postcode"},
                     {"009", "taxpayer"},
                     {"010", "Bank"},
                     {"011", "BankAccount"},
                     {"013", "fictperson"},
                     {"014", "email"},
                     {"015", "contactperson"},
                     {"016", "TEL"},
                     {"017", "EvalGrade"},
                     {"019", "evalflag"},
                     {"020", "stopflag"}};
    // The column each box writes (a text too long for its column names the box).
    const struct
    {
        int box;
        const char* column;
    } boxes[] = {{0, "suppliercode"},
                 {1, "suppliername"},
                 {2, "supplierforshort"},
                 {3, "suppliersort"},
                 {4, "areacode"},
                 {5, "tradecode"},
                 {6, "address"},
                 {7, "postcode"},
                 {8, "taxpayer"},
                 {9, "bank"},
                 {10, "BankAccount"},
                 {11, "relationdate"},
                 {12, "fictperson"},
                 {13, "email"},
                 {14, "FAX"},
                 {15, "worknet"},
                 {16, "contactperson"},
                 {17, "TEl"},
                 {18, "PayCode"},
                 {19, "SScode"},
                 {20, "PayLimit"},
                 {21, "TransferWayCode"},
                 {22, "lastpaymentdate"},
                 {23, "lastpaymentmoney"},
                 {24, "EnShort"},
                 {25, "EvalDate"},
                 {26, "ServerDec"},
                 {27, "EvalGrade"},
                 {28, "ProdPower"},
                 {29, "MaxArrearage"},
                 {30, "QualityDec"},
                 {31, "ChkDec"},
                 {32, "ProdName"},
                 {33, "Remark"},
                 {34, "BuildDate"}};
    for (const auto& b : boxes)
        s.cardFields.append(CardField(b.box, QString::fromLatin1(b.column)));
    s.uniqueNames = false;   // names may repeat; similar names are asked about
    // The documents and records of the template that name a supplier.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE SupplierCode = ?"),
                      QStringLiteral("SELECT 1 FROM KF_StartMain WHERE SupplierCode = ?"),
                      QStringLiteral("SELECT 1 FROM Cg_InvoiceMain WHERE SupplierCode = ?"),
                      QStringLiteral("SELECT 1 FROM Gy_Material WHERE DgtSupplierCode = ?")};
    s.navigationKeys = true;
    s.cardNavigation = true;
    s.tabs = true;
    s.listTabCaption = QStringLiteral("供应商列表   ");
    s.cardTabCaption = QStringLiteral("供应商档案   ");
    return s;
}

// Blanks around a value are dropped, so a column holding nothing but blanks passes the isEmpty
// tests in FillSupplierCard as empty.
QString trimmed(const Row& r, const char* column) { return r.string(column).trimmed(); }

// A stored date as "yyyy-mm-dd"; empty when it is none.
QString storedDate(const Row& r, const char* column) { return r.isNull(column) ? QString() : dateText(r.date(column)); }

// The number a stored text begins with, written plainly; empty for zero.
QString nonZeroNumber(const Row& r, const char* column)
{
    // "12.50" is read as 12.5 and goes on to numberText; "0.00" and text without a leading number
    // give 0 and so an empty string. A negative amount is still shown.
    const double v = Val(trimmed(r, column));
    return v == 0 ? QString() : numberText(v);
}

}   // namespace

Gy_Supplier::Gy_Supplier(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, supplierSettings(), parent)
{
    setObjectName(QStringLiteral("Gy_Supplier"));
    setWindowTitle(QStringLiteral("供应商设置"));
    listFrame->setTitle(QString());
    addKey(QStringLiteral("cx"), QStringLiteral("查询"), QStringLiteral("点击或按Ctrl+F查询"), QStringLiteral("sx"));
    ownKeys_ << QStringLiteral("cx");
    // Ctrl+F triggers the toolbar action instead of calling runKey, so it does nothing while that
    // action is disabled.
    addKeyShortcut(
        this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { return key(QStringLiteral("cx")); },
        [this] { key(QStringLiteral("cx"))->trigger(); });

    LrCheck2 = onCard(new QCheckBox(QStringLiteral("停用标志"), cardArea), "LrCheck2", 6360, 240 + 11 * 420, 1500);
    // This box is never shown but still carries the supplier's evalflag: FillSupplierCard sets it,
    // runKey ticks it for a new supplier and writtenValues passes it on. Without it a save would
    // have no value for the flag.
    LrCheck1 = new QCheckBox(QStringLiteral("评估合格标志"), cardArea);
    LrCheck1->setObjectName(QStringLiteral("LrCheck1"));
    LrCheck1->hide();

    Timer1 = new QTimer(this);
    // One start gives one refresh, and a second start before the tick only restarts the wait. The
    // short interval lets the handler that asked for the refresh return to the event loop before
    // the list is loaded.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { refreshList(); });
    Picture1 = new QLabel(QStringLiteral("数据正在处理中,请稍侯..."), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->hide();
    resize(1000, 680);

    // condition_ is still empty at this point, so the first list holds all suppliers.
    load();

    // The highest-code button beside the code box.
    KvcommMax = new QPushButton(QStringLiteral("..."), cardArea);
    KvcommMax->setObjectName(QStringLiteral("KvcommMax"));
    // A click must not take the focus from the code box; otherwise its LostFocus would run
    // checkTypedCode, which could fill the card before the highest code is looked up.
    KvcommMax->setFocusPolicy(Qt::NoFocus);
    KvcommMax->setToolTip(QStringLiteral("当前最大号"));
    if (card.hasBox(0)) {
        const QRect b = card.box(0)->geometry();
        // QRect::right() is the last column inside the box, so 1 is added to get past it: a box at
        // 100 that is 80 wide has right() 179, and the button starts at 180. The button is a
        // square of the box's height.
        KvcommMax->setGeometry(b.right() + 1, b.top(), b.height(), b.height());
        connect(card.box(0), &FTextBox::LostFocus, this, [this] { guarded([this] { checkTypedCode(); }); });
    }
    connect(KvcommMax, &QPushButton::clicked, this, [this] { guarded([this] { showHighestCode(); }); });
    // The last payment's date and amount and the evaluation's date and grade are shown but not
    // open to typing. writtenValues still collects their texts with the rest of the card.
    for (int i : {22, 23, 25, 27})
        if (card.hasBox(i))
            card.box(i)->setEnabled(false);
    UpdateNavKeys();
}

// The QWidget destructor deletes the child boxes after this class's own members are gone, while
// connections to this object still stand. Cutting them here keeps a late LostFocus from calling
// checkTypedCode on a half-destroyed form.
Gy_Supplier::~Gy_Supplier()
{
    // Closing moves the focus out of the code box: no check of a typed code then.
    if (card.hasBox(0))
        disconnect(card.box(0), nullptr, this, nullptr);
}

Gy_SupplierQuery* Gy_Supplier::query()
{
    // The dialog is made once and reused, so a later refresh finds the conditions that were last
    // set in it.
    if (!query_) {
        query_ = new Gy_SupplierQuery(frame(), this);
        setQueryDialog(query_);
    }
    return query_;
}

void Gy_Supplier::applyQuery(const QueryConditions&)
{
    // The conditions passed in are not used: refreshList fetches them from the dialog at the tick,
    // so this path and the refresh key share one source.
    Timer1->start();
    activateWindow();
}

void Gy_Supplier::runKey(const QString& k)
{
    if (k == QLatin1String("cx")) {
        execModal(*query());
    } else if (k == QLatin1String("sx")) {
        Timer1->start();
    } else if (k == QLatin1String("zj")) {
        // The base goes first because it may not enter Add mode, and because the card is prepared
        // there. The tick is set only when Add mode was really reached, so a card that is merely
        // shown keeps its own flag.
        MasterDataForm::runKey(k);
        if (editMode() == Add)
            LrCheck1->setChecked(true);   // a new supplier passed the evaluation unless changed
    } else {
        MasterDataForm::runKey(k);
    }
}

// The tick of Timer1: the list under the query dialog's conditions, behind the wait panel.
void Gy_Supplier::refreshList()
{
    Timer1->stop();
    // Centres the 300 by 60 panel in the window's present size: at 1000 by 680 its corner is at
    // 350, 310.
    Picture1->setGeometry(width() / 2 - 150, height() / 2 - 30, 300, 60);
    Picture1->show();
    Picture1->raise();
    // repaint() draws at once. An update() would wait for the event loop, which the load below
    // holds up, and the panel would not be seen.
    Picture1->repaint();
    try {
        // The refresh key can come here before the query was ever opened; query() then makes the
        // dialog, and its initial conditions apply. They are kept in condition_ because
        // listRecords takes no argument.
        condition_ = query()->conditions();
        LoadList();
    } catch (const DbError& e) {
        // Loading may break off while the grid's drawing is switched off, so it is switched on
        // again here. The wait panel is hidden before the message, which would otherwise leave it
        // standing until the user answers.
        CzxsGrid.setRedraw(true);
        Picture1->hide();
        message(e.text(), 1);
        return;
    }
    Picture1->hide();
}

RecordSet Gy_Supplier::listRecords() { return suppliers(db(), condition_); }

void Gy_Supplier::fillListRow(const Row& record, int row)
{
    // The base fills the columns named in the settings; the three cells below need their own
    // formatting.
    MasterDataForm::fillListRow(record, row);
    setListCell(row, "012", storedDate(record, "relationdate"));
    setListCell(row, "018", trimmed(record, "lastpaymentDATE"));
    setListCell(row, "021", nonZeroNumber(record, "lastpaymentmoney"));
}

// The card before a fill: the name it showed is forgotten; the check boxes keep their state.
void Gy_Supplier::prepareCard(int) { LoadedName.clear(); }

void Gy_Supplier::fillCardFromRecord(const Row& record) { FillSupplierCard(record, false); }

void Gy_Supplier::FillSupplierCard(const Row& r, bool typed)
{
    auto put = [&](int box, const QString& text) {
        // A box missing from the card is passed over, so the tables below may name boxes that a
        // layout does not have.
        if (!card.hasBox(box))
            return;
        if (typed)
            card.box(box)->setText(text);   // as typed: the box is checked again at saving
        else
            card.setText(box, text);
    };
    const struct
    {
        int box;
        const char* column;
    } texts[] = {{0, "suppliercode"},   {1, "suppliername"},
                 {24, "EnShort"},       {2, "supplierforshort"},
                 {7, "postcode"},       {6, "address"},
                 {9, "bank"},           {8, "taxpayer"},
                 {10, "BankAccount"},   {13, "email"},
                 {12, "fictperson"},    {15, "worknet"},
                 {14, "FAX"},           {17, "TEl"},
                 {16, "contactperson"}, {33, "Remark"},
                 {20, "PayLimit"},      {21, "TransferWayCode"},
                 {32, "ProdName"},      {27, "EvalGrade"},
                 {26, "ServerDec"},     {31, "ChkDec"},
                 {30, "QualityDec"}};
    for (const auto& t : texts)
        put(t.box, trimmed(r, t.column));
    // Class, area and trade show the name and keep the code.
    const struct
    {
        int box;
        const char* name;
        const char* code;
    } coded[] = {{3, "suppliersortname", "suppliersort"}, {4, "areaname", "areacode"}, {5, "tradename", "tradecode"}};
    for (const auto& c : coded) {
        put(c.box, trimmed(r, c.name));
        // The box shows only the name, so the code is kept in its tag; writtenValues hands on
        // both.
        card.setTag(c.box, trimmed(r, c.code));
    }
    // Payment and settlement ways only when a code is stored.
    const struct
    {
        int box;
        const char* name;
        const char* code;
    } ways[] = {{18, "PayName", "PayCode"}, {19, "SSName", "SScode"}};
    for (const auto& w : ways) {
        const QString code = trimmed(r, w.code);
        put(w.box, code.isEmpty() ? QString() : trimmed(r, w.name));
        card.setTag(w.box, code);
    }
    put(11, storedDate(r, "relationdate"));
    put(22, storedDate(r, "lastpaymentdate"));
    put(25, storedDate(r, "EvalDate"));
    put(34, storedDate(r, "BuildDate"));
    // A last payment or production figure of zero leaves its box empty, unlike MaxArrearage below.
    put(23, nonZeroNumber(r, "lastpaymentmoney"));
    put(28, nonZeroNumber(r, "ProdPower"));
    // A stored zero shows "0": only an empty column leaves the box empty.
    const QString arrears = trimmed(r, "MaxArrearage");
    put(29, arrears.isEmpty() ? QString() : numberText(Val(arrears)));
    // A null flag counts as not ticked, the same as 0.
    LrCheck1->setChecked(!r.isNull("evalflag") && r.toInt("evalflag") != 0);
    LrCheck2->setChecked(!r.isNull("stopflag") && r.toInt("stopflag") != 0);
    // Read back from the box, not from the record, so that similarNamesAccepted later compares two
    // texts that both came from the box.
    LoadedName = card.text(1);
}

// While a supplier is added, a typed code that is stored shows that supplier.
void Gy_Supplier::checkTypedCode()
{
    // The code box also loses the focus while a stored supplier is shown or changed; filling the
    // card then would overwrite what was typed.
    if (editMode() != Add)
        return;
    const QString code = card.text(0).trimmed();
    if (code.isEmpty())
        return;
    const RecordSet rs = supplierRecord(db(), code);
    // The window stays in Add mode after this fill, so saving with the same code runs into the
    // stored supplier's unique code.
    if (!rs.isEmpty())
        FillSupplierCard(rs.first(), true);
}

void Gy_Supplier::showHighestCode()
{
    const QString typed = card.text(0);
    const QString highest = highestSupplierCode(db(), typed);
    // An empty result, or one that does not begin with a number other than zero, gives 0 in Val,
    // and the typed text is shown instead. "01023" reads as 1023 and is shown as stored, with its
    // leading zero.
    message(QStringLiteral("当前最大号为: ") + (Val(highest) != 0 ? highest : typed.trimmed()), 1);
}

bool Gy_Supplier::checkOwnControls() { return similarNamesAccepted(); }

bool Gy_Supplier::similarNamesAccepted()
{
    const QString name = card.text(1).trimmed();
    const bool adding = editMode() == Add;
    // Changing other fields of a supplier must not raise the question again for a name that was
    // already accepted.
    if (!adding && name == LoadedName.trimmed())
        return true;   // the name was not changed
    // The per cent above which a stored name counts as similar; without the
    // option no name is asked about.
    const std::optional<double> option = similarNameThreshold(db());
    // The empty name has to leave here: its length is the divisor of the percentage below.
    if (!option || name.isEmpty())
        return true;
    const double threshold = *option;
    // In a change the supplier's own code goes along, so that its stored name need not count as
    // similar to itself; a new supplier has no stored name to leave out.
    const QStringList names =
        supplierNames(db(), adding ? std::nullopt : std::optional<QString>(card.text(0).trimmed()));
    // Characters, not UTF-16 units: a rare character outside the basic plane counts once.
    const QList<uint> chars = name.toUcs4();
    QString listed;
    for (const QString& candidate : names) {
        const QList<uint> candidateChars = candidate.toUcs4();
        // Counts the characters of the new name that occur anywhere in the stored one. Order does
        // not matter, and a repeated character counts each time: "AAB" against "A" gives 2.
        int count = 0;
        for (const uint c : chars)
            if (candidateChars.contains(c))
                ++count;
        // The share is taken of the new name's length, not the stored one's. "ABCD" against "ABXY"
        // has 2 of 4, or 50 per cent: listed with a threshold of 40, but not with 50, as the share
        // must be greater.
        if (count * 100.0 / chars.size() > threshold)
            listed += QStringLiteral("        ") + candidate + QStringLiteral("     ") + QLatin1Char('\r');
    }
    if (listed.isEmpty())
        return true;
    // Only an explicit yes lets the save go on; any other answer returns false and puts the focus
    // in the name box if it is enabled.
    if (message(QStringLiteral("存在相似的供应商名称:") + QLatin1Char('\r') + listed + QStringLiteral("要继续吗?"), 2,
                1)
        == kAnswerYes)
        return true;
    if (card.hasBox(1) && card.box(1)->Enabled())
        card.box(1)->textField()->setFocus();
    return false;
}

void Gy_Supplier::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    // The base's writtenValues is not called, as supplierCardColumns supplies the columns for the
    // whole card. Each box gives both text and tag, because boxes 3, 4, 5, 18 and 19 show a name
    // and keep the code in the tag.
    basedata::SupplierCard c;
    for (int i = 0; i < basedata::SupplierCard::kBoxes; ++i) {
        c.texts[i] = card.text(i);
        c.tags[i] = card.tag(i);
    }
    c.evaluated = LrCheck1->isChecked();
    c.stopped = LrCheck2->isChecked();
    values += basedata::supplierCardColumns(c, adding);
}

void Gy_Supplier::closeEvent(QCloseEvent* e)
{
    // Drops a refresh that was asked for just before closing, so that its tick does not load the
    // list for a closed window.
    Timer1->stop();
    MasterDataForm::closeEvent(e);
}

}   // namespace qorv::rootvale
