#pragma once

// flashFrm: the start-up splash. Borderless, white, centred, not in the
// taskbar, with the text "正在检索SQL服务器......"; half a second after it is
// shown it calls `next` once (the start routine opens the login window there)
// and closes itself.
//
//   auto* splash = new qorv::keepdesk::flashFrm([] { (new Form_user)->show(); });
//   splash->show();

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace qorv::keepdesk {

class flashFrm : public QWidget
{
    Q_OBJECT
public:
    explicit flashFrm(std::function<void()> next, QWidget* parent = nullptr);
    ~flashFrm() override;

    QLabel* Label1;
    QTimer* Timer1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();
    std::function<void()> m_next;
};

}   // namespace qorv::keepdesk
