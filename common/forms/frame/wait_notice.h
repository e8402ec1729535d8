#pragma once

// A wait notice: a small window without a title bar that stands centred on
// its owner while a long step runs on the user-interface thread, and goes
// when the notice ends.
//
//   {
//       qorv::WaitNotice wait(QStringLiteral("正在删除所列日志,请等待........"), this);
//       deleteRows();                                   // the notice is painted before this runs
//   }                                                   // and hidden here

#include <QWidget>

class QLabel;

namespace qorv {

class WaitNotice : public QWidget
{
    Q_OBJECT
public:
    // Shows the notice at once (painted before the constructor returns).
    // Width and height in twips.
    explicit WaitNotice(const QString& text, QWidget* owner, int widthTwips = 4545, int heightTwips = 585);
    ~WaitNotice() override;

    QString text() const;

private:
    QLabel* label_;
};

}   // namespace qorv
