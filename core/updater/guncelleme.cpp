/*
 * Keeps the updater file in step with the copy in the database, and offers to start it when the
 * published build differs from the program on disk. GuncelleUpgradeCheck compares size and time
 * and rewrites the updater. DerlemeKontrol makes a similar comparison for the program, asks the
 * user, checks the updater's SHA-256 and launches it. Both take file names from Guncelleme.ini in
 * the program folder. The refresh belongs before the build check, so that the check meets the
 * current updater.
 */
#include "core/updater/guncelleme.h"

#include "core/config.h"
#include "core/datamodule.h"
#include "core/ports/ownerfiles.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/updater/formGuncellemeSorusu.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

#ifdef Q_OS_WIN
constexpr const char *DefaultUpdater = "guncelle.exe";
constexpr const char *DefaultProgram = "Valdrest.exe";
#else
constexpr const char *DefaultUpdater = "guncelle";
constexpr const char *DefaultProgram = "valdrest";
#endif

QString refusal(const QString &why)
{
    return QStringLiteral("HATA: Güncelleme programı doğrulanamadığı için başlatılmadı. ") + why;
}

// Checks the updater file against the installation's trusted checksum; the
// refusal text when it does not match.
QString verify(const QString &file, const GuncellemeAyarlari &s)
{
    // A missing checksum refuses the start; it does not switch the check off.
    if (s.guncelleyiciOzeti.isEmpty())
        return refusal(QStringLiteral("Kurulum ayarlarında (Guncelleme.ini) güvenilen özet tanımlı değil."));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return refusal(QStringLiteral("Dosya okunamadı: ") + file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    // toHex gives lower-case digits, and GuncellemeAyarlariOku lower-cases the configured text, so
    // the case used in the ini file does not matter.
    if (hash.result().toHex() != s.guncelleyiciOzeti)
        return refusal(QStringLiteral("Dosyanın özeti kurulum ayarlarındaki (Guncelleme.ini) özetle uyuşmuyor."));
    return {};
}
} // namespace

GuncellemeAyarlari GuncellemeAyarlariOku(const QString &appPath)
{
    GuncellemeAyarlari s;
    s.guncelleyici = QString::fromLatin1(DefaultUpdater);
    s.program = QString::fromLatin1(DefaultProgram);
    const QString file = appPath + QStringLiteral("Guncelleme.ini");
    // Without the file the default names stand and the checksum stays empty, so verify refuses
    // every updater.
    if (!QFileInfo::exists(file))
        return s;
    const IniFile ini(file);
    const QString section = QStringLiteral("Guncelleme");
    s.guncelleyici = ini.value(section, QStringLiteral("GuncelleyiciDosyasi"), s.guncelleyici);
    s.program = ini.value(section, QStringLiteral("ProgramDosyasi"), s.program);
    s.guncelleyiciOzeti = ini.value(section, QStringLiteral("GuncelleyiciSHA256")).toLower().toLatin1();
    return s;
}

// Stands for "no time known" where a file is missing or cannot be opened.
QDateTime SifirTarih() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

DosyaBilgisi DosyaBilgisiGetir(const QString &file)
{
    DosyaBilgisi b;
    b.zaman = SifirTarih();
    QFileInfo fi(file);
    if (!fi.exists() || !fi.isFile())
        return b;
    b.boyut = fi.size();
    QFile f(file);
    // The time is taken only if the file can be opened. An unreadable file keeps its size but has
    // the zero date, so it differs from a normally dated build.
    if (f.open(QIODevice::ReadOnly))
        b.zaman = fi.lastModified().toLocalTime();
    return b;
}

// The first 16 characters end at the minutes: 10:15:02 and 10:15:58 are equal, 10:15:59 and
// 10:16:00 are not. An invalid time gives an empty text, so it equals only another invalid one.
bool DakikaEsitMi(const QDateTime &a, const QDateTime &b)
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    return a.toString(format).trimmed().left(16) == b.toString(format).trimmed().left(16);
}

void GuncelleUpgradeCheck(TDM1 &dm, const QString &exeDir)
{
    const GuncellemeAyarlari ayar = GuncellemeAyarlariOku(dm.AppPath);
    const QString file = QDir(exeDir).filePath(ayar.guncelleyici);
    const bool exists = QFileInfo(file).isFile();

    Dataset &q = dm.DsGuncelle();
    q.close();
    q.open();
    bool refresh = false;
    // A stored size of 10 bytes or less counts as no published updater, and a file already on disk
    // is then left alone.
    if (!q.isEmpty() && q.integer(QStringLiteral("GUNCELLEEXESIZE")) > 10 && exists) {
        const DosyaBilgisi yerel = DosyaBilgisiGetir(file);
        // Size and minute must both agree; one difference is enough to fetch the file again.
        refresh = !(yerel.boyut == q.field(QStringLiteral("GUNCELLEEXESIZE")).toLongLong()
                    && DakikaEsitMi(q.dateTime(QStringLiteral("GUNCELLEEXEDATETIME")), yerel.zaman));
    }
    q.close();
    // A missing updater is fetched whatever size the row gives.
    if (!refresh && !exists)
        refresh = true;
    if (!refresh)
        return;

    q.open();
    const QByteArray content = q.isEmpty() ? QByteArray() : q.field(QStringLiteral("GUNCELLEEXE")).toByteArray();
    const QDateTime stamp = q.isEmpty() ? QDateTime() : q.dateTime(QStringLiteral("GUNCELLEEXEDATETIME"));
    q.close();
    if (content.isEmpty())
        return; // nothing published: nothing to refresh, and no empty file written

    // A new updater file is owner-only from the start; the save keeps those rights.
    OwnerOnly::ensureFile(file);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the earlier updater whole. A short write counts as a failure too.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        fail(QStringLiteral("HATA: guncelle.exe yazılamadı: ") + file + u'\n' + out.errorString());
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    // The stored time, at the two-second resolution of the file-date format.
    bool timeSet = false;
    if (stamp.isValid()) {
        QDateTime t = stamp;
        // Clearing the lowest bit makes the seconds even: 37 becomes 36, and 36 stays. The minute
        // does not change, so the comparison at the next start still matches.
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second() & ~1));
        QFile f(file);
        timeSet = f.open(QIODevice::ReadWrite) && f.setFileTime(t, QFileDevice::FileModificationTime);
    }
    // Only reported, since the file itself is in place. It then keeps the time of writing, which
    // will usually differ from the stored one and cause another download at the next start.
    if (!timeSet)
        Ports::dialogs().error(QStringLiteral("HATA: guncelle.exe tarihi düzeltilemedi..."));
    Ports::dialogs().information(QStringLiteral("\"guncelle.exe\" uygulamasının yeni derlemesi indirildi."));
}

// The labels are padded to equal length so that the colons line up in the question window's fixed
// font.
QString DerlemeBilgisi(const QString &programYolu, const DosyaBilgisi &yerel, qint64 sunucuBoyut,
                       const QDateTime &sunucuZaman)
{
    return QStringList{programYolu,
                       QString(),
                       QStringLiteral("Diskteki dosya boyu     : ") + QString::number(yerel.boyut) + QStringLiteral(" bytes"),
                       QStringLiteral("Diskteki dosya tarihi   : ") + TrFormat::dateTime(yerel.zaman),
                       QString(),
                       QStringLiteral("Sunucudaki dosya boyu   : ") + QString::number(sunucuBoyut) + QStringLiteral(" bytes"),
                       QStringLiteral("Sunucudaki dosya tarihi : ") + TrFormat::dateTime(sunucuZaman)}
        .join(u'\n');
}

bool DerlemeKontrol(TDM1 &dm, const QString &exeDir, const DerlemeSorusu &sor)
{
    const GuncellemeAyarlari ayar = GuncellemeAyarlariOku(dm.AppPath);
    const DosyaBilgisi yerel = DosyaBilgisiGetir(QDir(exeDir).filePath(ayar.program));

    Dataset &q = dm.DsExeUpgrade();
    q.close();
    q.setParam(QStringLiteral("NAME"), QStringLiteral("Valdrest"));
    q.open();
    // No published build to compare with. In this function true lets the start-up go on and false
    // ends the program.
    if (q.isEmpty()) {
        q.close();
        return true;
    }
    const qint64 sunucuBoyut = q.field(QStringLiteral("EXESIZE")).toLongLong();
    const QDateTime sunucuZaman = q.dateTime(QStringLiteral("EXEDATETIME"));
    q.close();
    // A published size of 100 bytes or less is not compared; then the time alone decides. A
    // program file missing on disk has size 0, so it differs from any larger published size.
    bool farkli = sunucuBoyut > 100 && sunucuBoyut != yerel.boyut;
    if (!farkli)
        farkli = !DakikaEsitMi(sunucuZaman, yerel.zaman);
    if (!farkli)
        return true;

    const QString bilgi = DerlemeBilgisi(QCoreApplication::applicationFilePath(), yerel, sunucuBoyut, sunucuZaman);
    // A caller can pass its own question in sor; an empty one brings up the window.
    const bool evet = sor ? sor(bilgi) : TfrmGuncellemeSorusu::Sor(bilgi);
    if (!evet)
        return true;

    // The updater came from the database: run it only when it is the one the
    // installation trusts.
    const QString updater = QDir(exeDir).filePath(ayar.guncelleyici);
    const QString refused = verify(updater, ayar);
    // After a refusal the user gets the reason and goes on working with the present build.
    if (!refused.isEmpty()) {
        Ports::dialogs().error(refused);
        return true;
    }
    // Whether it started is not checked: the program ends either way.
    Ports::launcher().start(updater, {QStringLiteral("AUTO"), QStringLiteral("VALDREST")});
    return false;
}

// These two have the signatures of the updater and buildCheck start-up hooks. They supply the
// running program's folder, while the ini file is still looked up under dm.AppPath.
void GuncelleyiciYenile(TDM1 &dm) { GuncelleUpgradeCheck(dm, QCoreApplication::applicationDirPath()); }
bool DerlemeKontrolu(TDM1 &dm) { return DerlemeKontrol(dm, QCoreApplication::applicationDirPath()); }
