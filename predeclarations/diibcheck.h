#pragma once
// "DIIB Kontrol" of the pre-declaration window: for every line of a 5100 or
// 5171 pre-declaration whose job-order line names an inward-processing
// permit line, how much of that permit line remains after the line, with
// the findings (missing or ambiguous permit line, tariff-code mismatch,
// closed permit, insufficient balance). The rows go to the work table
// VLQ_DIIBBakiyeRapor under the user's id, the user's old rows deleted
// first, all in one transaction; the balance report shows them.
//
// The check reads set-based: a handful of statements for the whole
// pre-declaration, whatever its number of lines.

#include "core/money.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class QWidget;

namespace DiibCheck {

// Refusal of the regime gate (empty: the check may run). Only exactly "5100"
// and "5171" pass.
QString regimeRefusal(const QString &cpcCode);
extern const QString NoLines; // "HATA: Raporlanacak ön beyanname kalemi bulunamadı!"

// The plain permit line code (dots removed) and the list code as the permit
// lists store it (ab.c.defgh.ijk).
QString plainCode(const QString &iprLine);
QString listCode(const QString &iprLine);
// The export list (third character "1" or "3") or the import list.
bool exportList(const QString &plain);

// One work row as the check computes it.
struct Row {
    QString IsEmriNo;
    int IsEmriSatirNo = 0;
    QString RejimKodu, ParcaKodu, GTIP, FaturaNo;
    QDateTime FaturaTarihi;
    int FaturaSira = 0;
    QString DIIBBelgeNo, SatirKodu, MaddeAdi, Birim;
    bool BelgeKapali = false;
    bool GTIPUyumlu = true;
    bool listed = false; // exactly one permit line was found
    Money IslemYapilacakToplamMiktar, OncedenIslenenMiktar, YeniIslenenMiktar, EksiFark, ArtiFark, BBSKalacakMiktar;
    Money GenelToplamKiymet, OncedenIslenenKiymet, YeniIslenenKiymet, EksiKiymetFark, ArtiKiymetFark, BBSKalacakKiymet;
    QString Aciklama;
};

// The balances and the finding of a row whose permit line was found: the
// finding by priority insufficient balance, closed permit, tariff mismatch.
void balance(Row &r);

// The rows of the pre-declaration's lines, in the line list's order; reads only.
QList<Row> compute(Database &db, int preDeclarationId, const QString &preDeclarationType);
// The work table's columns and the rows' values in their order, as fill writes them.
const QStringList &workColumns();
QList<QVariantList> workRows(Database &db, const QList<Row> &rows, int userId);
// Deletes the user's rows and writes the pre-declaration's, in one
// transaction; the number of rows written.
int fill(Database &db, int preDeclarationId, const QString &preDeclarationType, int userId);
// Deletes the user's rows.
void clear(Database &db, int userId);

// Quantity already declared against a permit line (dots of the code are
// removed) in the declaration product's items, leaving out bonded-warehouse
// files; registered: only registered files; exceptItemId > 0 leaves that
// item out. value receives the value: CIFDOLAR for import and bonded
// pre-declarations, ISTATISTIKIKIYMET for the others.
Money oncedenCekilenToplam(Database &db, const QString &satirKodu, bool registered, int exceptItemId,
                           const QString &preDeclarationType, Money &value);

// The command of the pre-declaration window: reads the current
// pre-declaration and its lines from the data module, fills the work rows,
// shows the balance report (TfrmDIIBBakiyeRapor) and empties the rows again.
void run(QWidget *owner);

} // namespace DiibCheck
