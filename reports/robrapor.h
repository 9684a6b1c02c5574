#pragma once
// The regime-specific (ROB) reports: the regime-specific rows of job-order
// lines beside the declarations their lines went into. The general report
// starts from pre-declaration lines (one pre-declaration, or those of one
// regime registered in a date range); the selection report from the
// job-order lines selected in the main window.

#include "core/db/sqlparts.h"
#include "core/joborderlineconditions.h"

#include <QDate>
#include <QList>
#include <memory>

class CalcProvider;

namespace RobRapor {

struct GenelKriter {
    int raporCagriEkran = 1;  // 0: the pre-declaration; 1: regime and date range
    int preDeclarationId = 0; // with 0
    QDate baslangic, bitis;   // with 1
    QString rejimKodu;        // with 1
};
BuiltQuery genel(const GenelKriter &k);

struct SeciliKriter {
    int jobOrderId = 0;       // the job order current in the main window
    QString rejim;            // "Rejim"
    QList<int> jobOrders;     // jomaster
    QList<int> jobOrderLines; // jodetail
    JobOrderLineConditions conditions;
};
BuiltQuery secili(const SeciliKriter &k);

// The reference declaration's date from the tagged detail text: the stored
// YYYYAAGG after "#REFREGDATE#" as DD.MM.YYYY; empty without the tag.
QString refRegDate(const QString &addInfo);

// PreDeclarationNoStr (general report) and REFREGDATE.
std::shared_ptr<CalcProvider> hesaplananlar();

} // namespace RobRapor
