/*
 * Prepares and checks a logon and records the user in the data module. hazirla gathers starting
 * values from the Windows user and the command line; denetle counts the attempt and checks name
 * and password against KULLANICI or the Windows domain. tamam and yenidenGiris both build on
 * denetle: the first stores the user in the data module, the second only confirms that the same
 * user is present. ProgramArgumanlariniAl keeps the arguments for the later KullaniciGirisi call
 * without a list.
 */
#include "core/logon/logon.h"

#include "core/cipher.h"
#include "core/datamodule.h"
#include "core/logon/formLogon.h"
#include "core/ports/ports.h"
#include "core/ports/processargs.h"
#include "core/turkish.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {
// Takes one line without its line end. If standard input cannot be opened the password stays
// empty, and the dialog then waits for the user.
QString stdinPassword()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream s(&in);
    return s.readLine();
}

const QString UserQuery = QStringLiteral("SELECT * FROM KULLANICI WITH(NOLOCK) WHERE LOGONADI = :LOGONADI");
} // namespace

// The error text is set on both paths: emptied on success, the domain service's last error on
// failure.
bool DomainKullaniciDogrula(const QString &domain, const QString &user, const QString &password, QString &error)
{
    DomainAuth &auth = Ports::domainAuth();
    if (auth.check(domain, user, password)) {
        error.clear();
        return true;
    }
    error = auth.lastError();
    return false;
}

QString WindowsKullaniciAdi() { return Ports::domainAuth().currentUser().left(100); }

// Standard input is the password source until setSifreKaynagi replaces it.
LogonIslemi::LogonIslemi(TDM1 &dm) : m_dm(dm), m_sifreKaynagi(stdinPassword) {}

// The Windows user is taken first and a name on the command line replaces it. {"USER1"} fills in
// the name only, {"USER1", "-"} fetches the password from the source, and {"USER1", "x"} takes x.
// A first argument starting with "Path:" leaves the list unused.
LogonIslemi::Baslangic LogonIslemi::hazirla(const QStringList &args)
{
    Baslangic b;
    if (m_dm.DOMAINUSERKULLANILACAK) {
        const QString w = WindowsKullaniciAdi();
        if (!w.isEmpty()) {
            const QVariant superUser = m_dm.TovanDB.scalar(
                QStringLiteral("SELECT SUPERUSER FROM KULLANICI WITH(NOLOCK) WHERE LOGONADI = :LOGONADI"),
                QVariantMap{{QStringLiteral("LOGONADI"), w}});
            b.kullanici = w;
            // toInt turns a null value into 0, so the name is locked in that case too.
            b.kullaniciKilitli = superUser.toInt() == 0;
        }
    }
    b.canli = m_dm.TestProd != 0;
    b.ortam = b.canli ? QStringLiteral("CANLI") : QStringLiteral("TEST");
    b.lokasyon = m_dm.LOKASYONADI;
    TryCount = 0;
    if (!args.isEmpty() && !args.first().startsWith(QStringLiteral("Path:"))) {
        b.kullanici = args.at(0);
        if (args.size() > 1)
            b.sifre = SifreArgumani(args) < 0 ? m_sifreKaynagi() : args.at(1);
    }
    b.otomatik = !b.kullanici.isEmpty() && !b.sifre.isEmpty();
    return b;
}

// Shared check of both logon paths. bilgi chooses information or error boxes, odak names the field
// to correct, and k is filled only on success. A DbError from the query goes to the caller.
LogonIslemi::Sonuc LogonIslemi::denetle(const QString &kullanici, const QString &sifre, Odak &odak, bool bilgi,
                                        Kullanici &k)
{
    Dialogs &dialogs = Ports::dialogs();
    const auto refuse = [&](const QString &text) {
        if (bilgi)
            dialogs.information(text);
        else
            dialogs.error(text);
    };
    odak = Odak::Yok;
    // Counted before anything is checked, so an empty name uses up an attempt as well. Calls one
    // to five are examined; the sixth is refused without reading the database.
    ++TryCount;
    if (TryCount > 5) {
        refuse(QStringLiteral("HATA: Kullanıcı adı ve şifre deneme hakkınız dolmuştur..."));
        return Sonuc::HakBitti;
    }
    if (kullanici.trimmed().isEmpty()) {
        refuse(QStringLiteral("HATA: Kullanıcı adı boş geçilemez!"));
        odak = Odak::Kullanici;
        return Sonuc::Devam;
    }
    Dataset q(m_dm.TovanDB, QStringLiteral("QryLogon"), UserQuery);
    q.setParam(QStringLiteral("LOGONADI"), kullanici);
    q.open();
    if (q.isEmpty()) {
        refuse(QStringLiteral("HATA: Bu isimde bir kullanıcı tanımlı değil!"));
        odak = Odak::Kullanici;
        return Sonuc::Devam;
    }
    if (!q.boolean(QStringLiteral("WINDOWSYETKILENDIRME"))) {
        // A row without any stored password is never a match: an empty
        // password is only accepted when it was stored enciphered.
        const QString stored = q.text(QStringLiteral("SIFRE"));
        // The typed password is upper-cased by the Turkish rules before the comparison, so the
        // deciphered text has to be in upper case to match.
        if (stored.isEmpty() || SifreleCoz(stored, m_dm.Kripto.userKey, false) != TrUpperCase(sifre)) {
            refuse(QStringLiteral("HATA: Hatalı şifre girişi!"));
            odak = Odak::Sifre;
            return Sonuc::Devam;
        }
    } else {
        // The domain comes from the user's row, the name and password as they were typed.
        const QString domain = q.text(QStringLiteral("DOMAINADI"));
        QString error;
        if (!DomainKullaniciDogrula(domain, kullanici, sifre, error)) {
            refuse(QStringLiteral("HATA: ") + error + QStringLiteral(" (Windows Etki Alanı: ") + domain
                   + QStringLiteral(")"));
            odak = Odak::Sifre;
            return Sonuc::Devam;
        }
    }
    k.id = q.integer(QStringLiteral("KULLANICIID"));
    // Taken from the row and not from the input, so the data module gets the stored spelling.
    k.logon = q.text(QStringLiteral("LOGONADI"));
    k.adi = q.text(QStringLiteral("ADISOYADI"));
    k.superUser = q.integer(QStringLiteral("SUPERUSER"));
    return Sonuc::Basarili;
}

LogonIslemi::Sonuc LogonIslemi::tamam(const QString &kullanici, const QString &sifre, Odak &odak)
{
    Kullanici k;
    const Sonuc s = denetle(kullanici, sifre, odak, false, k);
    if (s != Sonuc::Basarili)
        return s;
    m_dm.KullaniciId = k.id;
    m_dm.KullaniciLOGON = k.logon;
    m_dm.KullaniciADI = k.adi;
    m_dm.SuperKullanici = k.superUser;
    // The dialog's timer and the start-up can rely on this flag, since the user's fields are
    // filled before it.
    m_dm.LogonOK = true;
    return Sonuc::Basarili;
}

LogonIslemi::Sonuc LogonIslemi::yenidenGiris(const QString &kullanici, const QString &sifre, Odak &odak)
{
    Kullanici k;
    const Sonuc s = denetle(kullanici, sifre, odak, true, k);
    if (s != Sonuc::Basarili)
        return s;
    // Compares ids rather than names. The data module is not changed, and the attempt has already
    // been counted by denetle.
    if (k.id != m_dm.KullaniciId) {
        Ports::dialogs().information(QStringLiteral("HATA: Bu programa girdiğiniz kullanıcı adını ve şifresini kullanınız!"));
        odak = Odak::Kullanici;
        return Sonuc::Devam;
    }
    return Sonuc::Basarili;
}

// The dialog's result is not returned; a successful logon shows in dm.LogonOK.
void KullaniciGirisi(TDM1 &dm, const QStringList &args)
{
    TfrmLogon f(dm, args);
    f.exec();
}

namespace {
// Empty until ProgramArgumanlariniAl has run, which is different from a kept list with no entries.
std::optional<QStringList> &keptArguments()
{
    static std::optional<QStringList> args;
    return args;
}
} // namespace

// Gives the index of a password written out in the list: {"USER1", "x"} gives 1, while {"USER1"},
// {"USER1", "-"} and a list starting with "Path:" give -1.
int SifreArgumani(const QStringList &args)
{
    if (args.size() < 2 || args.first().startsWith(QStringLiteral("Path:")) || args.at(1) == u"-")
        return -1;
    return 1;
}

void ProgramArgumanlariniAl(const QStringList &args, int argc, char **argv)
{
    keptArguments() = args;
    const int i = SifreArgumani(args);
    // args lacks the program name, so entry 1 is argv[2]. Count and text must both agree before
    // anything is overwritten; otherwise another argument could be hit. The list was kept first,
    // so the logon still has the password.
    if (i >= 0 && argc == args.size() + 1 && argv && QString::fromLocal8Bit(argv[i + 1]) == args.at(i))
        ProcessArguments::overwrite(argv[i + 1]);
}

void KullaniciGirisi(TDM1 &dm)
{
    // Without a kept list the application's own arguments are used, less the program name, so the
    // application object must exist by then.
    KullaniciGirisi(dm, keptArguments() ? *keptArguments() : QCoreApplication::arguments().mid(1));
}
