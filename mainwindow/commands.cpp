/*
 * Holds the table of commands that each open one window, and the single path by which such a
 * command is run. The main window builds its menus, toolbar and settings tab from the rows, and a
 * click comes back to run() with just the row's id. run() finds the row again, checks the user's
 * rights, asks WindowRegistry for an opener and opens the window. The opener functions pass
 * straight through to that registry, so the state kept here is the constant table and one settings
 * reloader.
 */
#include "mainwindow/commands.h"

#include "core/db/database.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"

#include <QHash>

namespace Commands {

const QString MsgReportAdminOnly = QStringLiteral("Bu raporu sadece yönetici yetkisine sahip kullanıcılar kullanabilir!");
const QString MsgFullRightsOnly =
    QStringLiteral("HATA: Bu alana girebilmek için TAM YETKİLİ KULLANICI olmanız gerekir!");
const QString MsgSettingsAdminOnly =
    QStringLiteral("HATA: Bu bölüme sadece YÖNETİCİ yetkisine sahip kullanıcılar girebilir");

namespace {
// These titles are looked up as whole strings, ampersand included, among the menus that
// TfrmMain::buildMenus creates. A row whose title differs from them would find no menu there.
const QString Islemler = QStringLiteral("İş&lemler");
const QString Tablolar = QStringLiteral("&Tablolar");
const QString Listeler = QStringLiteral("Listeler");
const QString Program = QStringLiteral("&Program");

// Returned by reference, so that setSettingsReloader writes the same object that run() calls. It
// starts empty, and run() tests it before calling.
std::function<void()> &settingsReloader()
{
    static std::function<void()> f;
    return f;
}
} // namespace

const QList<CommandDef> &all()
{
    // Built on the first call and constant afterwards. A row that stops after the window name
    // keeps fullRightsOnly false and an empty refusal. An empty menuItem, as for BitBtn17Click,
    // keeps the row out of the menus; the order of the rows is also their order within a menu.
    static const QList<CommandDef> defs = {
        {"AdvGlowButton1Click", "Genel Mesajlar", "", "", "TfrmMesajGenel"},
        {"AdvGlowButton2Click", "Master Data", "", "", "TfrmMasterData"},
        {"AdvGlowButton4Click", "Öd.Grup No Sorgu", "Ödeme Grup No'an Fatura Sorgu...", Islemler, "TfrmGrupNumaraSorgu"},
        {"AdvGlowButton5Click", "Sepet Data", "", "", "TfrmSepetData"},
        {"AdvGlowButton6Click", "Gen.İşlem Sorgu", "Genel İşlem Sorgu...", Islemler, "TfrmGenelIslemSorgu"},
        {"AdvGlowButton7Click", "Gen.RÖB Rapor", "Genel RÖB Rapor...", Islemler, "TfrmROBRapor"},
        {"AdvGlowButton8Click", "Çevrimdışı Paket", "", "", "TfrmCevrimdisiPaket"},
        {"AdvGlowButton9Click", "Perf.Raporu", "", "", "TfrmPerfReport", true, MsgReportAdminOnly},
        {"RoyaltiLisansEkliListe1Click", "Royalti Lisans", "Royalti Lisans Ekli Liste...", Listeler, "TfrmRoyaltiLisans"},
        {"hracatKontrolListesi1Click", "İhracat Kontrol", "İhracat Kontrol Listesi...", Listeler, "TfrmIhracatKontrol"},
        {"Listeler2Click", "", "İhracatçı Beyan Data...", Listeler, "TfrmIhrBeyan"},
        {"ParaBazndaVergiRaporlama1Click", "", "Parça Bazında Vergi Raporlama....", Islemler, "TfrmParcaVergiRapor"},
        {"RASSorgu1Click", "", "RAS Sorgu ...", Islemler, "TfrmRASSorgu"},
        {"FaturaRapor1Click", "", "Fatura Rapor...", Islemler, "TfrmFaturaRapor"},
        {"Verikart1Click", "", "Veri Çıkart...", Islemler, "TfrmVeriCikart"},
        {"Sabitler1Click", "Sabitler", "Sabitler...", Tablolar, "TfrmSabitler", true, MsgSettingsAdminOnly},
        {"BitBtn11Click", "İş Birimleri Tablosu", "İş Birimleri Tablosu...", Tablolar, "TfrmIsBirimleri"},
        {"BitBtn12Click", "Beyan Türleri Tablosu", "Beyan Türleri...", Tablolar, "TfrmBeyanTurleri"},
        {"BitBtn13Click", "Masraf Tipleri Tablosu", "Masraf Tipleri...", Tablolar, "TfrmMasrafTipleri"},
        {"BitBtn14Click", "Hat Türleri Tablosu", "Hat Türleri", Tablolar, "TfrmHatTurleri"},
        {"BitBtn15Click", "Üretim Yerleri Tablosu", "Üretim Yerleri...", Tablolar, "TfrmUretimYerleri"},
        {"BitBtn16Click", "Muhatap Türleri Tablosu", "Muhatap Türleri...", Tablolar, "TfrmMuhatapTurleri"},
        {"BitBtn17Click", "Fiyatlandırma Koşulları Tablosu", "", "", "TfrmFiyatlandirmaKosullari"},
        {"BitBtn18Click", "Ölçü Birimleri Tablosu", "Ölçü Birimleri...", Tablolar, "TfrmOlcuBirimleri"},
        {"BitBtn19Click", "Operasyon Grupları Tablosu", "Operasyon Grupları...", Tablolar, "TfrmOperasyonGruplari"},
        {"BitBtn25Click", "Masraf Satıcı (Tedarikçi) Firmalar", "", "", "TfrmMasrafSatici"},
        {"BitBtn35Click", "Geliş / Gönderim Amaçları Tablosu", "", "", "TfrmGelisGonderimAmaci"},
        {"DosyaKilitYnetimi1Click", "", "Dosya Kilit Yönetimi...", Program, "TfrmKilitYonetimi", true, MsgFullRightsOnly},
        {"DosyaBakm1Click", "", "Dosya Bakımı...", Program, "TfrmDosyaBakimi", true, MsgFullRightsOnly},
        {"H2Click", "", "Hakkında", Program, "TfrmAbout"},
    };
    return defs;
}

// The match is exact and case-sensitive. The pointer leads into the static list, so it stays valid
// after the call; an unknown id gives null.
const CommandDef *find(const QString &id)
{
    for (const CommandDef &d : all()) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

void setOpener(const QString &windowClass, Opener opener)
{
    WindowRegistry::setOpener(windowClass, std::move(opener));
}

bool hasOpener(const QString &windowClass)
{
    return WindowRegistry::hasOpener(windowClass);
}

void clearOpeners()
{
    WindowRegistry::clear();
}

void setSettingsReloader(std::function<void()> reload)
{
    settingsReloader() = std::move(reload);
}

bool hasFullRights(int superKullanici)
{
    return superKullanici == 1;
}

bool run(const QString &id, QWidget *owner, int superKullanici)
{
    const CommandDef *d = find(id);
    if (!d)
        return false;
    // Rights come before the opener test, so a user without them gets the refusal even when the
    // window has no opener yet. With superKullanici 0 or 2, for example, Sabitler1Click ends here
    // with MsgSettingsAdminOnly.
    if (d->fullRightsOnly && !hasFullRights(superKullanici)) {
        Ports::dialogs().error(d->refusal);
        return false;
    }
    if (!WindowRegistry::hasOpener(d->window))
        return false;
    const bool settings = d->window == QLatin1String("TfrmSabitler");
    // The reload sits in a destructor so that it runs when open() returns and also when it throws.
    // The reloader itself must not throw: an exception leaving a destructor ends the program.
    struct AfterClose {
        bool active;
        ~AfterClose()
        {
            if (active && settingsReloader())
                settingsReloader()();
        }
    } after{settings};
    WindowRegistry::open(d->window, owner);
    return true;
}

} // namespace Commands
