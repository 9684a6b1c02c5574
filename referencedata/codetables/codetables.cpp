/*
 * Describes the code tables as rows of one static list and answers two questions about them.
 * byListClass() finds a row by the class name of its list window, and gridColumns() turns a row
 * into the ordered column names of its grid. The rows are built on the first call of all() and
 * stay until the program ends, so a caller may keep a reference or pointer to one, as
 * TfrmKodTablosu does.
 */
#include "referencedata/codetables/codetables.h"

namespace CodeTables {

const QList<CodeTableDef> &all()
{
    // The values are positional and follow the member order of CodeTableDef, so a member put in
    // the middle of the struct shifts all values after it. Rows that end at nameWidth keep the
    // defaults. The last row spells out its empty further column just to reach upperCase.
    static const QList<CodeTableDef> defs = {
        {"TfrmIsBirimleri", "İş Birimleri", "TfrmIsBirimiGir", "İş Birimi Giriş & Güncelleme", "İş Birimi Kodu",
         "İş Birimi Adı", "VLQ_ISBIRIMLERI", "AQVLQ_IsBirimleri", 2, 40, "GRUP", "Grup", 40},
        {"TfrmBeyanTurleri", "Beyan Türleri", "TfrmBeyanTuruGir", "Beyan Türleri Giriş & Güncelleme", "Beyan Türü Kodu",
         "Beyan Türü Adı", "VLQ_BEYANTURLERI", "AQVLQ_BeyanTurleri", 2, 30},
        {"TfrmMasrafTipleri", "Masraf Tipleri", "TfrmMasrafTipiGir", "Masraf Tipleri Giriş & Düzenleme",
         "Masraf Tipi Kodu", "Masraf Tipi Adı", "VLQ_MASRAFTIPLERI", "AQVLQ_MasrafTipleri", 4, 60},
        {"TfrmHatTurleri", "Hat Türleri", "TfrmHatTuruGir", "Hat Türü Giriş & Düzenleme", "Hat Türü Kodu",
         "Hat Türü Adı", "VLQ_HATTURLERI", "AQVLQ_HatTurleri", 1, 12},
        {"TfrmFiyatlandirmaKosullari", "Fiyatlandırma Koşulları", "TfrmFiyatlandirmaKosuluGir",
         "Fiyatlandırma Koşulu Giriş & Düzenleme", "Fiyatlandırma Koşulu Kodu", "Fiyatlandırma Koşulu Adı",
         "VLQ_FIYATLANDIRMAKOSULLARI", "AQVLQ_FiyatlandirmaKosullari", 12, 20},
        {"TfrmMuhatapTurleri", "Muhatap Türleri", "TfrmMuhatapTuruGir", "Muhatap Türü Giriş & Düzenleme",
         "Muhatap Türü Kodu", "Muhatap Türü Adı", "VLQ_MUHATAPTURLERI", "AQVLQ_MuhatapTurleri", 2, 20},
        {"TfrmUretimYerleri", "Üretim Yerleri", "TfrmUretimYeriGir", "Üretim Yeri Giriş & Düzenleme",
         "Üretim Yeri Kodu", "Üretim Yeri Adı", "VLQ_URETIMYERLERI", "AQVLQ_UretimYerleri", 4, 20},
        {"TfrmOlcuBirimleri", "Ölçü Birimleri", "TfrmOlcuBirimiGir", "Ölçü Birimi Giriş & Düzenleme",
         "Ölçü Birimi Kodu", "Ölçü Birimi Adı", "VLQ_OLCUBIRIMLERI", "AQVLQ_OlcuBirimleri", 3, 30, "TOVANKODU",
         "Tovan Kodu", 3, true},
        {"TfrmOperasyonGruplari", "Operasyon Grupları", "TfrmOperasyonGrubuGir", "Operasyon Grubu Giriş & Düzenleme",
         "Operasyon GrubuKodu", "Operasyon Grubu Adı", "VLQ_OPERASYONGRUPLARI", "AQVLQ_OperasyonGruplari", 1, 50,
         "CFKODU", "CF Kodu", 8, true, true},
        {"TfrmGelisGonderimAmaci", "Geliş / Gönderim Amacı", "TfrmGelisGonderimAmaciGir",
         "Geliş / Gönderim Amaçları Giriş & Güncelleme", "Geliş / Gönderim Amacı Kodu", "Geliş / Gönderim Amacı Adı",
         "VLQ_GELISGONDERIMAMACI", "AQVLQ_GelisGonderimAmaci", 2, 20, {}, {}, 0, false, false, false},
    };
    return defs;
}

const CodeTableDef *byListClass(const QString &listClass)
{
    for (const CodeTableDef &d : all()) {
        if (d.listClass == listClass)
            return &d;
    }
    // No match gives null, so the caller has to test the result; the comparison is case-sensitive.
    return nullptr;
}

QStringList gridColumns(const CodeTableDef &def)
{
    // TfrmIsBirimleri gives KODU, ADI, GRUP, IPTALSTR, while TfrmOperasyonGruplari, with both
    // flags set, gives KODU, CFKODU, ADI, IPTAL, IPTALSTR.
    QStringList c{QStringLiteral("KODU")};
    if (!def.extraField.isEmpty() && def.extraBeforeName)
        c << def.extraField;
    c << QStringLiteral("ADI");
    if (!def.extraField.isEmpty() && !def.extraBeforeName)
        c << def.extraField;
    if (def.rawIptal)
        c << QStringLiteral("IPTAL");
    c << QStringLiteral("IPTALSTR");
    return c;
}

} // namespace CodeTables
