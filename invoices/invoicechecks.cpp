/*
 * Builds the check reports as lists of text rows, without touching a window or a file. header and
 * lines copy the needed fields out of the datasets, masterData reads the parts those lines name,
 * and the two report functions combine the results. Because the look-up is passed in as a
 * function, the reports do not depend on where the part data comes from. The swap functions stand
 * apart: they judge the numbers and supply the texts, and the exchange itself is left to the
 * caller.
 */
#include "invoices/invoicechecks.h"

#include "core/dataset.h"
#include "core/entry/entrybinder.h"
#include "core/records/rules.h"
#include "core/turkish.h"

#include <QHash>
#include <QSet>

namespace InvoiceChecks {

namespace {
const QString Separator = QStringLiteral("--------------------");

QStringList headerBlock(const Header &h)
{
    // The empty last entry puts a blank row between the header and the first line's block.
    return {QStringLiteral("Fatura No          : ") + h.invoiceNo,
            QStringLiteral("Fatura Tarihi      : ") + EntryBinder::dateText(h.invoiceDate, EntryBinder::DateTime),
            QStringLiteral("Fatura GUID        : ") + h.invGUID, QString()};
}

// A date after noon on 31 December 1999 counts as set.
bool dateSet(const QDateTime &d)
{
    return d.isValid() && d > QDateTime(QDate(1999, 12, 31), QTime(12, 0));
}
} // namespace

Header header(const Dataset &invoice)
{
    return {invoice.text(QStringLiteral("InvoiceNo")), invoice.field(QStringLiteral("InvoiceDate")),
            invoice.text(QStringLiteral("invGUID")), invoice.text(QStringLiteral("billOfLading"))};
}

QList<Line> lines(const Dataset &ds)
{
    QList<Line> out;
    // A closed dataset gives an empty list, which both reports answer with an empty result,
    // without even the header.
    if (!ds.isOpen())
        return out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << Line{ds.value(r, QStringLiteral("line_No")).toString(), ds.value(r, QStringLiteral("itemNo")).toString(),
                    ds.value(r, QStringLiteral("hsCode")).toString(), ds.value(r, QStringLiteral("coo")).toString(),
                    ds.value(r, QStringLiteral("IPRLine")).toString()};
    return out;
}

PartLookup masterData(const QList<Line> &lines)
{
    // The set drops repeated parts and the test below drops blank ones, so the bulk read asks for
    // each part once.
    QSet<QString> parts;
    for (const Line &l : lines)
        if (!l.itemNo.trimmed().isEmpty())
            parts.insert(l.itemNo);
    const QHash<QString, TVLQMasterDataType> md = MasterDataGetirToplu(parts);
    // The hash is captured by value, so the look-up stays usable after this function has returned.
    return [md](const QString &itemNo) {
        TVLQMasterDataType p = md.value(itemNo);
        // A part missing from the hash yields a default record; found is set from contains because
        // empty fields alone would not tell a missing part from a sparsely filled one.
        p.found = md.contains(itemNo);
        return p;
    };
}

QString datedReference(const QString &number, const QDateTime &date)
{
    QString s = number.trimmed();
    if (dateSet(date)) {
        if (!s.isEmpty())
            s += u'/';
        // Number 123 gives "(123/", the date and ") "; a blank number gives "(", the date and ")
        // ". The closing space parts it from text appended after it.
        s = u'(' + s + TrFormat::date(date.date()) + QStringLiteral(") ");
    }
    return s;
}

QStringList masterDataReport(const Header &h, const QList<Line> &lines, const PartLookup &lookup)
{
    QStringList out;
    if (lines.isEmpty())
        return out;
    out << headerBlock(h);
    // Writes a row when there is a value, so optional fields leave no bare labels. The labels
    // arrive as char pointers with Turkish letters, hence fromUtf8.
    auto add = [&out](const char *label, const QString &value) {
        if (!value.isEmpty())
            out << QString::fromUtf8(label) + value;
    };
    for (const Line &l : lines) {
        const TVLQMasterDataType md = lookup(l.itemNo);
        const QString hs = NoktalariSil2(l.hsCode);
        out << QStringLiteral("Fatura Sıra        : ") + l.lineNo;
        // Without a record the block ends here; going on would report its blank code and origin as
        // mismatches.
        if (!md.found) {
            out << QStringLiteral("Parça Kodu         : ") + l.itemNo << QStringLiteral("HVT GTİP           : ") + hs
                << QStringLiteral("Bu parçaya ait MD kaydı bulunamamıştır!") << Separator;
            continue;
        }
        // Both codes pass through NoktalariSil2, so they are compared in the same form.
        const QString mdHs = NoktalariSil2(md.GTIP);
        out << QStringLiteral("Parça Kodu         : ") + l.itemNo + QStringLiteral("  ") + md.TICARITANIMI;
        out << QStringLiteral("HVT GTİP           : ") + hs;
        add("MD GTİP            : ", mdHs);
        // When the master data has no code, add leaves out its row, yet a filled invoice code
        // still draws this warning.
        if (hs != mdHs)
            out << QStringLiteral("GTİP Uyarı         : HVT GTİP ve MD GTİP uyuşmuyor.");
        out << QStringLiteral("HVT Menşei         : ") + l.coo << QStringLiteral("MD Menşei          : ") + md.COO;
        if (l.coo != md.COO)
            out << QStringLiteral("Menşei Uyarı       : HVT Menşei ve MD Menşei uyuşmuyor.");
        add("Tahlil             : ", md.TAHLIL);
        if (!md.GOZETIMBELGESINO.isEmpty())
            out << QStringLiteral("Gözetim            : ") + datedReference(md.GOZETIMBELGESINO, md.GOZETIMBELGESITARIHI);
        add("Ölçü Ayar          : ", md.OLCUAYAR);
        add("Kayıt Belgesi      : ", md.KAYITBELGESI);
        add("Zir.Karantina      : ", md.ZIRAIKARANTINAGIDATEMAS);
        add("Yet.İthalatçı      : ", md.YETKILIITHALATCI);
        add("Gaz.Yaz.Gerekenler : ", md.GAZYAZISIGEREKENLER);
        add("Bandrol Gerekenler : ", md.BANDROLGEREKENLER);
        add("Menş.Bel.Gerekenler: ", md.MENSEIBELGESIGEREKENLER);
        add("İŞGÜM              : ", md.ISGUM);
        add("Harita Bilgisi İç. : ", md.HARITABILGISIICERENLER);
        add("IMEI Kay.Gerekenler: ", md.IMEIKAYDIGEREKENLER);
        if (md.AMBARGOLU)
            out << QStringLiteral("Ambargolu          : Evet - ") + md.ASKERIESYAKAPSAMIPARCALAR;
        if (!md.TAREKSNO.isEmpty() || !md.TAREKSTEBLIG.isEmpty())
            out << QStringLiteral("TAREKS             : ") + datedReference(md.TAREKSNO, md.TAREKSTARIH) + md.TAREKSTEBLIG;
        if (md.ITKIBDENETLEME)
            out << QStringLiteral("İTKİB Denetleme    :  Var");
        if (!md.IRISNO.isEmpty() || !md.IRISKAPSAMIESYA.isEmpty())
            out << QStringLiteral("İRİS Kapsamı Eşya  :  ") + datedReference(md.IRISNO, md.IRISTARIH) + md.IRISKAPSAMIESYA;
        if (md.KKDFMUAFPARCALAR)
            out << QStringLiteral("KKDF Muafiyet      : Var");
        if (md.DAMPING)
            out << QStringLiteral("Damping            : Var ") + md.DAMPINGULKELER;
        if (md.EKMALIYUKUMLULUK)
            out << QStringLiteral("Ek Mali Yükümlülük : Var");
        if (md.KOTA)
            out << QStringLiteral("Kota               : Var");
        // Written when the invoice line carries an IPR line code but the master data has no DİİB;
        // the reverse case adds nothing.
        if (!l.iprLine.isEmpty() && !md.DIIBVAR)
            out << QStringLiteral("DİİB               : Bu parça için HVT'den SATIR kodu gelmiş fakat MD'de DİİB yok!");
        if (md.DIIBYAPILMAYACAK)
            out << QStringLiteral("DİİB               : Yapılmayacak ");
        out << Separator;
    }
    return out;
}

QStringList problemTariffReport(const Header &h, const QList<Line> &lines, const PartLookup &lookup)
{
    QStringList out;
    if (lines.isEmpty())
        return out;
    out << headerBlock(h);
    for (const Line &l : lines) {
        const TVLQMasterDataType md = lookup(l.itemNo);
        const QString hs = NoktalariSil2(l.hsCode);
        const QString mdHs = NoktalariSil2(md.GTIP);
        // Equal, filled codes are passed over, so 1234 against 1234 is not listed while 1234
        // against 5678 is. Two blank codes are equal too, but the last test keeps them in the
        // list.
        if (md.found && hs == mdHs && !hs.isEmpty())
            continue;
        out << QStringLiteral("Fatura Sıra        : ") + l.lineNo
            << QStringLiteral("Plaka No           : ") + h.billOfLading
            << QStringLiteral("Parça Kodu         : ") + l.itemNo << QStringLiteral("HVT GTİP           : ") + hs;
        if (!md.found) {
            out << QStringLiteral("MD GTİP            : ")
                << QStringLiteral("Uyarı              : Faturanın bu kalemi MasterData'da bulunamadı.") << Separator;
            continue;
        }
        out << QStringLiteral("MD GTİP            : ") + mdHs;
        // Two filled but different codes get no warning text; the code rows above show the
        // difference. When both are blank, both warnings are written.
        if (mdHs.isEmpty())
            out << QStringLiteral("Uyarı              : MD GTİP bilgisi yok.");
        if (hs.isEmpty())
            out << QStringLiteral("Uyarı              : HVT GTİP bilgisi yok.");
        out << Separator;
    }
    return out;
}

QString swapRefusal(const QString &invoiceType, const QString &invoiceNo, const QString &erpNo)
{
    // One number starting with CX is enough, so a swapped pair passes again and can be swapped
    // back. Type and prefix are matched exactly: "ex" is refused and "cx1" does not count.
    if (invoiceType != u"EX" || !(invoiceNo.startsWith(QLatin1String("CX")) || erpNo.startsWith(QLatin1String("CX"))))
        return QStringLiteral(
            "HATA: Bu işlem sadece EX faturalarda ve CX ile başlayan fatura numaralarında yapılabilir!");
    return {};
}

const QString &swapQuestion()
{
    static const QString q = QStringLiteral(
        "Fatura No alanındaki değer ile ERP Fatura No  alanındaki değeri yer değiştirmek istiyor musunuz? (Bu işlemi "
        "sadece e-Fatura geçişi öncesi CX'li fatura numaralarına yapınız.)");
    return q;
}

const QString &swapDone()
{
    static const QString q = QStringLiteral("İşleminiz tamamlanmıştır. Değişiklikleri kaydetmeyi unutmayınız!");
    return q;
}

} // namespace InvoiceChecks
