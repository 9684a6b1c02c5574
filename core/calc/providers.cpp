#include "core/calc/providers.h"

#include "core/calc/batch.h"
#include "core/calc/calctexts.h"
#include "core/datamodule.h"
#include "core/records/records.h"
#include "core/records/rules.h"

#include <QHash>
#include <map>

using namespace calc;

namespace {

const QString Deleted = QStringLiteral("deletedStr");

// A date-time as the grids show it: the date alone at midnight, else with the time.
QString dateTimeText(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy")) : t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
const QString Tahliye = QStringLiteral("Tahliye edildi");
// The partner type as the database matched it against 'AL' and 'SA' (the
// rows are restricted to those two), so a stored "al" or "AL " counts exactly
// when the column's collation says it equals the code.
const QString PartnerKind = QStringLiteral("CASE WHEN partnerType = 'AL' THEN 'AL' ELSE 'SA' END AS partnerKind");

// ------------------------------------------------------------------ parts

// The part of an item number: basket parts ("T5...") from VLQ_Sepet, others
// from VLQ_MasterData by part code and then by the customer's material number.
class PartLookup {
public:
    struct Part {
        QString gtip;
        QString coo;
        bool ambargolu = false;
        bool basket = false;
        bool found = false;
        QString beyanTipi;
        QString beyanNo;
        QDateTime beyanTarihi;
    };

    void load(const QSet<QString> &itemNos)
    {
        m_parts.clear();
        QSet<QString> basket, others;
        for (const QString &i : itemNos) {
            if (i.trimmed().isEmpty())
                continue;
            (i.startsWith(QLatin1String("T5")) ? basket : others).insert(i);
        }
        eachByKey(QStringLiteral("SELECT K.KeyText, S.GTIP FROM %1 JOIN VLQ_Sepet AS S WITH(NOLOCK) ON S.PARCAKODU = K.KeyText"),
                  basket, [&](const Rows &ds, int r) {
                       const QString code = txt(ds, r, QStringLiteral("KeyText"));
                       if (!m_parts.contains(code))
                           m_parts.insert(code, {txt(ds, r, QStringLiteral("GTIP")), {}, false, true, true, {}, {}, {}});
                   });
        auto fromMasterData = [&](const QString &keyColumn, const QSet<QString> &keys) {
            eachByKey(QStringLiteral("SELECT K.KeyText, M.GTIP, M.COO, M.AMBARGOLU, M.IHRBEYANTIPI, M.IHRBEYANNO, "
                                     "M.IHRBEYANTARIHI FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) ON M.%2 = K.KeyText")
                          .arg(QStringLiteral("%1"), keyColumn),
                      keys, [&](const Rows &ds, int r) {
                           const QString code = txt(ds, r, QStringLiteral("KeyText"));
                           if (!m_parts.contains(code))
                               m_parts.insert(code, {txt(ds, r, QStringLiteral("GTIP")), txt(ds, r, QStringLiteral("COO")),
                                                     txt(ds, r, QStringLiteral("AMBARGOLU")) == u"X", false, true,
                                                     txt(ds, r, QStringLiteral("IHRBEYANTIPI")),
                                                     txt(ds, r, QStringLiteral("IHRBEYANNO")),
                                                     Database::parseDateTime(ds.value(r, QStringLiteral("IHRBEYANTARIHI")))});
                       });
        };
        fromMasterData(QStringLiteral("PARCAKODU"), others);
        QSet<QString> missing;
        for (const QString &i : std::as_const(others)) {
            if (!m_parts.contains(i))
                missing.insert(i);
        }
        fromMasterData(QStringLiteral("KUNDENMATERIAL"), missing);
    }

    Part get(const QString &itemNo) const { return m_parts.value(itemNo); }
    // The origin codes of the parts found in the master data.
    QSet<QString> origins() const
    {
        QSet<QString> codes;
        for (const Part &p : m_parts) {
            if (!p.basket && !p.coo.isEmpty())
                codes.insert(p.coo);
        }
        return codes;
    }

private:
    QHash<QString, Part> m_parts;
};

// Counts of non-deleted VLQ_BWH rows by a key column.
QSet<int> bwhKeys(const QString &keyColumn, const QSet<int> &ids, bool onlyActive)
{
    QSet<int> with;
    eachById(QStringLiteral("SELECT DISTINCT %1 FROM VLQ_BWH WITH(NOLOCK) WHERE %1 IN (%2)%3")
                 .arg(keyColumn, QStringLiteral("%1"),
                      onlyActive ? QStringLiteral(" AND ((deleted <> 1) or (deleted is null))") : QString()),
             ids, [&](const Rows &ds, int r) { with.insert(num(ds, r, keyColumn)); });
    return with;
}

// ------------------------------------------------------------------ simple yes/no and code texts

class IptalProvider : public Provider {
public:
    IptalProvider() : Provider({QStringLiteral("IPTALSTR")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("IPTALSTR"), iptalStr(yes(ds, row, QStringLiteral("IPTAL"))));
    }
};

class PartnersProvider : public Provider {
public:
    PartnersProvider() : Provider({QStringLiteral("partnerTypeStr"), QStringLiteral("addrRelationStr")}) {}
    void prepare(const Dataset &ds) override
    {
        m_names = codeNames(QStringLiteral("VLQ_MUHATAPTURLERI"), textsOf(ds, QStringLiteral("partnerType")));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("partnerTypeStr"), m_names.value(txt(ds, row, QStringLiteral("partnerType"))));
        set(v, QStringLiteral("addrRelationStr"), addrRelationStr(txt(ds, row, QStringLiteral("addrRelation"))));
    }

private:
    QHash<QString, QString> m_names;
};

class InvAddCostsProvider : public Provider {
public:
    InvAddCostsProvider() : Provider({QStringLiteral("typeStr")}) {}
    void prepare(const Dataset &ds) override
    {
        m_names = codeNames(QStringLiteral("VLQ_FIYATLANDIRMAKOSULLARI"), textsOf(ds, QStringLiteral("type")));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("typeStr"), m_names.value(txt(ds, row, QStringLiteral("type"))));
    }

private:
    QHash<QString, QString> m_names;
};

class DocumentsProvider : public Provider {
public:
    DocumentsProvider() : Provider({QStringLiteral("BasvuruSonucuBeklenecekStr"), QStringLiteral("VarligiStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("BasvuruSonucuBeklenecekStr"),
            yes(ds, row, QStringLiteral("BasvuruSonucuBeklenecek")) ? QStringLiteral("EVET") : QStringLiteral("HAYIR"));
        set(v, QStringLiteral("VarligiStr"), varligiStr(txt(ds, row, QStringLiteral("Varligi"))));
    }
};

class BwhProvider : public Provider {
public:
    BwhProvider() : Provider({QStringLiteral("damagedMaterialStr"), QStringLiteral("urgentFlagStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("damagedMaterialStr"),
            txt(ds, row, QStringLiteral("damagedMaterial")) == u"1" ? QStringLiteral("HASARLI") : QStringLiteral("-"));
        set(v, QStringLiteral("urgentFlagStr"),
            txt(ds, row, QStringLiteral("urgentFlag")) == u"1" ? QStringLiteral("ACİL") : QStringLiteral("-"));
    }
};

class DiibProvider : public Provider {
public:
    DiibProvider()
        : Provider({QStringLiteral("BelgeKapaliStr"), QStringLiteral("GTIPUyumluStr"), QStringLiteral("KullanimYuzdesi")})
    {
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        if (yes(ds, row, QStringLiteral("BelgeKapali")))
            set(v, QStringLiteral("BelgeKapaliStr"), QStringLiteral("KAPALI"));
        if (!yes(ds, row, QStringLiteral("GTIPUyumlu")))
            set(v, QStringLiteral("GTIPUyumluStr"), QStringLiteral("UYUMSUZ"));
        set(v, QStringLiteral("KullanimYuzdesi"),
            kullanimYuzdesi(val(ds, row, QStringLiteral("BBSKalacakMiktar")).toDouble(),
                            val(ds, row, QStringLiteral("IslemYapilacakToplamMiktar")).toDouble()));
    }
};

class PermissionProvider : public Provider {
public:
    PermissionProvider()
        : Provider({QStringLiteral("applicationCodeStr"), QStringLiteral("applicationStatusStr"),
                    QStringLiteral("basvuruGonderildiStr"), QStringLiteral("sonucGonderildiStr")})
    {
    }
    void prepare(const Dataset &ds) override
    {
        m_names = codeNames(QStringLiteral("OZELIZINLER"), textsOf(ds, QStringLiteral("applicationCode")));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("applicationCodeStr"), m_names.value(txt(ds, row, QStringLiteral("applicationCode"))));
        set(v, QStringLiteral("applicationStatusStr"), applicationStatusStr(txt(ds, row, QStringLiteral("applicationStatus"))));
        set(v, QStringLiteral("basvuruGonderildiStr"),
            yes(ds, row, QStringLiteral("basvuruGonderildi")) ? QStringLiteral("Gönderildi") : QStringLiteral("-"));
        set(v, QStringLiteral("sonucGonderildiStr"),
            yes(ds, row, QStringLiteral("sonucGonderildi")) ? QStringLiteral("Gönderildi") : QStringLiteral("-"));
    }

private:
    QHash<QString, QString> m_names;
};

class ParcaVergiRaporProvider : public Provider {
    struct Name {
        const char *field;
        const char *column;
        const char *table;
    };
    static const std::vector<Name> &names()
    {
        static const std::vector<Name> n = {
            {"IsBirimiStr", "IsBirimi", "VLQ_ISBIRIMLERI"},
            {"MenseiUlkeStr", "MenseiUlke", "ULKELER"},
            {"TicaretYapilanUlkeStr", "TicaretYapilanUlke", "ULKELER"},
            {"BeyannameKalemMenseiUlkeStr", "BeyannameKalemMenseiUlke", "ULKELER"},
            {"TarifeMenseiUlkeStr", "TarifeMenseiUlke", "ULKELER"},
            {"CIKISULKEKODUSTR", "CIKISULKEKODU", "ULKELER"},
            {"GIDECEULKEKODUSTR", "GIDECEGIULKEKODU", "ULKELER"},
            {"SINIRDAKITASIMASEKLI", "SINIRDAKITASIMASEKLIKODU", "TASIMASEKILLERI"},
            {"DAHILITASIMASEKLI", "DAHILITASIMASEKLIKODU", "TASIMASEKILLERI"},
            {"ODEMEARACI", "ODEMEARACIKODU", "ODEMEARACLARI"},
            {"BEDELLIBEDELSIZADI", "BEDELLIBEDELSIZ", "OZELLIKLER"},
        };
        return n;
    }
    static QStringList allFields()
    {
        QStringList f;
        for (const Name &n : names())
            f << QLatin1String(n.field);
        return f << QStringLiteral("HATDURUMUStr");
    }

public:
    ParcaVergiRaporProvider() : Provider(allFields()) {}
    void prepare(const Dataset &ds) override
    {
        m_tables.clear();
        QHash<QString, QSet<QString>> codes;
        for (const Name &n : names())
            codes[QLatin1String(n.table)].unite(textsOf(ds, QLatin1String(n.column)));
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            m_tables.insert(it.key(), codeNames(it.key(), it.value()));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        for (const Name &n : names())
            set(v, QLatin1String(n.field),
                m_tables.value(QLatin1String(n.table)).value(txt(ds, row, QLatin1String(n.column))));
        set(v, QStringLiteral("HATDURUMUStr"), hatDurumuStr(val(ds, row, QStringLiteral("HATDURUMU"))));
    }

private:
    QHash<QString, QHash<QString, QString>> m_tables;
};

class AlarmProvider : public Provider {
public:
    AlarmProvider() : Provider({QStringLiteral("IlgiTipiStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("IlgiTipiStr"), ilgiTipiStr(val(ds, row, QStringLiteral("IlgiTipi"))));
    }
};

class AlarmEtkilenenProvider : public Provider {
public:
    AlarmEtkilenenProvider() : Provider({QStringLiteral("EtkilenenTuruStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("EtkilenenTuruStr"), etkilenenTuruStr(val(ds, row, QStringLiteral("EtkilenenTuru"))));
    }
};

class RoyaltiProvider : public Provider {
public:
    RoyaltiProvider() : Provider({QStringLiteral("YUKLEYENKULLANICIStr")}) {}
    void prepare(const Dataset &ds) override
    {
        m_names.clear();
        eachById(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)"),
                 idsOf(ds, QStringLiteral("YUKLEYENKULLANICI")), [&](const Rows &r, int i) {
                     m_names.insert(num(r, i, QStringLiteral("KULLANICIID")), txt(r, i, QStringLiteral("ADISOYADI")));
                 });
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("YUKLEYENKULLANICIStr"), m_names.value(num(ds, row, QStringLiteral("YUKLEYENKULLANICI"))));
    }

private:
    QHash<int, QString> m_names;
};

// ------------------------------------------------------------------ invoices

class InvoiceProvider : public Provider {
public:
    InvoiceProvider()
        : Provider({QStringLiteral("ATRDURUMUStr"), QStringLiteral("paymentInfoStr"), Deleted, QStringLiteral("bwhStr"),
                    QStringLiteral("AliciKoduStr"), QStringLiteral("AliciAdiStr"), QStringLiteral("AliciUlkeStr"),
                    QStringLiteral("SaticiKoduStr"), QStringLiteral("SaticiAdiStr"), QStringLiteral("SaticiUlkeStr"),
                    QStringLiteral("cooStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_bwh.clear();
        m_partner.clear();
        m_coo.clear();
        m_show = DM1 && DM1->Show_InvoiceCalculated;
        if (!m_show)
            return;
        const QSet<int> ids = idsOf(ds, QStringLiteral("InvoiceID"));
        eachById(QStringLiteral("SELECT DISTINCT IL.InvoiceID FROM VLQ_BWH AS BWH WITH(NOLOCK) JOIN VLQ_InvoiceLine AS IL "
                                "WITH(NOLOCK) ON IL.InvoiceLineID = BWH.InvoiceLineID WHERE IL.InvoiceID IN (%1)"),
                 ids, [&](const Rows &r, int i) { m_bwh.insert(num(r, i, QStringLiteral("InvoiceID"))); });
        eachById(QStringLiteral("SELECT PartnersID,InvoiceID,%2,addrNo,addrName,addrSreet,addrCtry FROM VLQ_partners "
                                "WITH(NOLOCK) WHERE InvoiceID IN (%1) AND partnerType IN ('AL','SA') ORDER BY PartnersID")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 ids, [&](const Rows &r, int i) {
                     const auto key = qMakePair(num(r, i, QStringLiteral("InvoiceID")), txt(r, i, QStringLiteral("partnerKind")));
                     if (m_partner.contains(key))
                         return;
                     m_partner.insert(key, {txt(r, i, QStringLiteral("addrNo")),
                                            txt(r, i, QStringLiteral("addrName")) + u' ' + txt(r, i, QStringLiteral("addrSreet")),
                                            txt(r, i, QStringLiteral("addrCtry"))});
                 });
        eachById(QStringLiteral("SELECT DISTINCT InvoiceID, coo FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID IN (%1)"), ids,
                 [&](const Rows &r, int i) { m_coo[num(r, i, QStringLiteral("InvoiceID"))] << txt(r, i, QStringLiteral("coo")); });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, QStringLiteral("ATRDURUMUStr"), atrDurumuStr(val(ds, row, QStringLiteral("ATRDURUMU"))));
        set(v, QStringLiteral("paymentInfoStr"),
            paymentText(txt(ds, row, QStringLiteral("paymentType")), txt(ds, row, QStringLiteral("paymentBankCode"))));
        set(v, Deleted, deletedStr(yes(ds, row, QStringLiteral("deleted"))));
        const int id = num(ds, row, QStringLiteral("InvoiceID"));
        if (!m_show || id <= 0)
            return;
        if (m_bwh.contains(id))
            set(v, QStringLiteral("bwhStr"), Tahliye);
        auto partner = [&](const char *type, const char *code, const char *name, const char *country) {
            const auto it = m_partner.constFind(qMakePair(id, QString::fromLatin1(type)));
            if (it == m_partner.cend())
                return;
            set(v, QLatin1String(code), it->at(0));
            set(v, QLatin1String(name), it->at(1));
            set(v, QLatin1String(country), it->at(2));
        };
        partner("AL", "AliciKoduStr", "AliciAdiStr", "AliciUlkeStr");
        partner("SA", "SaticiKoduStr", "SaticiAdiStr", "SaticiUlkeStr");
        const QStringList coos = m_coo.value(id);
        if (coos.size() == 1)
            set(v, QStringLiteral("cooStr"), coos.first());
        else if (coos.size() > 1)
            set(v, QStringLiteral("cooStr"), QStringLiteral("Çok"));
    }

private:
    bool m_show = false;
    QSet<int> m_bwh;
    QHash<QPair<int, QString>, QStringList> m_partner;
    QHash<int, QStringList> m_coo;
};

class InvoiceLineProvider : public Provider {
public:
    explicit InvoiceLineProvider(bool second)
        : Provider(second ? QStringList{QStringLiteral("MDcooStr"), QStringLiteral("cooNameStr"), Deleted, QStringLiteral("bwhStr")}
                          : QStringList{Deleted, QStringLiteral("MDhsCodeStr"), QStringLiteral("MDcooStr"), QStringLiteral("cooNameStr")}),
          m_second(second)
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_parts.load(textsOf(ds, QStringLiteral("itemNo")));
        m_countries = codeNames(QStringLiteral("ULKELER"), m_parts.origins());
        m_bwh.clear();
        if (m_second)
            m_bwh = bwhKeys(QStringLiteral("InvoiceLineID"), idsOf(ds, QStringLiteral("InvoiceLineID")), true);
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        set(v, Deleted, deletedStr(yes(ds, row, QStringLiteral("deleted"))));
        const QString itemNo = txt(ds, row, QStringLiteral("itemNo"));
        if (!itemNo.trimmed().isEmpty()) {
            const PartLookup::Part p = m_parts.get(itemNo);
            if (p.found) {
                if (!m_second)
                    set(v, QStringLiteral("MDhsCodeStr"), NoktalariSil2(p.gtip));
                if (!p.basket) {
                    set(v, QStringLiteral("MDcooStr"), p.coo);
                    DM1->DegerBulundu = m_countries.contains(p.coo);
                    set(v, QStringLiteral("cooNameStr"), m_countries.value(p.coo));
                }
            }
        }
        if (m_second && m_bwh.contains(num(ds, row, QStringLiteral("InvoiceLineID"))))
            set(v, QStringLiteral("bwhStr"), QStringLiteral("Tahliye geldi"));
    }

private:
    bool m_second;
    PartLookup m_parts;
    QHash<QString, QString> m_countries;
    QSet<int> m_bwh;
};

// MDhsCodeStr and MDAmbargoluStr of the part of each row (invoice lines and
// job-order line selections).
class PartFieldsProvider : public Provider {
public:
    explicit PartFieldsProvider(QStringList extra = {})
        : Provider(QStringList{QStringLiteral("MDhsCodeStr"), QStringLiteral("MDAmbargoluStr")} + extra)
    {
    }
    void prepare(const Dataset &ds) override { m_parts.load(textsOf(ds, QStringLiteral("itemNo"))); }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const PartLookup::Part p = m_parts.get(txt(ds, row, QStringLiteral("itemNo")));
        if (!p.found)
            return;
        set(v, QStringLiteral("MDhsCodeStr"), NoktalariSil2(p.gtip));
        set(v, QStringLiteral("MDAmbargoluStr"), p.ambargolu ? QStringLiteral("Ambargolu") : QStringLiteral("Ambargosuz"));
    }

protected:
    PartLookup m_parts;
};

// ------------------------------------------------------------------ job orders

class JobOrderProvider : public Provider {
public:
    JobOrderProvider()
        : Provider({QStringLiteral("paymentTypeStr"), QStringLiteral("SaticilarStr"), Deleted,
                    QStringLiteral("rdc_AciklamaStr"), QStringLiteral("decl_statuStr"), QStringLiteral("rdc_statuStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_payments.clear();
        m_invoices.clear();
        m_partners.clear();
        m_redress.clear();
        const QSet<int> ids = idsOf(ds, QStringLiteral("JobOrderID"));
        QSet<int> invoiceIds;
        eachById(QStringLiteral("SELECT JL.JobOrderID,JL.JobOrderLineID,JL.invGUID,I.InvoiceID,I.paymentType,I.paymentBankCode "
                                "FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                "ON JL.invGUID = I.invGUID WHERE JL.JobOrderID IN (%1) "
                                "AND ((JL.deleted <> 1) or (JL.deleted is null)) ORDER BY JL.JobOrderLineID"),
                 ids, [&](const Rows &r, int i) {
                     const int jo = num(r, i, QStringLiteral("JobOrderID"));
                     m_payments[jo] << qMakePair(txt(r, i, QStringLiteral("paymentType")),
                                                 txt(r, i, QStringLiteral("paymentBankCode")));
                     const int inv = num(r, i, QStringLiteral("InvoiceID"));
                     if (inv > 0) {
                         m_invoices[jo].insert(inv);
                         invoiceIds.insert(inv);
                     }
                 });
        eachById(QStringLiteral("SELECT DISTINCT InvoiceID,%2,addrNo,addrName,addrSreet FROM VLQ_Partners WITH(NOLOCK) "
                                "WHERE partnerType IN ('SA','AL') AND InvoiceID IN (%1)")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 invoiceIds, [&](const Rows &r, int i) {
                     m_partners[qMakePair(num(r, i, QStringLiteral("InvoiceID")), txt(r, i, QStringLiteral("partnerKind")))]
                         << QStringList{txt(r, i, QStringLiteral("addrNo")), txt(r, i, QStringLiteral("addrName")),
                                        txt(r, i, QStringLiteral("addrSreet"))};
                 });
        eachById(QStringLiteral("SELECT JobOrderID,Tipi,Statu,RedreseGelisZamani FROM VLQ_Redrese WITH(NOLOCK) "
                                "WHERE JobOrderID IN (%1) ORDER BY RedreseGelisZamani DESC"),
                 ids, [&](const Rows &r, int i) {
                     const int jo = num(r, i, QStringLiteral("JobOrderID"));
                     if (!m_redress.contains(jo))
                         m_redress.insert(jo, qMakePair(num(r, i, QStringLiteral("Tipi")), num(r, i, QStringLiteral("Statu"))));
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const int id = num(ds, row, QStringLiteral("JobOrderID"));
        set(v, QStringLiteral("paymentTypeStr"), jobOrderPaymentStr(m_payments.value(id)));
        const QSet<int> invoices = m_invoices.value(id);
        if (!invoices.isEmpty()) {
            const QString type = txt(ds, row, QStringLiteral("processType")) == u"IM" ? QStringLiteral("SA") : QStringLiteral("AL");
            QSet<QStringList> distinct;
            for (int inv : invoices) {
                for (const QStringList &p : m_partners.value(qMakePair(inv, type)))
                    distinct.insert(p);
            }
            if (distinct.size() == 1)
                set(v, QStringLiteral("SaticilarStr"), QString(distinct.cbegin()->at(1) + QStringLiteral(" - ") + distinct.cbegin()->at(2)));
            else if (distinct.size() > 1)
                set(v, QStringLiteral("SaticilarStr"), QStringLiteral("ÇOKLU SATICI/ALICI"));
        }
        set(v, Deleted, deletedStr(yes(ds, row, QStringLiteral("deleted"))));
        const auto it = m_redress.constFind(id);
        if (it != m_redress.cend()) {
            const bool answered = it->second != 0;
            if (it->first != 0) {
                set(v, QStringLiteral("rdc_AciklamaStr"), answered ? QStringLiteral("DC Cevaplandı") : QStringLiteral("DC Geldi"));
                set(v, QStringLiteral("decl_statuStr"), answered ? 1 : 0);
            } else {
                set(v, QStringLiteral("rdc_AciklamaStr"),
                    answered ? QStringLiteral("Redrese Cevaplandı") : QStringLiteral("Redrese Geldi"));
                set(v, QStringLiteral("rdc_statuStr"), answered ? 1 : 0);
            }
        }
    }

private:
    QHash<int, QList<QPair<QString, QString>>> m_payments;
    QHash<int, QSet<int>> m_invoices;
    QHash<QPair<int, QString>, QList<QStringList>> m_partners;
    QHash<int, QPair<int, int>> m_redress;
};

class JobOrderLineProvider : public Provider {
public:
    JobOrderLineProvider()
        : Provider({QStringLiteral("InvoiceNoStr"), QStringLiteral("RedreseIleCikarildiStr"), QStringLiteral("removedLineStr"),
                    QStringLiteral("urgentFlagStr"), Deleted})
    {
    }
    void prepare(const Dataset &ds) override
    {
        m_invoiceNo.clear();
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceNo FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                 "ON I.invGUID = K.KeyText ORDER BY I.InvoiceID"),
                  textsOf(ds, QStringLiteral("invGUID")), [&](const Rows &r, int i) {
                       const QString g = txt(r, i, QStringLiteral("KeyText"));
                       if (!m_invoiceNo.contains(g))
                           m_invoiceNo.insert(g, txt(r, i, QStringLiteral("InvoiceNo")));
                   });
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        if (num(ds, row, QStringLiteral("JobOrderLineID")) > 0)
            set(v, QStringLiteral("InvoiceNoStr"), m_invoiceNo.value(txt(ds, row, QStringLiteral("invGUID"))));
        set(v, QStringLiteral("RedreseIleCikarildiStr"),
            yes(ds, row, QStringLiteral("RedreseIleCikarildi")) ? QStringLiteral("EVET") : QStringLiteral("-"));
        set(v, QStringLiteral("removedLineStr"),
            yes(ds, row, QStringLiteral("removedLine")) ? QStringLiteral("Çıkarıldı") : QStringLiteral("Çıkarılmadı"));
        set(v, QStringLiteral("urgentFlagStr"),
            yes(ds, row, QStringLiteral("urgentFlag")) ? QStringLiteral("Acil") : QStringLiteral("Acil Değil"));
        set(v, Deleted, deletedStr(yes(ds, row, QStringLiteral("deleted"))));
    }

private:
    QHash<QString, QString> m_invoiceNo;
};

class JobOrderLine2Provider : public Provider {
public:
    JobOrderLine2Provider()
        : Provider({QStringLiteral("addrNoStr"), QStringLiteral("addrCtryStr"), QStringLiteral("addrNameStr"),
                    QStringLiteral("addrAdresStr"), QStringLiteral("VINNUMBERStr"), QStringLiteral("ENGINENUMBERStr"),
                    QStringLiteral("itemNoStr"), QStringLiteral("hvthsCodeStr"), QStringLiteral("mdhsCodeStr"),
                    QStringLiteral("billOfLadingStr"), QStringLiteral("InvoiceNoStr"), QStringLiteral("paymentTypeStr"),
                    QStringLiteral("removedLineStr"), QStringLiteral("urgentFlagStr"), Deleted, QStringLiteral("bwhSTR")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_invoice.clear();
        m_partner.clear();
        m_line.clear();
        m_bwh.clear();
        const QSet<QString> guids = textsOf(ds, QStringLiteral("invGUID"));
        QSet<int> invoiceIds;
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceType, I.InvoiceNo, I.paymentType, I.paymentBankCode, "
                                 "I.billOfLading FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
                                 "ORDER BY I.InvoiceID "),
                  guids, [&](const Rows &r, int i) {
                       const QString g = txt(r, i, QStringLiteral("KeyText"));
                       if (m_invoice.contains(g))
                           return;
                       const int id = num(r, i, QStringLiteral("InvoiceID"));
                       invoiceIds.insert(id);
                       m_invoice.insert(g, {QString::number(id), txt(r, i, QStringLiteral("InvoiceType")),
                                            txt(r, i, QStringLiteral("InvoiceNo")), txt(r, i, QStringLiteral("paymentType")),
                                            txt(r, i, QStringLiteral("paymentBankCode")), txt(r, i, QStringLiteral("billOfLading"))});
                   });
        eachById(QStringLiteral("SELECT PartnersID, InvoiceID, %2, addrNo, addrCtry, addrName, addrSreet, addrCity "
                                "FROM VLQ_Partners WITH(NOLOCK) WHERE partnerType IN ('SA','AL') AND InvoiceID IN (%1) "
                                "ORDER BY PartnersID")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 invoiceIds, [&](const Rows &r, int i) {
                     const auto key = qMakePair(num(r, i, QStringLiteral("InvoiceID")), txt(r, i, QStringLiteral("partnerKind")));
                     if (!m_partner.contains(key))
                         m_partner.insert(key, {txt(r, i, QStringLiteral("addrNo")), txt(r, i, QStringLiteral("addrCtry")),
                                                txt(r, i, QStringLiteral("addrName")),
                                                txt(r, i, QStringLiteral("addrSreet")) + u' ' + txt(r, i, QStringLiteral("addrCity"))});
                 });
        QSet<QString> items;
        eachByKey(QStringLiteral("SELECT K.KeyText, IL.InvoiceLineID, IL.line_No, IL.hsCode, IL.itemNo, IL.VINNUMBER, "
                                 "IL.ENGINENUMBER FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
                                 "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID ORDER BY IL.InvoiceLineID"),
                  guids, [&](const Rows &r, int i) {
                       const auto key = qMakePair(txt(r, i, QStringLiteral("KeyText")), num(r, i, QStringLiteral("line_No")));
                       if (m_line.contains(key))
                           return;
                       const QString item = txt(r, i, QStringLiteral("itemNo"));
                       items.insert(item);
                       m_line.insert(key, {txt(r, i, QStringLiteral("VINNUMBER")), txt(r, i, QStringLiteral("ENGINENUMBER")), item,
                                           txt(r, i, QStringLiteral("hsCode"))});
                   });
        m_parts.load(items);
        eachByKey(QStringLiteral("SELECT DISTINCT K.KeyText, IL.line_No FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                 "ON I.invGUID = K.KeyText JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                 "JOIN VLQ_BWH AS BWH WITH(NOLOCK) ON BWH.InvoiceLineID = IL.InvoiceLineID "
                                 "WHERE ((BWH.deleted <> 1) or (BWH.deleted is null))"),
                  guids, [&](const Rows &r, int i) {
                       m_bwh.insert(qMakePair(txt(r, i, QStringLiteral("KeyText")), num(r, i, QStringLiteral("line_No"))));
                   });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const QString guid = txt(ds, row, QStringLiteral("invGUID"));
        const int lineNo = num(ds, row, QStringLiteral("line_No"));
        const auto inv = m_invoice.constFind(guid);
        if (!guid.isEmpty() && inv != m_invoice.cend()) {
            const QStringList &i = *inv;
            const QString type = i.at(1) == u"IM" ? QStringLiteral("SA") : i.at(1) == u"EX" ? QStringLiteral("AL") : QString();
            const auto p = m_partner.constFind(qMakePair(i.at(0).toInt(), type));
            if (!type.isEmpty() && p != m_partner.cend()) {
                set(v, QStringLiteral("addrNoStr"), p->at(0));
                set(v, QStringLiteral("addrCtryStr"), p->at(1));
                set(v, QStringLiteral("addrNameStr"), p->at(2));
                set(v, QStringLiteral("addrAdresStr"), p->at(3));
            }
            const auto l = m_line.constFind(qMakePair(guid, lineNo));
            if (l != m_line.cend()) {
                set(v, QStringLiteral("VINNUMBERStr"), l->at(0));
                set(v, QStringLiteral("ENGINENUMBERStr"), l->at(1));
                set(v, QStringLiteral("itemNoStr"), l->at(2));
                set(v, QStringLiteral("hvthsCodeStr"), l->at(3));
                const PartLookup::Part part = m_parts.get(l->at(2));
                if (part.found)
                    set(v, QStringLiteral("mdhsCodeStr"), NoktalariSil2(part.gtip));
            }
            set(v, QStringLiteral("billOfLadingStr"), i.at(5));
            set(v, QStringLiteral("InvoiceNoStr"), i.at(2));
            set(v, QStringLiteral("paymentTypeStr"), paymentText(i.at(3), i.at(4)));
        }
        set(v, QStringLiteral("removedLineStr"),
            yes(ds, row, QStringLiteral("removedLine")) ? QStringLiteral("Çıkarıldı") : QStringLiteral("Çıkarılmadı"));
        set(v, QStringLiteral("urgentFlagStr"),
            yes(ds, row, QStringLiteral("urgentFlag")) ? QStringLiteral("Acil") : QStringLiteral("Acil Değil"));
        set(v, Deleted, deletedStr(yes(ds, row, QStringLiteral("deleted"))));
        if (!guid.isEmpty() && lineNo > 0 && m_bwh.contains(qMakePair(guid, lineNo)))
            set(v, QStringLiteral("bwhSTR"), Tahliye);
    }

private:
    QHash<QString, QStringList> m_invoice; // id, type, number, payment type, bank code, bill of lading
    QHash<QPair<int, QString>, QStringList> m_partner;
    QHash<QPair<QString, int>, QStringList> m_line;
    QSet<QPair<QString, int>> m_bwh;
    PartLookup m_parts;
};

class JoJoLProvider : public PartFieldsProvider {
public:
    JoJoLProvider()
        : PartFieldsProvider({QStringLiteral("InvoiceNoStr"), QStringLiteral("BTBFormNoStr"), QStringLiteral("paymentTypeStr"),
                              QStringLiteral("quantityStr"), QStringLiteral("nWeightStr"), QStringLiteral("gWeightStr"),
                              QStringLiteral("amountStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        PartFieldsProvider::prepare(ds);
        m_invoice.clear();
        m_line.clear();
        QSet<int> invoiceIds;
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceNo, I.BTBFormNo, I.paymentType FROM %1 "
                                 "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText ORDER BY I.InvoiceID "),
                  textsOf(ds, QStringLiteral("invGUID")), [&](const Rows &r, int i) {
                       const QString g = txt(r, i, QStringLiteral("KeyText"));
                       if (m_invoice.contains(g))
                           return;
                       const int id = num(r, i, QStringLiteral("InvoiceID"));
                       invoiceIds.insert(id);
                       m_invoice.insert(g, {QString::number(id), txt(r, i, QStringLiteral("InvoiceNo")),
                                            txt(r, i, QStringLiteral("BTBFormNo")), txt(r, i, QStringLiteral("paymentType"))});
                   });
        eachById(QStringLiteral("SELECT InvoiceLineID, InvoiceID, line_No, nWeight, gWeight, quantity,amount FROM VLQ_InvoiceLine "
                                "WITH(NOLOCK) WHERE InvoiceID IN (%1) ORDER BY InvoiceLineID"),
                 invoiceIds, [&](const Rows &r, int i) {
                     const auto key = qMakePair(num(r, i, QStringLiteral("InvoiceID")), num(r, i, QStringLiteral("line_No")));
                     if (!m_line.contains(key))
                         m_line.insert(key, {val(r, i, QStringLiteral("quantity")), val(r, i, QStringLiteral("nWeight")),
                                             val(r, i, QStringLiteral("gWeight")), val(r, i, QStringLiteral("amount"))});
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        if (num(ds, row, QStringLiteral("JobOrderID")) > 0) {
            const auto inv = m_invoice.constFind(txt(ds, row, QStringLiteral("invGUID")));
            if (inv != m_invoice.cend()) {
                set(v, QStringLiteral("InvoiceNoStr"), inv->at(1));
                set(v, QStringLiteral("BTBFormNoStr"), inv->at(2));
                set(v, QStringLiteral("paymentTypeStr"), inv->at(3));
                const auto l = m_line.constFind(qMakePair(inv->at(0).toInt(), num(ds, row, QStringLiteral("line_No"))));
                if (l != m_line.cend()) {
                    set(v, QStringLiteral("quantityStr"), l->at(0).toDouble());
                    set(v, QStringLiteral("nWeightStr"), l->at(1).toDouble());
                    set(v, QStringLiteral("gWeightStr"), l->at(2).toDouble());
                    set(v, QStringLiteral("amountStr"), l->at(3).toDouble());
                }
            }
        }
        PartFieldsProvider::compute(ds, row, v);
    }

private:
    QHash<QString, QStringList> m_invoice; // id, number, BTB form number, payment type
    QHash<QPair<int, int>, QVariantList> m_line;
};

// Export-declaration data of an invoice line: the exporter-declaration list,
// then the invoice, then the part's master data.
class PdInvoiceLineProvider : public Provider {
public:
    PdInvoiceLineProvider()
        : Provider({QStringLiteral("ihrBeyanTipiStr"), QStringLiteral("ihrBeyanNoStr"), QStringLiteral("ihrBeyanTarihiStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_list.clear();
        m_invoice.clear();
        QSet<QStringList> pairs;
        const int note = ds.fieldIndex(QStringLiteral("delNoteNo")), item = ds.fieldIndex(QStringLiteral("itemNo"));
        for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
            const QString n = ds.value(r, note).toString();
            if (!n.isEmpty())
                pairs.insert({n, ds.value(r, item).toString()});
        }
        eachByKeys(QStringLiteral("SELECT K.Key1, K.Key2, B.IHRBEYANTIPI, B.IHRBEYANNO, B.IHRBEYANTARIHI FROM %1 "
                                  "JOIN VLQ_IhrBeyan AS B ON B.IRSALIYENO = K.Key1 AND B.PARCANO = K.Key2 ORDER BY B.IHRBEYANID"),
                   pairs, [&](const Rows &r, int i) {
                       const auto key = qMakePair(txt(r, i, QStringLiteral("Key1")), txt(r, i, QStringLiteral("Key2")));
                       if (!m_list.contains(key))
                           m_list.insert(key, {val(r, i, QStringLiteral("IHRBEYANTIPI")), val(r, i, QStringLiteral("IHRBEYANNO")),
                                               val(r, i, QStringLiteral("IHRBEYANTARIHI"))});
                   });
        eachById(QStringLiteral("SELECT InvoiceID,IHRBEYANTIPI,IHRBEYANNO,IHRBEYANTARIHI FROM VLQ_Invoice WITH(NOLOCK) "
                                "WHERE InvoiceID IN (%1)"),
                 idsOf(ds, QStringLiteral("InvoiceID")), [&](const Rows &r, int i) {
                     m_invoice.insert(num(r, i, QStringLiteral("InvoiceID")),
                                      {val(r, i, QStringLiteral("IHRBEYANTIPI")), val(r, i, QStringLiteral("IHRBEYANNO")),
                                       val(r, i, QStringLiteral("IHRBEYANTARIHI"))});
                 });
        m_parts.load(textsOf(ds, QStringLiteral("itemNo")));
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        auto put = [&](const QVariant &type, const QVariant &no, const QVariant &date) {
            set(v, QStringLiteral("ihrBeyanTipiStr"), type.isNull() ? QString() : type.toString());
            set(v, QStringLiteral("ihrBeyanNoStr"), no.isNull() ? QString() : no.toString());
            set(v, QStringLiteral("ihrBeyanTarihiStr"), Database::parseDateTime(date));
        };
        const QString itemNo = txt(ds, row, QStringLiteral("itemNo"));
        const auto listed = m_list.constFind(qMakePair(txt(ds, row, QStringLiteral("delNoteNo")), itemNo));
        if (listed != m_list.cend()) {
            put(listed->at(0), listed->at(1), listed->at(2));
            if (!listed->at(0).toString().isEmpty())
                return;
        }
        const auto inv = m_invoice.constFind(num(ds, row, QStringLiteral("InvoiceID")));
        if (inv != m_invoice.cend() && !inv->at(0).toString().isEmpty()) {
            put(inv->at(0), inv->at(1), inv->at(2));
            return;
        }
        const PartLookup::Part p = m_parts.get(itemNo);
        if (p.found && !p.beyanTipi.isEmpty()) {
            set(v, QStringLiteral("ihrBeyanTipiStr"), p.beyanTipi);
            set(v, QStringLiteral("ihrBeyanNoStr"), p.beyanNo);
            set(v, QStringLiteral("ihrBeyanTarihiStr"), p.beyanTarihi);
        }
    }

private:
    QHash<QPair<QString, QString>, QVariantList> m_list;
    QHash<int, QVariantList> m_invoice;
    PartLookup m_parts;
};

// ------------------------------------------------------------------ pre-declarations

class PreDeclarationLineProvider : public Provider {
public:
    explicit PreDeclarationLineProvider(bool second)
        : Provider(second ? QStringList{QStringLiteral("InvoiceLineStr"), QStringLiteral("InvoiceNoStr"),
                                        QStringLiteral("invGUIDStr"), QStringLiteral("itemNoStr"), QStringLiteral("paymentTypeStr"),
                                        QStringLiteral("jobOrderLineStr"), QStringLiteral("HVTJobOrderIDStr"),
                                        QStringLiteral("JobOrderIDStr"), QStringLiteral("lineFOCFlagStr"), QStringLiteral("bwhStr")}
                          : QStringList{QStringLiteral("InvoiceLineStr"), QStringLiteral("InvoiceNoStr"),
                                        QStringLiteral("invGUIDStr"), QStringLiteral("itemNoStr"), QStringLiteral("paymentTypeStr"),
                                        QStringLiteral("jobOrderLineStr"), QStringLiteral("HVTJobOrderIDStr"),
                                        QStringLiteral("JobOrderIDStr"), QStringLiteral("lineFOCFlagStr"),
                                        QStringLiteral("BirlestirilmesinStr"), QStringLiteral("MDBirleştirilmesinStr")}),
          m_second(second)
    {
    }

    void prepare(const Dataset &ds) override
    {
        m_invoiceLines.clear();
        m_jobOrderLines.clear();
        m_bwh.clear();
        m_noMerge.clear();
        eachById(QStringLiteral("SELECT IL.InvoiceLineID, IL.line_No, IL.itemNo, I.InvoiceNo, I.invGUID, I.paymentType "
                                "FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                "ON I.InvoiceID = IL.InvoiceID WHERE IL.InvoiceLineID IN (%1)"),
                 idsOf(ds, QStringLiteral("InvoiceLineID")), [&](const Rows &r, int i) {
                     m_invoiceLines.insert(num(r, i, QStringLiteral("InvoiceLineID")),
                                           {txt(r, i, QStringLiteral("line_No")), txt(r, i, QStringLiteral("InvoiceNo")),
                                            txt(r, i, QStringLiteral("invGUID")), txt(r, i, QStringLiteral("itemNo")),
                                            txt(r, i, QStringLiteral("paymentType"))});
                 });
        eachById(QStringLiteral("SELECT JOL.JobOrderLineID, JOL.jobOrderLine, JO.JobOrderID, JO.HVTJobOrderID "
                                "FROM VLQ_JobOrderLine AS JOL WITH(NOLOCK) LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) "
                                "ON JO.JobOrderID = JOL.JobOrderID WHERE JOL.JobOrderLineID IN (%1)"),
                 idsOf(ds, QStringLiteral("jobOrderLineID")), [&](const Rows &r, int i) {
                     m_jobOrderLines.insert(num(r, i, QStringLiteral("JobOrderLineID")),
                                            {txt(r, i, QStringLiteral("jobOrderLine")), txt(r, i, QStringLiteral("HVTJobOrderID")),
                                             txt(r, i, QStringLiteral("JobOrderID"))});
                 });
        if (m_second) {
            m_bwh = bwhKeys(QStringLiteral("PreDeclarationLineID"), idsOf(ds, QStringLiteral("PreDeclarationLineID")), true);
        } else {
            QSet<QString> items;
            for (const QStringList &l : std::as_const(m_invoiceLines)) {
                if (!l.at(3).trimmed().isEmpty())
                    items.insert(l.at(3));
            }
            eachByKey(QStringLiteral("SELECT K.KeyText, M.BIRLESTIRILMESIN FROM %1 JOIN VLQ_MASTERDATA AS M WITH(NOLOCK) "
                                     "ON M.PARCAKODU = K.KeyText"),
                      items, [&](const Rows &r, int i) {
                           const QString code = txt(r, i, QStringLiteral("KeyText"));
                           if (!m_noMergeSeen.contains(code)) {
                               m_noMergeSeen.insert(code);
                               if (txt(r, i, QStringLiteral("BIRLESTIRILMESIN")).toUpper() == u"X")
                                   m_noMerge.insert(code);
                           }
                       });
            m_noMergeSeen.clear();
        }
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        QString itemNo;
        const int invoiceLineId = num(ds, row, QStringLiteral("InvoiceLineID"));
        if (invoiceLineId > 0) {
            const auto it = m_invoiceLines.constFind(invoiceLineId);
            if (it != m_invoiceLines.cend()) {
                set(v, QStringLiteral("InvoiceLineStr"), it->at(0));
                set(v, QStringLiteral("InvoiceNoStr"), it->at(1));
                set(v, QStringLiteral("invGUIDStr"), it->at(2));
                set(v, QStringLiteral("itemNoStr"), it->at(3));
                set(v, QStringLiteral("paymentTypeStr"), it->at(4));
                itemNo = it->at(3);
            }
        }
        const int jolId = num(ds, row, QStringLiteral("jobOrderLineID"));
        if (jolId > 0) {
            const auto it = m_jobOrderLines.constFind(jolId);
            if (it != m_jobOrderLines.cend()) {
                set(v, QStringLiteral("jobOrderLineStr"), it->at(0));
                set(v, QStringLiteral("HVTJobOrderIDStr"), it->at(1));
                if (m_second)
                    set(v, QStringLiteral("JobOrderIDStr"), it->at(2));
                else
                    set(v, QStringLiteral("JobOrderIDStr"), it->at(2).toInt());
            }
        }
        const int id = num(ds, row, QStringLiteral("PreDeclarationLineID"));
        if (id > 0)
            set(v, QStringLiteral("lineFOCFlagStr"), lineFOCFlagStr(txt(ds, row, QStringLiteral("lineFOCFlag"))));
        if (m_second) {
            if (m_bwh.contains(id))
                set(v, QStringLiteral("bwhStr"), Tahliye);
        } else {
            set(v, QStringLiteral("BirlestirilmesinStr"),
                yes(ds, row, QStringLiteral("Birlestirilmesin")) ? QStringLiteral("X") : QString());
            set(v, QStringLiteral("MDBirleştirilmesinStr"),
                !itemNo.trimmed().isEmpty() && m_noMerge.contains(itemNo) ? QStringLiteral("X") : QString());
        }
    }

private:
    bool m_second;
    QHash<int, QStringList> m_invoiceLines;
    QHash<int, QStringList> m_jobOrderLines;
    QSet<int> m_bwh;
    QSet<QString> m_noMerge, m_noMergeSeen;
};

class PreDeclarationProvider : public Provider {
    static QStringList allFields()
    {
        return stepFields()
               + QStringList{QStringLiteral("EksikPaketSrt"), QStringLiteral("SorumluPersonelAdi"),
                             QStringLiteral("TovanDekontNo"), QStringLiteral("TovanDosyaIDStr"), QStringLiteral("tescilNoStr"),
                             QStringLiteral("tescilTarihiStr"), QStringLiteral("TovanFaturaIDStr"),
                             QStringLiteral("PreDeclarationNoStr"), QStringLiteral("bwhStr")};
    }

public:
    PreDeclarationProvider() : Provider(allFields()) {}

    void prepare(const Dataset &ds) override
    {
        m_steps.clear();
        m_jobOrders.clear();
        m_users.clear();
        m_dekont.clear();
        m_dosya.clear();
        m_fatura.clear();
        const QSet<int> ids = idsOf(ds, QStringLiteral("PreDeclarationID"));
        eachById(QStringLiteral("SELECT MR.RelationRecordID,M.ActionCode,M.InOut,M.HVTJobOrderID FROM VLQ_MessageRelation AS MR "
                                "WITH(NOLOCK) LEFT JOIN VLQ_Message AS M WITH(NOLOCK) ON MR.MessageID = M.MessageID "
                                "WHERE (MR.RelationType = 'DECL' OR MR.RelationType = 'PDECL') AND M.Status = 1 "
                                "AND MR.RelationRecordID IN (%1) ORDER BY MR.MessageRelationID"),
                 ids, [&](const Rows &r, int i) {
                     m_steps[num(r, i, QStringLiteral("RelationRecordID"))]
                         << JournalStep{txt(r, i, QStringLiteral("ActionCode")), txt(r, i, QStringLiteral("InOut")),
                                        txt(r, i, QStringLiteral("HVTJobOrderID"))};
                 });
        QSet<int> withSteps;
        for (auto it = m_steps.cbegin(); it != m_steps.cend(); ++it)
            withSteps.insert(it.key());
        eachById(QStringLiteral("SELECT DISTINCT PDL.PreDeclarationID, JO.HVTJobOrderID FROM VLQ_PreDeclarationLine AS PDL "
                                "WITH(NOLOCK) LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = "
                                "PDL.jobOrderLineID LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                                "WHERE PDL.PreDeclarationID IN (%1)"),
                 withSteps, [&](const Rows &r, int i) {
                     m_jobOrders[num(r, i, QStringLiteral("PreDeclarationID"))] << txt(r, i, QStringLiteral("HVTJobOrderID"));
                 });
        eachById(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)"),
                 idsOf(ds, QStringLiteral("SorumluPersonelID")), [&](const Rows &r, int i) {
                     m_users.insert(num(r, i, QStringLiteral("KULLANICIID")), txt(r, i, QStringLiteral("ADISOYADI")));
                 });
        eachById(QStringLiteral("SELECT FTDEKONTID,FTDSIRANO,FTDTARIH FROM FTDEKONT WITH(NOLOCK) WHERE FTDEKONTID IN (%1)"),
                 idsOf(ds, QStringLiteral("TovanDekontID")), [&](const Rows &r, int i) {
                     m_dekont.insert(num(r, i, QStringLiteral("FTDEKONTID")), num(r, i, QStringLiteral("FTDSIRANO")));
                 });
        eachById(QStringLiteral("SELECT DOSYAID,DOSYAYIL,DOSYANO,TESCILNO,TESCILTARIHI,CIKISTAKIARACINKIMLIGI FROM DOSYALAR "
                                "WITH(NOLOCK) WHERE DOSYAID IN (%1)"),
                 idsOf(ds, QStringLiteral("TovanDosyaID")), [&](const Rows &r, int i) {
                     const QDateTime t = Database::parseDateTime(val(r, i, QStringLiteral("TESCILTARIHI")));
                     m_dosya.insert(num(r, i, QStringLiteral("DOSYAID")),
                                    {evrakNoFormatla(num(r, i, QStringLiteral("DOSYAYIL")), num(r, i, QStringLiteral("DOSYANO"))),
                                     txt(r, i, QStringLiteral("TESCILNO")),
                                     dateTimeText(t)});
                 });
        eachById(QStringLiteral("SELECT FTFATURAID,FTFATURASERI,FTFATURANO,FTFATURATARIHI,EFATURATYPE,EFATURAINVOICEID FROM "
                                "FTFATURA WITH(NOLOCK) WHERE FTFATURAID IN (%1)"),
                 idsOf(ds, QStringLiteral("TovanFaturaID")), [&](const Rows &r, int i) {
                     m_fatura.insert(num(r, i, QStringLiteral("FTFATURAID")),
                                     tovanFaturaStr(txt(r, i, QStringLiteral("FTFATURASERI")), txt(r, i, QStringLiteral("FTFATURANO")),
                                                    val(r, i, QStringLiteral("EFATURATYPE")),
                                                    txt(r, i, QStringLiteral("EFATURAINVOICEID"))));
                 });
        m_bwh.clear();
        eachById(QStringLiteral("SELECT DISTINCT PDL.PreDeclarationID FROM VLQ_BWH AS BWH WITH(NOLOCK) JOIN VLQ_PreDeclarationLine "
                                "AS PDL WITH(NOLOCK) ON PDL.PreDeclarationLineID = BWH.PreDeclarationLineID WHERE "
                                "PDL.PreDeclarationID IN (%1) AND ((BWH.deleted <> 1) or (BWH.deleted is null))"),
                 ids, [&](const Rows &r, int i) { m_bwh.insert(num(r, i, QStringLiteral("PreDeclarationID"))); });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const int id = num(ds, row, QStringLiteral("PreDeclarationID"));
        if (id > 0) {
            const auto found = m_steps.constFind(id);
            const QList<JournalStep> steps = found == m_steps.cend() ? QList<JournalStep>() : *found;
            for (const JournalStep &s : steps) {
                const QString f = stepField(s.actionCode);
                if (!f.isEmpty())
                    set(v, f, QStringLiteral("X"));
            }
            if (!steps.isEmpty() && eksikPaket(steps, m_jobOrders.value(id)))
                set(v, QStringLiteral("EksikPaketSrt"), QStringLiteral("X"));
            if (m_bwh.contains(id))
                set(v, QStringLiteral("bwhStr"), Tahliye);
        }
        const int user = num(ds, row, QStringLiteral("SorumluPersonelID"));
        if (user > 0)
            set(v, QStringLiteral("SorumluPersonelAdi"), m_users.value(user));
        const int dekont = num(ds, row, QStringLiteral("TovanDekontID"));
        if (dekont > 0 && m_dekont.contains(dekont))
            set(v, QStringLiteral("TovanDekontNo"), m_dekont.value(dekont));
        const int dosya = num(ds, row, QStringLiteral("TovanDosyaID"));
        if (dosya > 0 && m_dosya.contains(dosya)) {
            const QStringList d = m_dosya.value(dosya);
            set(v, QStringLiteral("TovanDosyaIDStr"), d.at(0));
            set(v, QStringLiteral("tescilNoStr"), d.at(1));
            set(v, QStringLiteral("tescilTarihiStr"), d.at(2));
        }
        const int fatura = num(ds, row, QStringLiteral("TovanFaturaID"));
        if (fatura > 0)
            set(v, QStringLiteral("TovanFaturaIDStr"), m_fatura.value(fatura));
        set(v, QStringLiteral("PreDeclarationNoStr"),
            ReferansNoOlustur2(num(ds, row, QStringLiteral("PreDeclarationYear")), num(ds, row, QStringLiteral("PreDeclarationNo"))));
    }

private:
    QHash<int, QList<JournalStep>> m_steps;
    QHash<int, QStringList> m_jobOrders;
    QHash<int, QString> m_users;
    QHash<int, int> m_dekont;
    QHash<int, QStringList> m_dosya;
    QHash<int, QString> m_fatura;
    QSet<int> m_bwh;
};

} // namespace

std::shared_ptr<CalcProvider> calcProviderFor(const QString &queryName)
{
    static const QSet<QString> codeTables = {
        u"AQVLQ_IsBirimleri"_qs,    u"AQVLQ_BeyanTurleri"_qs,    u"AQVLQ_HatTurleri"_qs,
        u"AQVLQ_MasrafTipleri"_qs,  u"AQVLQ_UretimYerleri"_qs,   u"AQVLQ_MuhatapTurleri"_qs,
        u"AQVLQ_FiyatlandirmaKosullari"_qs, u"AQVLQ_OlcuBirimleri"_qs, u"AQVLQ_OperasyonGruplari"_qs,
        u"AQVLQ_GelisGonderimAmaci"_qs,
    };
    if (codeTables.contains(queryName))
        return std::make_shared<IptalProvider>();
    const QString &n = queryName;
    if (n == u"AQVLQ_Invoice")
        return std::make_shared<InvoiceProvider>();
    if (n == u"AQVLQ_Partners" || n == u"AQVLQ_joPartners")
        return std::make_shared<PartnersProvider>();
    if (n == u"AQVLQ_InvAddCosts")
        return std::make_shared<InvAddCostsProvider>();
    if (n == u"AQVLQ_InvoiceLine")
        return std::make_shared<InvoiceLineProvider>(false);
    if (n == u"AQVLQ_InvoiceLine2")
        return std::make_shared<InvoiceLineProvider>(true);
    if (n == u"AQVLQ_Inv_InvLines")
        return std::make_shared<PartFieldsProvider>();
    if (n == u"AQVLQ_JobOrder")
        return std::make_shared<JobOrderProvider>();
    if (n == u"AQVLQ_JobOrderLine")
        return std::make_shared<JobOrderLineProvider>();
    if (n == u"AQVLQ_JobOrderLine2")
        return std::make_shared<JobOrderLine2Provider>();
    if (n == u"AQVLQ_Jo_JoL")
        return std::make_shared<JoJoLProvider>();
    if (n == u"AQVLQ_pdInvoiceLine")
        return std::make_shared<PdInvoiceLineProvider>();
    if (n == u"AQVLQ_FaturaBelgeler" || n == u"AQVLQ_KalemBelgeler")
        return std::make_shared<DocumentsProvider>();
    if (n == u"AQVLQ_BWH")
        return std::make_shared<BwhProvider>();
    if (n == u"AQVLQ_DIIBBakiyeRapor")
        return std::make_shared<DiibProvider>();
    if (n == u"AQVLQ_PermissionInformation" || n == u"AQVLQ_PermissionInformationALL")
        return std::make_shared<PermissionProvider>();
    if (n == u"AQVLQ_ParcaVergiRapor")
        return std::make_shared<ParcaVergiRaporProvider>();
    if (n == u"AQVLQ_PreDeclarationLine")
        return std::make_shared<PreDeclarationLineProvider>(false);
    if (n == u"AQVLQ_PreDeclarationLine2")
        return std::make_shared<PreDeclarationLineProvider>(true);
    if (n == u"AQVLQ_PreDeclaration")
        return std::make_shared<PreDeclarationProvider>();
    if (n == u"AQVLQ_Alarm")
        return std::make_shared<AlarmProvider>();
    if (n == u"AQVLQ_AlarmEtkilenen")
        return std::make_shared<AlarmEtkilenenProvider>();
    if (n == u"AQVLQ_RoyaltiLisans")
        return std::make_shared<RoyaltiProvider>();
    return nullptr;
}
