/*
 * Checks the criteria of a three-tab search and builds its statement, which lists part lines of
 * registered declarations with their item, invoice, job order and rate data. kontrol returns an
 * empty string when the chosen tab has its required input, otherwise the message to show. sorgu
 * does not repeat that check, so kontrol has to come first. Both split the BTB form memo with the
 * same helper, so they agree on what counts as empty.
 */
#include "reports/rassorgu.h"

#include "core/fonksiyonlar.h"

namespace RasSorgu {

namespace {
// Memo lines, each trimmed, empty ones left out.
QStringList lines(const QString &memo)
{
    QStringList out;
    for (const QString &l : SqlParts::memoLines(memo)) {
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}
} // namespace

QString kontrol(const Kriter &k)
{
    switch (k.sekme) {
    case Sekme::Gozetim:
        if (k.gozetimNo.trimmed().isEmpty())
            return QStringLiteral("HATA: Gözetim No alanı boş olamaz!");
        break;
    case Sekme::Btb:
        if (lines(k.btbFormlari).isEmpty())
            return QStringLiteral("HATA: BTB Form No alanı boş olamaz!");
        break;
    case Sekme::Belge:
        // One of the two memos is enough; only both blank is refused.
        if (k.belgeKodlari.trimmed().isEmpty() && k.belgeReferanslari.trimmed().isEmpty())
            return QStringLiteral("HATA: Belge kodu ve Belge Referansı alanları aynı anda boş olamaz!");
        break;
    }
    return {};
}

BuiltQuery sorgu(const Kriter &k)
{
    // Decides the document columns, the BELGELER join and, through the same tab, the conditions on
    // B. These must stay in step, because alias B exists only when the join is added.
    const bool documents = k.sekme == Sekme::Belge;
    // For the part's CIF share, an item of 800 dollars CIF and invoice amount 200 gives a part of
    // 50 the value 200.00. The factor 1.0 keeps the quotient from being an integer division.
    QString sql = QStringLiteral(
        "SELECT D.TESCILNO, D.TESCILTARIHI, D.REJIMKODU, D.GONDERILENGUMRUKKODU, G.ADI AS GUMRUKADI, "
        "DC.FATURANINDOVIZALISI, DC.FATURANINDOVIZSATISI, DKUR.ALIS01 AS [DOLAR ALIŞ], DKUR.SATIS01 AS [DOLAR SATIŞ], "
        "IL.itemNo, I.InvoiceNo, I.InvoiceDate, I.billOfLading, IL.line_No, I.BTBFormNo, I.BTBFormTarihi, "
        "K.KALEMSIRANO, K.GTIP, K.FATURATUTARI, PDL.amount, K.FATURADK, K.MIKTAR31, K.OLCUBIRIMI31, K.BRUTAGIRLIK, "
        "K.NETAGIRLIK, K.ISTATISTIKIKIYMET, K.CIFDOLAR, K.MENSEIULKEKODU, KMU.ADI AS MENSEIULKEADI, KYD.GOZETIMTUTARI, "
        "PDL.quantity, PDL.unit, PDL.gWeight, PDL.nWeight, JOL.surveillanceCertNo, JOL.surveillanceCertDate, "
        // The part's share of the item's CIF dollars; an item without an
        // invoice amount gives no share instead of a division by zero.
        "ROUND(K.CIFDOLAR * (KD.FATURATUTARI * 1.0 / NULLIF(K.FATURATUTARI, 0)), 2) AS [Parça CIF Kıymet], "
        "JOL.cpcCode, ");
    // The other tabs return the same four captions with empty text, so the result has the same
    // columns in every tab.
    sql += documents ? QStringLiteral("B.BELGEKODU AS [Belge Kodu], B.BELGEADI AS [Belge Adı], B.REFERANSI AS [Belge Referansı], "
                                      "B.VARLIGI AS [Belge Varlığı] ")
                     : QStringLiteral("'' AS [Belge Kodu], '' AS [Belge Adı], '' AS [Belge Referansı], '' AS [Belge Varlığı] ");
    // The path runs from the part line through KALEMDIGER to the item and its declaration. ONAYLI
    // is tested in the ON clause, so a declaration without an approved answer stays in the list
    // with null rates. On the document tab a part line repeats for each document of its item that
    // passes the conditions.
    sql += QStringLiteral(
        "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
        "LEFT JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.PreDeclarationID = PDL.PreDeclarationID "
        "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON PDL.InvoiceLineID = IL.InvoiceLineID "
        "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
        "LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = PDL.JobOrderLineID "
        "LEFT JOIN KALEMDIGER AS KD WITH(NOLOCK) ON KD.KALEMDIGERID = PDL.KalemDigerID "
        "LEFT JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID "
        "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID "
        "LEFT JOIN DOSYACEVAP AS DC WITH(NOLOCK) ON DC.DOSYAID = D.DOSYAID AND DC.ONAYLI = 1 "
        "LEFT JOIN KURLAR AS DKUR WITH(NOLOCK) ON DKUR.KURTARIHI = D.TESCILTARIHI ");
    if (documents)
        sql += QStringLiteral("LEFT JOIN BELGELER AS B WITH(NOLOCK) ON B.KALEMID = K.KALEMID ");
    sql += QStringLiteral("LEFT JOIN GUMRUKLER AS G WITH(NOLOCK) ON G.KODU = D.GONDERILENGUMRUKKODU "
                          "LEFT JOIN KALEMYURTDISITUTARDETAY AS KYD WITH(NOLOCK) ON KYD.KALEMID = K.KALEMID "
                          "LEFT JOIN ULKELER AS KMU WITH(NOLOCK) ON KMU.KODU = K.MENSEIULKEKODU WHERE ");

    SqlWhere w;
    w.add(TarihAraligiSql(QStringLiteral("D.TESCILTARIHI"), k.baslangic, k.bitis));
    // In SQL a null compared with <> 1 is not true, so without the null test rows whose flag was
    // never set would disappear. The next two conditions follow the same rule.
    w.add(QStringLiteral("(PDL.RedreseIleCikarildi <> 1 or PDL.RedreseIleCikarildi is null)"));
    w.add(QStringLiteral("(PD.DCIleCikarildi <> 1 or PD.DCIleCikarildi is null)"));
    w.add(QStringLiteral("(I.deleted <> 1 or I.deleted is null)"));
    w.add(QStringLiteral("(PDL.KalemDigerID > 0) AND (D.TESCILNO <> '') AND (D.TESCILNO is not NULL)"));
    switch (k.sekme) {
    case Sekme::Gozetim:
        // The word SERBEST lifts the certificate condition, so part lines with any certificate
        // number, or none, are listed.
        if (k.gozetimNo.trimmed() != u"SERBEST")
            w.add(SqlCondition{QStringLiteral("JOL.surveillanceCertNo = ?"), {k.gozetimNo.trimmed()}});
        break;
    case Sekme::Btb: {
        QStringList parts;
        QVariantList binds;
        for (const QString &l : lines(k.btbFormlari)) {
            // No wildcards are added here, but those typed by the user work: 12% finds every form
            // number starting with 12.
            parts << QStringLiteral("I.BTBFormNo LIKE ?");
            binds << l;
        }
        if (!parts.isEmpty())
            w.add(SqlCondition{u'(' + parts.join(QStringLiteral(" OR ")) + u')', binds});
        break;
    }
    case Sekme::Belge:
        // Code and reference are tested on the same joined row, so when both are filled a single
        // document has to match both.
        w.add(SqlParts::equalsAny(QStringLiteral("B.BELGEKODU"), lines(k.belgeKodlari)));
        w.add(SqlParts::equalsAny(QStringLiteral("B.REFERANSI"), lines(k.belgeReferanslari)));
        break;
    }
    // The regime and part code filters apply on every tab.
    w.add(SqlParts::equalsAny(QStringLiteral("PD.cpcCode"), lines(k.rejimKodlari)));
    w.add(SqlParts::equalsAny(QStringLiteral("IL.itemNo"), lines(k.parcaKodlari)));
    const SqlCondition c = w.joined();
    BuiltQuery q;
    // Sorting by item number and then KALEMDIGERID keeps the parts of an item next to each other.
    // The fixed text holds no placeholders, so the binds of the condition are the complete list.
    q.sql = sql + c.sql + QStringLiteral(" ORDER BY D.TESCILTARIHI,D.TESCILNO,K.KALEMSIRANO,KD.KALEMDIGERID");
    q.binds = c.binds;
    return q;
}

} // namespace RasSorgu
