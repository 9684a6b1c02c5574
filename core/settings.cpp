#include "core/settings.h"

#include "core/datamodule.h"
#include "core/tempquery.h"

void KilitYonetimiOku()
{
    DM1->KILITYONETIMIAKTIF = false;
    std::unique_ptr<Dataset> q;
    if (SorguAc(q, QStringLiteral("SELECT SABITID,KILITYONETIMI FROM SABITLER WITH(NOLOCK)")) && !q->isEmpty())
        DM1->KILITYONETIMIAKTIF = q->boolean(QStringLiteral("KILITYONETIMI"));
    SorguKapat(q);
}

QString CbKoduGetir()
{
    return DM1->FirmaKey == u"HARVANE" ? QStringLiteral("ZXQ") : QStringLiteral("QJV");
}
