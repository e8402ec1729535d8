#pragma once

// The other receipt (KF_FrmOtherIn, bill code 1203) and the other issue (KF_FrmOtherOut, 1206):
// two kinds of the stock store's window.
//
//   KF_FrmOtherOut form(frame);
//   form.open({.mode = "1"});                 // a new other issue
//   form.exec();

#include "common/windows/stockforms/stock_store_form.h"

namespace qorv {

class KF_FrmOtherIn : public StockStoreForm
{
    Q_OBJECT
public:
    explicit KF_FrmOtherIn(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind otherInKind();
};

class KF_FrmOtherOut : public StockStoreForm
{
    Q_OBJECT
public:
    explicit KF_FrmOtherOut(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind otherOutKind();
};

}   // namespace qorv
