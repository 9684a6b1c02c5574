/*
 * Builds two statements over the same joins and the same condition, one for the average and one
 * for the list, and turns listed rows into display values. ortalama runs its statement itself,
 * while raporSorgusu only hands its statement back. The provider from hesaplananlar measures each
 * row with the same helper as the average, so the two figures compared are both in days. The
 * average reaches it through a shared pointer, so the value must be in place before rows are
 * calculated.
 */
#include "reports/perfreport.h"

#include "core/calc/batch.h"
#include "core/fonksiyonlar.h"
#include "reports/reportcalc.h"

#include <QTime>
#include <cmath>

namespace PerfRapor {

const QStringList &tipler()
{
    static const QStringList t = {QStringLiteral("ANTREPO"), QStringLiteral("İTHALAT (IM)"), QStringLiteral("IHRACAT (EX)"),
                                  QStringLiteral("9999"), QStringLiteral("TÜMÜ")};
    return t;
}

namespace {
// Both statements take their period and type from here. Tumu, or a type outside 0 to 3, adds no
// type condition, which also keeps the caption of Tumu from being compared with the column.
SqlCondition kosul(const Kriter &k)
{
    SqlWhere w;
    w.add(TarihAraligiSql(QStringLiteral("pd.CreateTime"), k.baslangic, k.bitis));
    if (k.tip >= 0 && k.tip < Tumu)
        w.add(SqlCondition{QStringLiteral("pd.PreDeclarationType = ?"), {tipler().at(k.tip)}});
    w.add(QStringLiteral("m.ActionCode ='CBFEE' and mr.RelationType = 'DECL'"));
    return w.joined();
}

// The condition tests columns of mr and m, so a pre-declaration without a matching message drops
// out despite the LEFT JOINs. One with two matching messages gives two rows.
const QString Joins = QStringLiteral("FROM VLQ_PreDeclaration AS pd WITH(NOLOCK) "
                                     "LEFT JOIN VLQ_MessageRelation AS mr WITH(NOLOCK) ON mr.RelationRecordId = pd.PreDeclarationID "
                                     "LEFT JOIN VLQ_Message AS m WITH(NOLOCK) ON m.MessageID = mr.MessageID ");

// Fractional days: 36 hours are 129600000 ms and give 1.5. The result is negative when the second
// time is the earlier one.
double days(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 86400000.0;
}
} // namespace

BuiltQuery ortalamaSorgusu(const Kriter &k)
{
    const SqlCondition c = kosul(k);
    return {QStringLiteral("SELECT pd.PreDeclarationID, pd.CreateTime, m.MessageTime ") + Joins + QStringLiteral("WHERE ")
                + c.sql + QStringLiteral(" ORDER BY PreDeclarationNo DESC"),
            c.binds};
}

BuiltQuery raporSorgusu(const Kriter &k)
{
    const SqlCondition c = kosul(k);
    // The approval test stands in the WHERE, so declarations without an approved answer are
    // missing from the list though they still count in the average.
    return {QStringLiteral("SELECT pd.PreDeclarationID, m.ActionCode, m.MessageTime, pd.*, d.TESCILTARIHI, d.TESCILNO, "
                           "dc.KAYITZAMANI ")
                + Joins
                + QStringLiteral("LEFT JOIN DOSYALAR AS d WITH(NOLOCK) ON d.DOSYAID = pd.TovanDosyaID "
                                 "LEFT JOIN DOSYACEVAP AS dc WITH(NOLOCK) ON dc.DOSYAID = pd.TovanDosyaID WHERE ")
                + c.sql + QStringLiteral(" and dc.ONAYLI= '1' ORDER BY PreDeclarationNo DESC"),
            c.binds};
}

std::optional<double> ortalama(Database &db, const Kriter &k)
{
    const BuiltQuery q = ortalamaSorgusu(k);
    QSqlQuery r = db.exec(q.sql, Binds(q.binds));
    double sum = 0;
    int count = 0;
    while (r.next()) {
        // Columns are read by position, 1 for CreateTime and 2 for MessageTime, so the SELECT
        // order in ortalamaSorgusu must not change alone.
        sum += days(Database::parseDateTime(r.value(1)), Database::parseDateTime(r.value(2)));
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

QString harcananSure(double d)
{
    // Rounding to whole seconds comes before the split, so a carry reaches the day count: 1.5
    // gives 129600 seconds, hence 1 day and 12:00:00.
    const qint64 seconds = qint64(std::llround(d * 86400.0));
    const qint64 whole = seconds / 86400;
    const qint64 rest = std::llabs(seconds % 86400);
    const QTime t = QTime(0, 0).addSecs(int(rest));
    return QStringLiteral(" ") + QString::number(whole) + QStringLiteral(" gün, ") + t.toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral(" saat");
}

QString degerlendirme(double d, double average)
{
    // A time equal to the average still counts as good.
    return d > average ? QStringLiteral("Zayıf Performans") : QStringLiteral("İyi Performans");
}

std::shared_ptr<CalcProvider> hesaplananlar(std::shared_ptr<double> average)
{
    // Shared by both callbacks: the first refills it from the dataset's person ids, the second
    // only looks names up.
    auto names = std::make_shared<QHash<int, QString>>();
    return std::make_shared<ReportCalc>(
        QStringList{QStringLiteral("preDeclarationNoStr"), QStringLiteral("personelAdiStr"), QStringLiteral("harcananZamanStr"),
                    QStringLiteral("harcananSureStr"), QStringLiteral("avaragePlus")},
        [names](const Dataset &ds) {
            names->clear();
            calc::eachById(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)"),
                           ReportCalcs::ids(ds, QStringLiteral("SorumluPersonelID")), [&](const Dataset &q, int r) {
                               names->insert(calc::num(q, r, QStringLiteral("KULLANICIID")),
                                             calc::txt(q, r, QStringLiteral("ADISOYADI")));
                           });
        },
        [names, average](const Dataset &ds, int row, QVariantList &v) {
            if (ds.value(row, QStringLiteral("PreDeclarationID")).toInt() <= 0)
                return;
            // The indexes of v follow the order of the column names given above, so the two must
            // change together.
            v[0] = ReferansNoOlustur(ds.value(row, QStringLiteral("PreDeclarationYear")).toInt(),
                                     ds.value(row, QStringLiteral("PreDeclarationNo")).toInt());
            const int person = ds.value(row, QStringLiteral("SorumluPersonelID")).toInt();
            if (person > 0)
                v[1] = names->value(person);
            const double d = days(Database::parseDateTime(ds.value(row, QStringLiteral("CreateTime"))),
                                  Database::parseDateTime(ds.value(row, QStringLiteral("MessageTime"))));
            v[2] = d;
            v[3] = harcananSure(d);
            // Read through the pointer for each row, so a later average takes effect at the next
            // calculation; the pointer must not be null.
            v[4] = degerlendirme(d, *average);
        });
}

} // namespace PerfRapor
