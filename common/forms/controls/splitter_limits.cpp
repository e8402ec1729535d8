/*
 * Corrects the first two pane sizes of a splitter through a helper object that watches its
 * resizes, shows and bar moves. Each of these ends in apply(), which asks splitterWithin for the
 * allowed size and writes the sizes back only when they differ.
 */
#include "common/forms/controls/splitter_limits.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace qorv {

namespace {

class SplitterLimit : public QObject
{
public:
    SplitterLimit(QSplitter& splitter, int least, int reserve, bool upperWins)
        : QObject(&splitter), splitter_(splitter), least_(least), reserve_(reserve), upperWins_(upperWins)
    {
        splitter.setChildrenCollapsible(false);
        splitter.installEventFilter(this);
        connect(&splitter, &QSplitter::splitterMoved, this, &SplitterLimit::apply);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &splitter_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        return false;
    }

private:
    void apply()
    {
        QList<int> sizes = splitter_.sizes();
        if (sizes.size() < 2)
            return;
        const int total = sizes.at(0) + sizes.at(1);
        const int extent = splitter_.orientation() == Qt::Horizontal ? splitter_.width() : splitter_.height();
        // Held to 0..total, as a limit can lie outside what the two panes share; the size of a
        // third pane is passed back as read.
        const int first =
            std::max(0, std::min(splitterWithin(sizes.at(0), extent, least_, reserve_, upperWins_), total));
        if (first == sizes.at(0))
            return;
        sizes[0] = first;
        sizes[1] = total - first;
        splitter_.setSizes(sizes);
    }

    QSplitter& splitter_;
    int least_;
    int reserve_;
    bool upperWins_;
};

}   // namespace

int splitterWithin(int wanted, int extent, int least, int reserve, bool upperWins)
{
    // With extent 300, least 133 and reserve 333 the upper limit is -33: this branch gives -33,
    // which apply() raises to 0, and the other gives 133.
    if (upperWins)
        return std::min(std::max(wanted, least), extent - reserve);
    return std::max(std::min(wanted, extent - reserve), least);
}

void keepSplitterWithin(QSplitter& splitter, int least, int reserve, bool upperWins)
{
    // Owned by the splitter as its child, so no pointer is kept here.
    new SplitterLimit(splitter, least, reserve, upperWins);
}

}   // namespace qorv
