#pragma once
// Keeping the workstation current: the updater program is refreshed from the
// copy kept in the database (ACTIVKEY), then the program file is compared
// with the published build (EXEUPGRADE "Valdrest"). When they differ the user
// is asked; on yes the verified updater is started and the program ends.
//
// Settings: AppPath + "Guncelleme.ini", section [Guncelleme]:
//   GuncelleyiciDosyasi   the updater's file name in the executable's folder
//                         (default "guncelle.exe" on Windows, "guncelle" elsewhere)
//   ProgramDosyasi        the program file the build check compares
//                         (default "Valdrest.exe" on Windows, "valdrest" elsewhere)
//   GuncelleyiciSHA256    the SHA-256 (hex) of the updater this installation
//                         trusts; without it the updater is never started.

#include <QDateTime>
#include <QString>
#include <functional>

class TDM1;

struct GuncellemeAyarlari {
    QString guncelleyici;
    QString program;
    QByteArray guncelleyiciOzeti; // lower-case hex, empty when not set
};
GuncellemeAyarlari GuncellemeAyarlariOku(const QString &appPath);

// Size in bytes (-1 when the file is missing) and local last-write time (the
// zero date 30.12.1899 00:00 when the file cannot be opened).
struct DosyaBilgisi {
    qint64 boyut = -1;
    QDateTime zaman;
};
DosyaBilgisi DosyaBilgisiGetir(const QString &file);
QDateTime SifirTarih();

// Both times written as "dd.mm.yyyy hh:mm:ss" agree in their first 16
// characters: the same minute, seconds dropped (not rounded).
bool DakikaEsitMi(const QDateTime &a, const QDateTime &b);

// Rewrites the updater in exeDir from ACTIVKEY when it is missing or differs.
void GuncelleUpgradeCheck(TDM1 &dm, const QString &exeDir);

// The seven lines of the question window.
QString DerlemeBilgisi(const QString &programYolu, const DosyaBilgisi &yerel, qint64 sunucuBoyut,
                       const QDateTime &sunucuZaman);

// The build check. sor shows the question and returns true for "&EVET"; the
// default opens TfrmGuncellemeSorusu. False when the updater was started and
// the program must end.
using DerlemeSorusu = std::function<bool(const QString &bilgi)>;
bool DerlemeKontrol(TDM1 &dm, const QString &exeDir, const DerlemeSorusu &sor = {});

// The start-up steps (the executable's folder of the running program).
void GuncelleyiciYenile(TDM1 &dm);
bool DerlemeKontrolu(TDM1 &dm);
