#include "predeclarations/relatedwindows.h"

namespace RelatedWindows {

bool available()
{
    return false;
}

void invoice(const QString &, int, const QString &) {}
void invoiceLine(int, const QString &) {}
void jobOrder(int, const QString &) {}
void jobOrderLine(int, const QString &) {}
void jobOrderWindow(QWidget *) {}
void bwh(QWidget *) {}
void regimeSpecific(QWidget *, bool) {}

} // namespace RelatedWindows
