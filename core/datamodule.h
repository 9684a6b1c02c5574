#pragma once
// The one data module of the program. It owns the database connection, the
// scratch queries and the named queries, and carries the public fields that
// every window reads and writes: the logged-on user, the program folder and
// versions, the loaded settings, the pick-list parameters, the hand-over
// values between windows and the switches of the bulk sending.

#include "core/config.h"
#include "core/dataset.h"
#include "core/db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

// One entry of the named-query catalogue.
struct NamedQueryDef {
    const char *name;
    const char *sql;
    const char *param;     // parameter name, empty when none
    int timeout;           // seconds
    const char *baseTable; // edits are written here; empty for read-only queries
    const char *key;       // key column of the base table
    bool textParam = false;
};

class TDM1 {
public:
    TDM1();
    ~TDM1();
    TDM1(const TDM1 &) = delete;
    TDM1 &operator=(const TDM1 &) = delete;

    // The start-up; returns false when it ended the program (the reason was
    // already shown). args are the command-line arguments without the program.
    bool DataModuleCreate(const QStringList &args, const QString &executableDir);
    void DataModuleDestroy();

    // --- connection and scratch objects
    Database TovanDB;
    Dataset &QryGenel();
    Dataset &QryGenel2();
    Dataset &IMQuery();
    Dataset &DsSabitler();
    Dataset &DsGuncelle();
    Dataset &DsExeUpgrade();

    // A named query of the catalogue (AQVLQ_Invoice, ...), created on first use.
    Dataset &query(const QString &name);
    static const std::vector<NamedQueryDef> &namedQueries();

    // --- logged-on user and sending mode
    int KullaniciId = 0;
    QString KullaniciLOGON;
    QString KullaniciADI;
    int SuperKullanici = 0;
    bool LogonOK = false;
    bool CalismaTipi = false;

    // --- program folder, versions and live/test switch
    QString AppPath;
    QString Uyarlama;
    QString Derleme;
    QString OncekiDerleme;
    int TestProd = 0;

    // --- connection configuration
    QString SunucuAdi;
    QString DatabaseAdi;
    QString DatabaseKullanici;
    QString DatabaseSifre;
    QString FirmaKey;
    ConnectionConfig Connection; // the whole configuration as read
    CipherSettings Kripto;       // the cipher's keys and period

    // --- settings of the declaration product's SABITLER
    QString LOKASYONADI;
    // What the selection window works on ("INVSELECT" or "JOSELECT"); kept
    // apart from LOKASYONADI so the location name survives a selection.
    QString SecimModu;
    bool DOMAINUSERKULLANILACAK = false;
    bool IKDV_2018_11799_KONTROL = false;
    bool IKDV_2018_11973_KONTROL = false;
    bool KILITYONETIMIAKTIF = false;

    // --- settings of VLQ_SABITLER
    QString SBT_GUMRUKMUSAVIRIKODU, SBT_SIRKETKODU, SBT_SIRKETADI, SBT_CALISILANBANKAKODU, SBT_STD_EXPORTGUMRUK;
    int SBT_STD_YURTICIADRESID = 0, SBT_STD_YURTDISIADRESID = 0, SBT_GUMRUKMUSAVIRIADRESID = 0, STD_MALIMUSAVIRADRESID = 0;
    QString STD_SUPALANPALETLOKASYONU, STD_SUPALANPALETLOKASYONU2, STD_SUPALANPALETLOKASYONU3;
    QString SBT_STD_IMPORTGUMRUK, SBT_STD_PALETLOKASYONU, SBT_SUPALANKODU, STD_FATURADANIZINVERILENREJIMLER, HVTANTREPOKODU;
    QString STD_TAREKSBASVURULANYER;
    int STD_NAKLIYECIADRESID = 0;
    bool STD_CBUFAZI = false;
    QString STD_MAILTO, STD_MAILSUBJECT;
    QString STD_VALDRESTWSADRES;
    QString WSA_IMPEXP, WSA_DECLARATION, WSA_CBFEE, WSA_IMPEXPTEST, WSA_DECLARATIONTEST, WSA_CBFEETEST;
    bool DOVIZHESAPLAMAZORUNLU = false, ITHALAT9999KONTROL = false, STEP5KONTROL = false;

    // --- service credentials, refreshed by each sender just before a call
    QString RioUser;
    QString RioPassword;

    // --- pick-list parameters
    QString SecimTablo, SecimListelenecek, SecimDonecekAlan, SecimEkranBaslik, SecimSonucu;
    bool SecimTrkli = false;
    int SecimAdresTuru = 0;
    int SecimBeyanTuru = 0;

    // --- hand-over between windows
    int KayitID = 0;
    int KayitID2 = 0;
    bool FormOnlyInfo = false;
    QList<int> master, detail, jomaster, jodetail;
    int Inv_InvType = 0;
    int Jo_ProcessType = 0;
    QString permissionStat;
    // Where the bonded-warehouse window was opened from ("invoiceline", "predeclarationline", ...).
    QString bwhLokasyon;
    // A record window opened through the window registry: whether it creates
    // a new row and its caption; the record whose message history is shown.
    bool AcilanYeniKayit = false;
    QString AcilanBaslik;
    QString RelationType;
    int RelationRecordId = 0;
    bool Show_InvoiceCalculated = false;
    bool YeniMasrafFirma = false;
    QString BeyanTuru;
    QDateTime KuraEsasTarih;

    // --- bulk sending
    bool tm_im_Step_T = false, tm_im_Step_2 = false, tm_im_Step_6 = false, tm_im_Step_7 = false,
         tm_im_Step_R = false, tm_im_Step_Beyanname = false, tm_im_Step_CBFee = false,
         tm_im_Step_BeyannameIptal = false;
    bool tm_ex_Step_BeyannameTescili = false, tm_ex_Step_BeyannameKapanis = false, tm_ex_Step_INTAC = false,
         tm_ex_Step_Beyanname = false, tm_ex_Step_CBFee = false;
    bool tm_cb_tekrargonderme = false;
    bool Global_AutoSend = false;

    // Found flag of the master-data look-up of the invoice-line calculated fields.
    bool DegerBulundu = false;

private:
    Dataset &scratch(std::unique_ptr<Dataset> &slot, const char *name, int timeout);
    std::unique_ptr<Dataset> m_qryGenel, m_qryGenel2, m_imQuery, m_dsSabitler, m_dsGuncelle, m_dsExeUpgrade;
    std::map<QString, std::unique_ptr<Dataset>> m_named;
};

// The process-wide instance; null before the program block creates it.
extern TDM1 *DM1;
