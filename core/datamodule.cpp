/*
 * Brings the program up in a fixed order and owns the connection and the datasets that run on it.
 * DataModuleCreate finds the program folder, reads the cipher and connection settings and opens
 * TovanDB; only then do the registered hooks run, for schema, update, settings and logon. A false
 * return from it means the program must not go on. Datasets are built on first request and kept
 * until DataModuleDestroy, which releases them before it closes the connection.
 */
#include "core/datamodule.h"

#include "core/calc/providers.h"
#include "core/cipher.h"
#include "core/db/schema.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "core/startup.h"

#include <QDir>

TDM1 *DM1 = nullptr;

StartupHooks &startupHooks()
{
    // A local static is constructed on the first call, so hooks can be registered even before
    // main() starts.
    static StartupHooks hooks;
    return hooks;
}

namespace {
const QString ConnectionFailed = QStringLiteral(
    "HATA: Veritabanı bağlantısı kurulamadı! Lütfen bağlantı ayarlarınızı kontrol ediniz...");
} // namespace

TDM1::TDM1() = default;

TDM1::~TDM1()
{
    DataModuleDestroy();
    // The global pointer is cleared only if it still refers to this instance.
    if (DM1 == this)
        DM1 = nullptr;
}

Dataset &TDM1::scratch(std::unique_ptr<Dataset> &slot, const char *name, int timeout)
{
    // Name and timeout take effect only when the slot is filled; later calls return the same
    // dataset in whatever state its last user left it.
    if (!slot) {
        slot = std::make_unique<Dataset>(TovanDB, QString::fromLatin1(name));
        slot->setTimeout(timeout);
    }
    return *slot;
}

Dataset &TDM1::QryGenel() { return scratch(m_qryGenel, "QryGenel", 45); }
Dataset &TDM1::QryGenel2() { return scratch(m_qryGenel2, "QryGenel2", 45); }
Dataset &TDM1::IMQuery() { return scratch(m_imQuery, "IMQuery", 45); }

Dataset &TDM1::DsSabitler()
{
    Dataset &d = scratch(m_dsSabitler, "DsSabitler", 45);
    // Only an empty statement gets the default, so SQL that a caller has put in its place is kept.
    if (d.sql().isEmpty())
        d.setSql(QStringLiteral("SELECT * FROM SABITLER"));
    return d;
}

Dataset &TDM1::DsGuncelle()
{
    Dataset &d = scratch(m_dsGuncelle, "DsGuncelle", 45);
    if (d.sql().isEmpty())
        d.setSql(QStringLiteral("SELECT ACTIVKEYID,GUNCELLEEXE, GUNCELLEEXEDATETIME,GUNCELLEEXESIZE FROM ACTIVKEY"));
    return d;
}

Dataset &TDM1::DsExeUpgrade()
{
    Dataset &d = scratch(m_dsExeUpgrade, "DsExeUpgrade", 45);
    if (d.sql().isEmpty())
        d.setSql(QStringLiteral("SELECT * FROM EXEUPGRADE Where NAME = :NAME"));
    return d;
}

Dataset &TDM1::query(const QString &name)
{
    auto it = m_named.find(name);
    // Callers share one dataset per name. The reference stays valid until DataModuleDestroy, as
    // the map holds the dataset by pointer.
    if (it != m_named.end())
        return *it->second;
    for (const NamedQueryDef &def : namedQueries()) {
        if (name != QLatin1String(def.name))
            continue;
        auto ds = std::make_unique<Dataset>(TovanDB, name, QString::fromUtf8(def.sql));
        ds->setTimeout(def.timeout);
        ds->setDesignSql(QString::fromUtf8(def.sql));
        // Tests the first character: a read-only query has an empty string here, not a null
        // pointer.
        if (*def.baseTable)
            ds->setBaseTable(QString::fromLatin1(def.baseTable), QString::fromLatin1(def.key));
        // Grids that set no caption of their own show the schema's captions
        // and those of the calculated fields.
        QHash<QString, QString> captions;
        QHash<QString, Dataset::Display> display;
        if (const Schema::Table *table = Schema::findTable(ds->baseTable())) {
            for (const Schema::Column &c : table->columns) {
                if (!c.caption.isEmpty())
                    captions.insert(c.name, c.caption);
                if (c.type == Schema::Type::DateTime)
                    display.insert(c.name, Dataset::Display::DateTime);
                else if (c.type == Schema::Type::Numeric)
                    display.insert(c.name, Dataset::Display::Amount);
            }
        }
        ds->setDisplay(display);
        // Inserted after the schema's captions, so the calculated field's label wins where both
        // name the same field.
        captions.insert(calcCaptionsFor(name));
        ds->setCaptions(captions);
        ds->setCalcProvider(calcProviderFor(name));
        Dataset &ref = *ds;
        m_named.emplace(name, std::move(ds));
        return ref;
    }
    throw DbError(QStringLiteral("Tanımsız sorgu: %1").arg(name));
}

bool TDM1::DataModuleCreate(const QStringList &args, const QString &executableDir)
{
    Dialogs &dialogs = Ports::dialogs();

    // 1. Version and mode.
    Uyarlama = QStringLiteral("1.0");
    Derleme = QStringLiteral("498");
    OncekiDerleme = QStringLiteral("497");
    CalismaTipi = true;
    SunucuAdi.clear();
    DatabaseAdi.clear();
    DatabaseKullanici.clear();
    DatabaseSifre.clear();
    FirmaKey.clear();

    // 2. Program folder; 3. live/test switch.
    AppPath = ProgramFolder(args, executableDir);
    TestProd = TestProdOku(AppPath);

    // 4. Connection.
    try {
        Kripto = readCipherSettings(AppPath);
        // readConnectionConfig sets the period only when it deciphers a stored password, so it is
        // set here for later users of SifreleCoz in any case.
        Cipher::setCounterPeriod(Kripto.counterPeriod);
        Connection = readConnectionConfig(AppPath, Kripto);
    } catch (const ConfigError &e) {
        dialogs.error(ConnectionFailed + u'\n' + e.text);
        return false;
    }
    try {
        if (Connection.driver == ConnectionConfig::Driver::Sqlite) {
            DatabaseAdi = Connection.sqliteFile;
            TovanDB.openSqlite(Connection.sqliteFile);
        } else {
            const AuthMode mode = authMode(Connection, AppPath);
            if (mode == AuthMode::DirectoryPassword) {
                // Has to run before the fields are copied and the string is built below, as it
                // replaces user and password in Connection.
                readPasUtil(Connection, AppPath, Kripto);
                // The box gets the masked string; the one with the real password is built
                // separately for openOdbc().
                dialogs.information(odbcConnectionString(Connection, mode, true)
                                    + QStringLiteral("\nÇalışılan dizin: ") + AppPath);
            }
            SunucuAdi = Connection.server;
            DatabaseAdi = Connection.database;
            DatabaseKullanici = Connection.user;
            DatabaseSifre = Connection.password;
            TovanDB.openOdbc(odbcConnectionString(Connection, mode));
        }
        FirmaKey = Connection.firmKey;
    } catch (const ConfigError &e) {
        // Reached when PasUtil.ini cannot be read or odbcQuote meets a NUL.
        dialogs.error(ConnectionFailed + u'\n' + e.text);
        return false;
    } catch (const DbError &e) {
        dialogs.error(ConnectionFailed + u'\n' + e.text());
        return false;
    }

    // Steps 5 to 14: any error ends the start-up in the general error box.
    const StartupHooks &hooks = startupHooks();
    auto notReady = [&](const QString &what) {
        dialogs.error(QStringLiteral("HATA: Başlangıç adımı hazır değil: %1\nProgram kapatılıyor.").arg(what));
        return false;
    };
    try {
        // This hook is optional and runs for SQLite only; a missing hook in the steps below ends
        // the start-up through notReady.
        if (TovanDB.isSqlite() && hooks.declarationProductTables)
            hooks.declarationProductTables(TovanDB);

        // 5-8. Tables, column upgrades, default plants, indexes.
        if (!hooks.schema)
            return notReady(QStringLiteral("tabloların oluşturulması"));
        hooks.schema(TovanDB);

        // 9. Updater; 10. build check.
        if (!hooks.updater || !hooks.buildCheck)
            return notReady(QStringLiteral("güncelleme denetimi"));
        hooks.updater(*this);
        if (!hooks.buildCheck(*this))
            return false;

        // 11. Settings.
        if (!hooks.settings)
            return notReady(QStringLiteral("ayarların yüklenmesi"));
        hooks.settings(*this);

        // 12. Location and domain flag.
        Dataset &s = DsSabitler();
        s.close();
        s.open();
        // An empty SABITLER is no error: the location stays blank and the flag false.
        if (!s.isEmpty()) {
            LOKASYONADI = s.text(QStringLiteral("LOKASYONADI"));
            DOMAINUSERKULLANILACAK = s.boolean(QStringLiteral("DOMAINUSERKULLANILACAK"));
        } else {
            LOKASYONADI.clear();
            DOMAINUSERKULLANILACAK = false;
        }
        s.close();

        // 13. Logon.
        if (!hooks.logon)
            return notReady(QStringLiteral("kullanıcı girişi"));
        // Cleared first, so that the start-up goes on only if the logon hook sets it; otherwise it
        // ends without a message from here.
        LogonOK = false;
        hooks.logon(*this);
        if (!LogonOK)
            return false;

        // 14. Record-lock switch.
        KilitYonetimiOku();
    } catch (const DbError &e) {
        dialogs.error(e.text());
        return false;
    } catch (const ConfigError &e) {
        dialogs.error(e.text);
        return false;
    } catch (const std::exception &e) {
        // ConfigError derives from std::runtime_error, so its own handler has to stand before this
        // one.
        dialogs.error(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TDM1::DataModuleDestroy()
{
    // The datasets were created on TovanDB, so they go first. References handed out by query() and
    // the scratch accessors are dead after this.
    m_named.clear();
    m_qryGenel.reset();
    m_qryGenel2.reset();
    m_imQuery.reset();
    m_dsSabitler.reset();
    m_dsGuncelle.reset();
    m_dsExeUpgrade.reset();
    TovanDB.close();
}
