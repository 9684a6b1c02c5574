/*
 * Moves settings between the installation's ini file, the row of VLQ_SABITLER and the fields of
 * the global DM1. SabitleriYukle opens the row, has a default one inserted when the table is
 * empty, and copies the columns into DM1. The web-service login takes its own path:
 * ServisKimlikleriniYukle reads and deciphers it on demand. The loading functions need DM1 set
 * beforehand, and enciphering or deciphering a marked password also needs the directory key
 * loaded.
 */
#include "core/settings.h"

#include "core/cipher.h"
#include "core/config.h"
#include "core/datamodule.h"
#include "core/tempquery.h"

#include <QFile>

// The file name is appended directly, so appPath must end with a separator. Without the file all
// values come back empty.
KurulumDegerleri KurulumDegerleriOku(const QString &appPath)
{
    KurulumDegerleri k;
    const QString file = appPath + QStringLiteral("Baglanti.ini");
    if (!QFile::exists(file))
        return k;
    const IniFile ini(file);
    const QString section = QStringLiteral("Kurulum");
    k.gumrukMusaviriKodu = ini.value(section, QStringLiteral("GumrukMusaviriKodu"));
    k.sirketKodu = ini.value(section, QStringLiteral("SirketKodu"));
    k.sirketAdi = ini.value(section, QStringLiteral("SirketAdi"));
    k.calisilanBankaKodu = ini.value(section, QStringLiteral("CalisilanBankaKodu"));
    k.apiGecidi = ini.value(section, QStringLiteral("ApiGecidi"));
    // The service paths added later begin with a slash, so "host//" is cut to "host" to avoid a
    // doubled one.
    while (k.apiGecidi.endsWith(u'/'))
        k.apiGecidi.chop(1);
    return k;
}

bool VarsayilanSabitlerEkle(Database &db, const KurulumDegerleri &k)
{
    QStringList columns;
    QVariantList values;
    // Fills both lists together, so the n-th column always belongs to the n-th value. A new column
    // has to go through here or yazVarsa.
    auto yaz = [&](const char *column, const QVariant &v) {
        columns << QString::fromLatin1(column);
        values << v;
    };
    // Installation values that are not given keep the table's defaults.
    auto yazVarsa = [&](const char *column, const QString &v) {
        if (!v.isEmpty())
            yaz(column, v);
    };
    yazVarsa("GUMRUKMUSAVIRIKODU", k.gumrukMusaviriKodu);
    yazVarsa("SIRKETKODU", k.sirketKodu);
    yazVarsa("SIRKETADI", k.sirketAdi);
    yazVarsa("CALISILANBANKAKODU", k.calisilanBankaKodu);
    const QString g = k.apiGecidi;
    // The six service paths and the control flag are written in every case, so the column list is
    // never empty, even when the installation gave no values.
    yaz("WSA_IMPEXP", QString(g + QStringLiteral("/prod/Tirel/ImpExpInterface")));
    yaz("WSA_DECLARATION", QString(g + QStringLiteral("/prod/Tirel/Declaration")));
    yaz("WSA_CBFEE", QString(g + QStringLiteral("/prod/Tirel/CBFee")));
    yaz("WSA_IMPEXPTEST", QString(g + QStringLiteral("/dev/Tirel/ImpExpInterface_PTD")));
    yaz("WSA_DECLARATIONTEST", QString(g + QStringLiteral("/dev/Tirel/Declaration_PTD")));
    yaz("WSA_CBFEETEST", QString(g + QStringLiteral("/dev/Tirel/CBFee_PTD")));
    yaz("ITHALAT9999KONTROL", 1);

    // One mark per column; the values themselves are bound and do not enter the statement text.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The test and the insert are one statement in one transaction: on SQLite
    // the transaction holds the file's write lock from its start, on the
    // server the key-range lock of UPDLOCK/HOLDLOCK makes a second
    // workstation wait and then see the row.
    const QString hint = db.isSqlite() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
    TransactionGuard tx(db);
    // The SELECT has no table of its own and gives a single row of bound values, or none when the
    // settings table already holds one. The affected-row count therefore tells who inserted: 1 is
    // this call, 0 means a row was there.
    const int added = db.execute(QStringLiteral("INSERT INTO VLQ_SABITLER (%1) SELECT %2 WHERE NOT EXISTS "
                                                "(SELECT 1 FROM VLQ_SABITLER%3)")
                                     .arg(columns.join(u','), marks.join(u','), hint),
                                 Binds(values));
    tx.commit();
    return added == 1;
}

namespace {
// The settings query, opened afresh; closed again when the reader leaves.
struct AcikSabitler {
    Dataset &q;
    // Closing first makes the open run the query again instead of keeping rows read earlier.
    AcikSabitler() : q(DM1->query(QStringLiteral("AQVLQ_SABITLER")))
    {
        q.close();
        q.open();
    }
    // Runs on every way out of the reader's scope, also when reading a column throws.
    ~AcikSabitler() { q.close(); }
};
} // namespace

void SabitleriYukle()
{
    AcikSabitler acik;
    Dataset &q = acik.q;

    // The result of the insert is not needed: if another workstation was quicker, the second open
    // finds its row.
    if (q.isEmpty()) {
        VarsayilanSabitlerEkle(DM1->TovanDB, KurulumDegerleriOku(DM1->AppPath));
        // Re-read so that the columns the insert left alone carry the table's defaults.
        q.close();
        q.open();
    }
    q.first();
    auto t = [&](const char *c) { return q.text(QString::fromLatin1(c)); };
    auto i = [&](const char *c) { return q.integer(QString::fromLatin1(c)); };
    auto b = [&](const char *c) { return q.boolean(QString::fromLatin1(c)); };
    TDM1 &d = *DM1;
    d.SBT_GUMRUKMUSAVIRIKODU = t("GUMRUKMUSAVIRIKODU");
    d.SBT_SIRKETKODU = t("SIRKETKODU");
    d.SBT_SIRKETADI = t("SIRKETADI");
    d.SBT_CALISILANBANKAKODU = t("CALISILANBANKAKODU");
    d.SBT_STD_IMPORTGUMRUK = t("STD_IMPORTGUMRUK");
    d.SBT_STD_EXPORTGUMRUK = t("STD_EXPORTGUMRUK");
    d.SBT_STD_YURTICIADRESID = i("STD_YURTICIADRESID");
    d.SBT_STD_YURTDISIADRESID = i("STD_YURTDISIADRESID");
    d.SBT_GUMRUKMUSAVIRIADRESID = i("GUMRUKMUSAVIRIADRESID");
    d.SBT_STD_PALETLOKASYONU = t("STD_PALETLOKASYONU");
    d.SBT_SUPALANKODU = t("SUPALANKODU");
    d.STD_FATURADANIZINVERILENREJIMLER = t("STD_FATURADANIZINVERILENREJIMLER");
    d.STD_SUPALANPALETLOKASYONU = t("STD_SUPALANPALETLOKASYONU");
    d.STD_SUPALANPALETLOKASYONU2 = t("STD_SUPALANPALETLOKASYONU2");
    d.STD_SUPALANPALETLOKASYONU3 = t("STD_SUPALANPALETLOKASYONU3");
    d.STD_MALIMUSAVIRADRESID = i("STD_MALIMUSAVIRADRESID");
    d.STD_NAKLIYECIADRESID = i("STD_NAKLIYECIADRESID");
    d.STD_TAREKSBASVURULANYER = t("STD_TAREKSBASVURULANYER");
    d.STD_MAILTO = t("STD_MAILTO");
    d.STD_MAILSUBJECT = t("STD_MAILSUBJECT");
    d.STD_VALDRESTWSADRES = t("STD_VALDRESTWSADRES");
    d.STD_CBUFAZI = b("STD_CBUFAZI");
    d.WSA_IMPEXP = t("WSA_IMPEXP");
    d.WSA_DECLARATION = t("WSA_DECLARATION");
    d.WSA_CBFEE = t("WSA_CBFEE");
    d.WSA_IMPEXPTEST = t("WSA_IMPEXPTEST");
    d.WSA_DECLARATIONTEST = t("WSA_DECLARATIONTEST");
    d.WSA_CBFEETEST = t("WSA_CBFEETEST");
    d.DOVIZHESAPLAMAZORUNLU = b("DOVIZHESAPLAMAZORUNLU");
    d.ITHALAT9999KONTROL = b("ITHALAT9999KONTROL");
    d.HVTANTREPOKODU = t("HVTANTREPOKODU");
    d.STEP5KONTROL = b("STEP5KONTROL");
}

// SabitleriYukle works on the global DM1, so it is pointed at dm for the call. Afterwards the
// previous module is put back; if there was none, dm stays as the global one.
void SabitleriYukleStep(TDM1 &dm)
{
    TDM1 *onceki = DM1;
    DM1 = &dm;
    SabitleriYukle();
    DM1 = onceki ? onceki : &dm;
}

void KilitYonetimiOku()
{
    // Switched off first, so a failed query or an empty table leaves record locking inactive.
    DM1->KILITYONETIMIAKTIF = false;
    std::unique_ptr<Dataset> q;
    if (SorguAc(q, QStringLiteral("SELECT SABITID,KILITYONETIMI FROM SABITLER WITH(NOLOCK)")) && !q->isEmpty())
        DM1->KILITYONETIMIAKTIF = q->boolean(QStringLiteral("KILITYONETIMI"));
    SorguKapat(q);
}

// The comparison is exact, and every firm key other than HARVANE gets the second code.
QString CbKoduGetir()
{
    return DM1->FirmaKey == u"HARVANE" ? QStringLiteral("ZXQ") : QStringLiteral("QJV");
}

namespace {
// Marks a protected value; what follows it is the enciphered text.
const QString KorumaIsareti = QStringLiteral("{VS1}");

// Throws on a missing key, so a password is never enciphered with an empty one.
const QString &servisAnahtari()
{
    const QString &key = DM1->Kripto.directoryKey;
    if (key.isEmpty())
        throw ConfigError{QStringLiteral("HATA: Şifreleme ayarları yüklenmedi; web servis şifresi çözülemez.")};
    return key;
}
} // namespace

// An empty password returns before the key is asked for, so it can be cleared even when no cipher
// settings are loaded.
QString WebServisSifresiSakla(const QString &clear)
{
    if (clear.isEmpty())
        return {};
    // The cipher changes only printable ASCII: the text goes in percent-encoded,
    // so no character of it is stored as it is.
    const QString ascii = QString::fromLatin1(clear.toUtf8().toPercentEncoding());
    // The mark is put in front after enciphering and stays readable, which is how
    // WebServisSifresiCoz tells the two forms apart. The text inside is percent-encoded UTF-8: "ş"
    // goes in as "%C5%9F".
    return KorumaIsareti + SifreleCoz(ascii, servisAnahtari(), true);
}

// Undoes the steps of WebServisSifresiSakla in reverse: mark off, decipher, percent-decoding,
// UTF-8. An unmarked value, an empty one included, needs no key.
QString WebServisSifresiCoz(const QString &stored)
{
    if (!stored.startsWith(KorumaIsareti))
        return stored; // stored earlier in the clear
    const QString ascii = SifreleCoz(stored.mid(KorumaIsareti.size()), servisAnahtari(), false);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(ascii.toLatin1()));
}

// Only sets the field; posting the row stays with the caller.
void WebServisSifresiYaz(Dataset &sabitler, const QString &clear)
{
    sabitler.setField(QStringLiteral("WEBSERVICEPASSWORD"), WebServisSifresiSakla(clear));
}

void ServisKimlikleriniYukle()
{
    TDM1 &d = *DM1;
    // Cleared before the query, so a missing row or a failed open does not leave an earlier login
    // in place.
    d.RioUser.clear();
    d.RioPassword.clear();
    AcikSabitler acik;
    Dataset &q = acik.q;
    if (q.isEmpty())
        return;
    q.first();
    const QString stored = q.text(QStringLiteral("WEBSERVICEPASSWORD"));
    d.RioUser = q.text(QStringLiteral("WEBSERVICEUSER"));
    d.RioPassword = WebServisSifresiCoz(stored);
    // The key is tested here because WebServisSifresiSakla throws without one; an unmarked
    // password then stays usable and is converted at a later reading. The update compares the old
    // value too, so a password changed in between is not overwritten.
    if (!stored.isEmpty() && !stored.startsWith(KorumaIsareti) && !d.Kripto.directoryKey.isEmpty()) {
        // Take a clear value over: store it protected, unless someone changed it meanwhile.
        d.TovanDB.execute(QStringLiteral("UPDATE VLQ_SABITLER SET WEBSERVICEPASSWORD = ? "
                                         "WHERE SabitID = ? AND WEBSERVICEPASSWORD = ?"),
                          {WebServisSifresiSakla(d.RioPassword), q.field(QStringLiteral("SabitID")), stored});
    }
}
