#include "core/windows/windowfit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace WindowFit {
namespace {
// Limits the window's frame to the work area of its screen and moves it onto it.
void fit(QWidget *w)
{
    if (!w || !w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QSize decoration = frame.size() - w->size();
    const QSize largest = (work.size() - decoration).expandedTo(w->minimumSize());
    const QSize size = w->size().boundedTo(largest);
    if (size != w->size())
        w->resize(size);
    const QSize outer = size + decoration;
    const int x = std::max(work.left(), std::min(frame.x(), work.right() + 1 - outer.width()));
    const int y = std::max(work.top(), std::min(frame.y(), work.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != frame.topLeft())
        w->move(x, y);
}

// Columns of the window's grids that are narrower than their captions are
// widened to them (hidden columns and columns sized by their view are left alone).
void widenHeaders(QWidget *w)
{
    if (!w)
        return;
    for (QHeaderView *h : w->findChildren<QHeaderView *>()) {
        if (h->orientation() != Qt::Horizontal || !h->model())
            continue;
        const QFontMetrics fm = h->fontMetrics();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionResizeMode(i) != QHeaderView::Interactive)
                continue;
            if (h->stretchLastSection() && h->visualIndex(i) == h->count() - 1)
                continue;
            const int wanted = fm.horizontalAdvance(h->model()->headerData(i, Qt::Horizontal).toString()) + 16;
            if (h->sectionSize(i) < wanted)
                h->resizeSection(i, wanted);
        }
    }
}

class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog))
            return false;
        fit(w);
        widenHeaders(w);
        // Once more after the window's own showing steps, which may size it
        // and lay out its grids.
        QMetaObject::invokeMethod(
            this,
            [p = QPointer<QWidget>(w)] {
                fit(p);
                widenHeaders(p);
            },
            Qt::QueuedConnection);
        return false;
    }
};
} // namespace

void install(QApplication &app)
{
    app.installEventFilter(new Fitter(&app));
}
} // namespace WindowFit
