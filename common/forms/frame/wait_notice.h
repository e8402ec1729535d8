#pragma once

// A wait notice: a small window without a title bar that stands centred on
// its owner while a long step runs on the user-interface thread, and goes
// when the notice ends.
//
//   {
//       qorv::WaitNotice wait(QStringLiteral("正在删除所列日志,请等待........"), this);
//       deleteRows();                                   // the notice is painted before this runs
//   }                                                   // and hidden here
//
// Tests see each notice as it is shown through setShownHook.

#include <QWidget>

#include <functional>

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

    // Called with each notice right after it was shown (null: nothing).
    using ShownHook = std::function<void(const WaitNotice& notice)>;
    static void setShownHook(ShownHook hook);

private:
    QLabel* label_;
};

}   // namespace qorv
