#pragma once
// The parts master-data list: its search, the deletions by upload and of
// the parts without a tariff code, the names of the export and of the
// import templates, and the rights rules of the window.

#include "core/dataset.h"
#include "core/db/sqlparts.h"

#include <QDate>

namespace MasterDataList {

struct Criteria {
    QString parcaKodu, tanimOrj, tanimTr, gtip, ticariTanim, kunden, gozetimNo, tareksNo, satirKodu, diibIsmi;
    QString yuklemeGuid;
    QString eklemeTarihi; // dd.MM.yyyy
    int beyanTipi = 0;    // 0 TÜMÜ, 1 BOŞ, 2 DOLU
};

// The conditions of the filled criteria, joined with AND. A date that is no
// valid date is left out and dateInvalid is set.
SqlCondition where(const Criteria &c, bool *dateInvalid = nullptr);
// Re-runs the list with the conditions (every part when none), sorted by
// orderBy (a column of the table; none: unsorted).
void open(Dataset &parts, const SqlCondition &where, const QString &orderBy = {}, bool descending = false);

int countWithoutGtip(Database &db);
int deleteWithoutGtip(Database &db);
int deleteUpload(Database &db, const QString &uploadId);

// "MasterData_" + dd.MM.yyyy + ".xlsx"
QString exportFileName(const QDate &today);

// Rights: only full rights (1) may delete the parts without a tariff code or
// the parts of an upload.
bool mayDeleteWithoutGtip(int superKullanici);
bool mayDeleteUpload(int superKullanici);

extern const QString MsgDateInvalid;
extern const QString MsgNoGtipAdminOnly;
extern const QString MsgNothingToDelete;
extern const QString MsgUploadFullRightsOnly;
extern const QString MsgEmptyCode;

struct Template {
    QString fileName;   // proposed file name
    QString sheet;      // sheet name
    QString captions;   // ";"-list of the first row
};
const Template &exporterDeclarationTemplate();
const Template &surveillanceTemplate();
}
