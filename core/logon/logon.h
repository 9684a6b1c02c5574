#pragma once
// The logon: the user rows of the declaration product's KULLANICI, each with
// a password enciphered with the user-password key or checked against the
// directory (domain). A successful logon fills the data module's user fields.
//
// Command line: the first two arguments (unless the first begins with
// "Path:") are the user name and the password, and the dialog logs on by
// itself. A password on the command line is visible to every local user, so
// the second argument may be "-": the password is then read from the first
// line of the standard input (for example piped from a password store).

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

class TDM1;

// Checks a domain user's password; on failure the system's reason in error.
bool DomainKullaniciDogrula(const QString &domain, const QString &user, const QString &password, QString &error);
// The desktop user running the program, at most 100 characters.
QString WindowsKullaniciAdi();

// The dialog's logic without widgets.
class LogonIslemi {
public:
    enum class Odak { Yok, Kullanici, Sifre };
    enum class Sonuc { Devam, Basarili, HakBitti };

    struct Baslangic {
        QString kullanici;
        QString sifre;
        bool kullaniciKilitli = false; // the proposed desktop user cannot be changed (until Ctrl+Alt+U)
        bool canli = false;
        QString ortam;                 // "CANLI" or "TEST"
        QString lokasyon;
        bool otomatik = false;         // both fields filled from the command line
    };

    explicit LogonIslemi(TDM1 &dm);

    // Where "-" as the password argument reads from; the standard input by default.
    void setSifreKaynagi(std::function<QString()> kaynak) { m_sifreKaynagi = std::move(kaynak); }

    // The state of the dialog when it is created.
    Baslangic hazirla(const QStringList &args);
    // "&Tamam": one attempt. odak tells which field takes the focus after a failure.
    Sonuc tamam(const QString &kullanici, const QString &sifre, Odak &odak);
    // "&Tamam" of the re-logon dialog: the same checks in information boxes,
    // and the user must be the one logged on. No user field changes.
    Sonuc yenidenGiris(const QString &kullanici, const QString &sifre, Odak &odak);

    quint8 TryCount = 0;

private:
    struct Kullanici {
        int id = 0;
        QString logon, adi;
        int superUser = 0;
    };
    // One attempt's checks; bilgi: the refusals as information boxes, else as errors.
    Sonuc denetle(const QString &kullanici, const QString &sifre, Odak &odak, bool bilgi, Kullanici &k);

    TDM1 &m_dm;
    std::function<QString()> m_sifreKaynagi;
};

// The index in args (the program's arguments after its name) of a password
// given on the command line; -1 when there is none, or when it is "-" (read
// from the standard input).
int SifreArgumani(const QStringList &args);
// Keeps the program's arguments (after its name) for the logon and
// overwrites a password among them in argv, the memory the process list
// shows, at once. argv is main()'s, as the application left it (argc + 1
// entries matching args).
void ProgramArgumanlariniAl(const QStringList &args, int argc, char **argv);

// Start-up step 13: shows the logon dialog; its outcome is DM1->LogonOK.
void KullaniciGirisi(TDM1 &dm, const QStringList &args);
// The same with the program's own command line (as kept by
// ProgramArgumanlariniAl, else as the application has it).
void KullaniciGirisi(TDM1 &dm);
