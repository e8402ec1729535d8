#pragma once

// Gy_MaterialSet: the material card ("物料档案").
//
// One material of Gy_Material at a time, on three pages: "基本信息" (number,
// name, units, class, warehouse, tax, shelf life, the attribute and control
// flags), "辅助信息" (prices, stock limits and figures, lists) and "物料图片"
// (the picture and the auxiliary units). The boxes LrText(0) to LrText(64)
// take their behaviour from the text group "Gy_material" of Xt_text_input
// (key filters, digit limits, lookups, checks); the auxiliary-unit grid its
// columns from the grid layout "gy_UnitConverWL".
//
// The material list opens the card modally, for a new material or for a
// stored one, and reloads itself when the card saved:
//
//   Gy_MaterialSet card(frame, QStringLiteral("2"), number, listWindow);   // "1": a new material
//   QObject::connect(&card, &Gy_MaterialSet::materialSaved, list, &List::reload);
//   QObject::connect(&card, &Gy_MaterialSet::materialShown, list, &List::selectMaterial);
//   qorv::execModal(card);
//
// The same card serves the business library (the orders' "新增纸张"): its
// options, MaterialCardOptions::forLibrary(Library::Ordervale), make it a
// card that only adds materials, keeps no auxiliary units and no work-order
// link, and compares name, model and class for a duplicate.
//
// Saving checks the boxes (required, zero, the layout's checks), the flags
// (shelf life needs batches, stock limits, a last-level class, the supplier
// of a material held for others, no year-month-serial numbers), duplicates
// and the auxiliary units, then writes the material, its auxiliary units,
// its work-order link and its lubrication record in one transaction. A
// change that would leave stored stock wrong (the main unit, batch or
// shelf-life management switched, or an auxiliary unit in stock removed or
// re-rated, while the material has stock on hand) is refused.

#include "common/documents/material/material_card_row.h"
#include "common/documents/material/material_store.h"
#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/masterdata/record_steps.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;

namespace qorv {

class Connection;
class FTextBox;
class LibraryFrame;
class Row;

// What a library's copy of the card does.
struct MaterialCardOptions
{
    // Stored materials: opening in mode "2", navigation, the in-use lock and
    // the change save. Off: the card only adds materials.
    bool changesMaterials = true;
    // The auxiliary units are loaded, edited and saved with the material.
    bool keepsUnits = true;
    // The work-order link (gdh, YW_printGD.wlbh) and the lubrication record.
    bool linksWorkOrder = true;
    // Refuse material numbers of the form year (2009-2049), month, serial.
    bool refuseDatedNumbers = true;
    // A planned material may stand in a class that has sub-classes.
    bool planMaterialAnyClass = true;
    // The duplicate test of a new material compares the main unit's name too.
    bool unitNameInDuplicate = true;
    // The new material's sales rates must be numbers (a text is refused as
    // out of range); off: the number read from the start of the text.
    bool strictSaleRates = true;
    // The customer box shows on the first page; a material for sale needs its
    // customer (the production library's card).
    bool saleNeedsCustomer = false;
    // F5, F6, Ctrl+X and Enter act on the window while no box has the focus.
    bool windowKeys = true;
    // "添加照片" cancelled takes the file chosen before in this opening of the card again (the
    // file dialog offers its last name); off: a cancel changes nothing.
    bool cancelTakesEarlierPicture = true;
    // The right checked by "新增" (and needed for saving a change).
    QString editRight = QStringLiteral("Gy_material_Edit");

    static MaterialCardOptions forLibrary(Library library);
};

class Gy_MaterialSet : public QDialog
{
    Q_OBJECT
public:
    // Mode "1": a new material; "2": the stored material `number`. The
    // options of the frame's library.
    Gy_MaterialSet(LibraryFrame& frame, const QString& mode = QStringLiteral("1"), const QString& number = QString(),
                   QWidget* parent = nullptr);
    Gy_MaterialSet(LibraryFrame& frame, const MaterialCardOptions& options, const QString& mode, const QString& number,
                   QWidget* parent = nullptr);
    ~Gy_MaterialSet() override;

    const MaterialCardOptions& options() const { return options_; }

    // --- the frame of the card ----------------------------------------------
    void OpenCard(const QString& mode);
    void NewMaterial();
    void SetToolbarState(const QString& mode);
    void EnableLockableFields(bool enabled);
    void ShowMaterial(const QString& number);
    void GoFirstMaterial();
    void GoPreviousMaterial();
    void GoNextMaterial();
    void GoLastMaterial();
    QAction* key(const QString& name) const { return keys_.value(name); }

    // --- display and save -----------------------------------------------------
    void FillMaterialCard(const Row& row);
    // True when the material was stored (new or changed).
    bool SaveMaterial();

    // --- auxiliary units --------------------------------------------------------
    void LoadUnitGrid(const QString& number);
    bool CheckUnitRows();
    int unitRowCount() const;
    // "增行", "删行" (asks), "保存" of the unit grid.
    void AddUnitRow();
    void DeleteUnitRow();
    void SaveUnitRowsNow();
    // The check of a unit cell's text (codes "005", "007", "008", "011");
    // true when it may stay, after the cell (and its name) was completed.
    bool CheckUnitCell(int row, int col, QString& text);
    bool CheckRowRequired(int row);
    void SetDefaultUnit(int row);
    int unitColumn(const QString& code) const { return WglrGrid->findColumn(code); }

    // --- picture ------------------------------------------------------------------
    // "添加照片": a file chosen through the file dialog; a file that is no
    // picture is refused and nothing changes.
    void cmdADDPHO_Click();
    void cmdClear_Click();
    void cmdLook_Click();
    enum class PictureChoice { None, Clear, Chosen };
    PictureChoice pendingPicture() const { return pendingChoice_; }
    QByteArray shownPicture() const { return shownPicture_; }

    // "当前最大号为: ..." for the typed prefix.
    void KvcommMax_Click();
    // The work-order lookup (kept while the card is open); a chosen work
    // order fills LrTexta with its number and the name box with its product.
    void Kvgd_Click();

    // The library-level texts of the card.
    QString MaterialEditMode;
    QString MaterialEditKey;
    bool UnitRowsAccepted = false;

    // Controls, named as the card's users know them.
    QToolBar* WLTbar = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<FTextBox*, 65> LrText {};
    std::array<QLabel*, 65> TsLabel {};
    std::array<QPushButton*, 65> Kvcommand1 {};
    std::array<QCheckBox*, 21> Lrcheck {};
    std::array<QComboBox*, 4> Lrcomb {};
    QComboBox* CboOrderType = nullptr;
    FTextBox* LrTexta = nullptr;
    QPushButton* KvcommMax = nullptr;
    QPushButton* Kvgd = nullptr;   // work-order lookup (hidden with LrTexta)
    // What Kvgd opens: the library's work order query, handing back the picked number and
    // product name; none when left without a pick. Set by the library that opens the card.
    std::function<std::optional<std::pair<QString, QString>>(QWidget* parent)> workOrderLookup;
    QPushButton* Cmd = nullptr;   // "清空": empties LrTexta
    QLabel* lblMsg = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdADDPHO = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdLook = nullptr;
    QWidget* UnitPanel = nullptr;
    CellEditorGrid* WglrGrid = nullptr;
    std::array<QPushButton*, 3> cmdUnitSave {};

    LookupService lookups;
    HeaderBoxPanel card;

signals:
    // A material was stored: the list reloads (its one-shot reload timer).
    void materialSaved(const QString& number);
    // The navigation showed another material: the list moves its current row.
    void materialShown(const QString& number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildGeneralPage(QWidget* page);
    void buildAuxiliaryPage(QWidget* page);
    void buildPicturePage(QWidget* page);
    FTextBox* makeBox(int i, QWidget* parent, bool lookupButton = false);
    void toolbarClick(const QString& name);
    void checkRules(int i);
    void boxChanged(int i);
    bool refuse(const QString& message, int icon, int page, QWidget* focus);
    bool checkCommon();
    bool saveNew();
    bool saveChange();
    bool unitGridAgreesWithFlag(bool newMaterial);
    // The picture a save writes: untouched, cleared, or the chosen file's bytes.
    struct SavedPicture
    {
        material::MaterialCard::Picture kind = material::MaterialCard::Picture::Kept;
        QByteArray bytes;
    };
    // The pending choice as the save takes it, the chosen file read now (FileToField): a file
    // that can no longer be read is said, and the save leaves the stored picture as it is.
    SavedPicture pictureToSave();
    QVector<QPair<QString, QVariant>> materialValues(bool newMaterial, const SavedPicture& picture) const;
    // The grid's auxiliary units as the data layer writes them.
    QVector<material::UnitRow> unitRows() const;
    // What a save of the card writes, `units` the auxiliary units it replaces.
    material::MaterialWrite materialWrite(bool newMaterial, bool units, const SavedPicture& picture) const;
    void reportSaveError(const std::exception& e, bool valueOutOfRange);
    void showPicture(const QByteArray& bytes);
    void moveToNumber(int position);
    void stepMaterial(RecordStepKey key);
    QString unitCell(int row, const QString& code) const;
    void setUnitCell(int row, const QString& code, const QString& text);
    void wireUnitGrid();

    LibraryFrame& frame_;
    MaterialCardOptions options_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction*> keys_;
    QStringList MaterialNumbers;
    int numberPos_ = -1;
    PictureChoice pendingChoice_ = PictureChoice::None;
    QString pendingFile_;   // the chosen picture's file, read by the save
    QByteArray shownPicture_;
    QString lastPictureFile_;
    bool fillingChecks_ = false;
    bool canEdit_ = true;
    int leftUnitRow_ = -1;
    bool afterDelete_ = false;
};

}   // namespace qorv
