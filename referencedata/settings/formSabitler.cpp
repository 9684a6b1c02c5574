/*
 * Edits the settings row of AQVLQ_SABITLER in a dialog of four tabs. The constructor opens the
 * dataset, builds the pages and binds most boxes to their columns through the binder; afterBegin()
 * then fills what is not bound, namely the looked-up names and the state of the password box. The
 * web service password takes its own path: it is never loaded into its box, and Kaydet() writes it
 * into the dataset before save() only if a new one was typed. formClose() empties that box, closes
 * the dataset and calls SabitleriYukle().
 */
#include "referencedata/settings/formSabitler.h"

#include "core/config.h"
#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// Kaydet() keeps the promise made in this hint: an empty box leaves the stored password untouched.
const QString TfrmSabitler::PasswordHint =
    QStringLiteral("Kayıtlı şifre gösterilmez. Değiştirmek için yeni şifreyi yazınız; boş bırakılırsa kayıtlı şifre korunur.");

// The id in the pick box's edit is the only stored value; name and tax number are looked up from
// it each time. The cursor goes back to the start so that a name longer than its box shows its
// beginning.
void FirmBox::refresh() const
{
    const QString id = pick->edit()->text().trimmed();
    name->setText(AdresAdiGetir(id));
    taxNo->setText(VergiNoGetir(id));
    name->setCursorPosition(0);
}

namespace {
// Returns the inner widget, which is the parent for the page's fields, and not the scroll area
// that the tab holds. The content is resized to the width of the tab and scrolls vertically only.
QWidget *page(QTabWidget *tabs, const QString &caption, const QString &name)
{
    auto *scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *w = new QWidget(scroll);
    w->setObjectName(name);
    scroll->setWidget(w);
    tabs->addTab(scroll, caption);
    return w;
}
} // namespace

TfrmSabitler::TfrmSabitler(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQVLQ_SABITLER")), owner, QStringLiteral("frmSabitler"),
                   QStringLiteral("Sabitler"), false)
{
    BitBtn1->setDefault(true);
    // The password is written before the row is posted.
    disconnect(BitBtn1, nullptr, this, nullptr);
    // This has to follow the disconnect above, which drops every connection from the button to
    // this dialog. Without the disconnect, a handler connected earlier would run on the same click
    // as well as Kaydet().
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSabitler::Kaydet);

    Dataset &ds = dataset();
    if (!ds.isOpen())
        ds.open();
    // An empty table means that there is no settings row yet, so the dialog starts as a new
    // record. The dataset must be open before this is asked.
    YeniKayit = ds.isEmpty();

    PageControl1 = new QTabWidget(fieldsArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *fl = new QVBoxLayout(fieldsArea());
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(PageControl1);
    EntryBinder &b = binder();
    // Object names are derived from the column: "SIRKETKODU" gives "DBEdit_SIRKETKODU". Renaming a
    // column here therefore renames its widget too.
    auto text = [&](QWidget *parent, const char *field, bool upper = false) {
        const QString f = QString::fromLatin1(field);
        return b.lineEdit(parent, QStringLiteral("DBEdit_") + f, f, EntryBinder::Text,
                          upper ? EntryBinder::Upper : EntryBinder::None);
    };
    auto check = [&](QWidget *parent, const char *field, const QString &caption) {
        const QString f = QString::fromLatin1(field);
        return b.checkBox(parent, QStringLiteral("DBCheckBox_") + f, caption, f, EntryBinder::Bit);
    };
    // The code box brings its own edit, so that edit is bound here instead of being created by the
    // binder. Its input is upper-cased, unlike the plain text boxes, which do that only on
    // request.
    auto codeBox = [&](QWidget *parent, const PickDefinition &definition, const char *field) {
        auto *c = new CodeBox(definition, parent);
        const QString f = QString::fromLatin1(field);
        c->setNames(QStringLiteral("DBEdit_") + f, QStringLiteral("Button_") + f, QStringLiteral("Edit_") + f);
        b.bind(c->edit(), f, EntryBinder::Text, EntryBinder::Upper);
        return c;
    };

    // General settings.
    QWidget *genel = page(PageControl1, QStringLiteral("Genel Ayarlar"), QStringLiteral("TabSheet1"));
    FieldGrid g1(genel, 1);
    g1.add(QStringLiteral("Gümrük Müşaviri Kodu"), text(genel, "GUMRUKMUSAVIRIKODU"));
    g1.add(QStringLiteral("Şirket Kodu"), text(genel, "SIRKETKODU"));
    g1.add(QStringLiteral("Şirket Adı"), text(genel, "SIRKETADI"));
    const PickDefinition bank{QStringLiteral("Bankalar"), QStringLiteral("BANKALAR"), QStringLiteral("KODU,ADI,SUBE")};
    BankaKodu = codeBox(genel, bank, "CALISILANBANKAKODU");
    g1.add(QStringLiteral("Çalışılan Banka Kodu"), BankaKodu);
    IhracatBankaKodu = codeBox(genel, bank, "CALISILANBANKAKODUEXPORT");
    g1.add(QStringLiteral("İhracat İçin Çalışılan Banka Kodu"), IhracatBankaKodu);
    GelenBankaKodu = text(genel, "GELENBANKAKODU");
    g1.add(QStringLiteral("Gelen Banka Kodu"), GelenBankaKodu);
    g1.add(QStringLiteral("Web Service Kullanıcı Adı"), text(genel, "WEBSERVICEUSER"));
    // Created directly and not through the binder, so that neither the stored password reaches the
    // box nor the typed text reaches the column by itself.
    WebServisSifresi = new QLineEdit(genel);
    WebServisSifresi->setObjectName(QStringLiteral("EditWebServisSifresi"));
    WebServisSifresi->setEchoMode(QLineEdit::Password);
    WebServisSifresi->setToolTip(PasswordHint);
    g1.add(QStringLiteral("Web Service Kullanıcı Şifresi"), WebServisSifresi);
    auto *rejimler = text(genel, "STD_FATURADANIZINVERILENREJIMLER");
    rejimler->setToolTip(QStringLiteral("Burada değeri (71;99;) seklinde giriniz."));
    // The long caption stands above its box; the check boxes, added last, take the whole width.
    g1.add(QString(), new QLabel(QStringLiteral("Faturadan Ön Beyannameye İzin verilecek rejim kodlarının ilk iki rakamı"), genel));
    g1.add(QString(), rejimler);
    // Each call takes the row after the last one and spans the caption and field columns. Since it
    // reads the row count at that moment, the calls must come after the g1.add() lines whose
    // fields should stand above.
    auto wide = [](FieldGrid &g, QWidget *w) { g.layout()->addWidget(w, g.layout()->rowCount(), 0, 1, 2); };
    wide(g1, check(genel, "SABITEXPORTBANKAKODUKULLAN",
                            QStringLiteral("İhracat Tovan dosyalarında mutlaka sabitlerde girilen \"İhracat Çalışılan "
                                           "Banka Kodu\" nu kullan")));
    wide(g1, check(genel, "DOVIZHESAPLAMAZORUNLU",
                            QStringLiteral("Beyanname stepleri göndermeden önce Tovan <Döviz Hesapla> zorunlu olsun.")));
    wide(g1, check(genel, "ITHALAT9999KONTROL",
                            QStringLiteral("İthalat ön beyannamelerinde (XX71' ler hariç) her satır için 9999 ön "
                                           "beyannamelerinde Step 2 - CPC mesajının gönderilmiş olması zorunlu olsun")));
    wide(g1, check(genel, "STEP5KONTROL",
                            QStringLiteral("İthalat ön beyannamelerinde (9999'lar hariç) herhangi bir mesaj gönderiminde "
                                           "Step 5 paketi gönderilmiş olması zorunlu olsun")));
    wide(g1, check(genel, "STD_CBUFAZI", QStringLiteral("CBU Fazını Devreye al")));
    // The empty row behind the last field takes all the spare height, which keeps the fields
    // together at the top of a tall page.
    g1.layout()->setRowStretch(g1.layout()->rowCount(), 1);

    // Default values.
    QWidget *std = page(PageControl1, QStringLiteral("Standart Değerler"), QStringLiteral("TabSheet2"));
    FieldGrid g2(std, 1);
    const PickDefinition office{QStringLiteral("Gümrük Seçimi"), QStringLiteral("GUMRUKLER"), QStringLiteral("KODU,ADI")};
    ImportGumruk = codeBox(std, office, "STD_IMPORTGUMRUK");
    g2.add(QStringLiteral("Standart İthalat Gümrüğü"), ImportGumruk);
    ExportGumruk = codeBox(std, office, "STD_EXPORTGUMRUK");
    g2.add(QStringLiteral("Standart İhracat Gümrüğü"), ExportGumruk);
    // The last number of an entry goes unchanged into the pick definition of that firm's address
    // list, so it belongs to the entry and does not follow the order of the rows.
    const struct {
        const char *caption, *title, *field;
        int kind;
    } firms[] = {
        {"Standart Yurt İçi Firma", "Yurt İçi Firma Seçimi", "STD_YURTICIADRESID", 0},
        {"Standart Yurt Dışı Firma", "Yurt Dışı Firma Seçimi", "STD_YURTDISIADRESID", 1},
        {"Gümrük Müşaviri Firma", "Gümrük Müşaviri Firma Seçimi", "GUMRUKMUSAVIRIADRESID", 3},
        {"Mali Müşaviri Firma", "Mali Müşaviri Firma Seçimi", "STD_MALIMUSAVIRADRESID", 2},
        {"Nakliyeci Firma", "Nakliyeci Firma Seçimi", "STD_NAKLIYECIADRESID", 6},
    };
    for (const auto &f : firms) {
        PickDefinition definition{QString::fromUtf8(f.title), QStringLiteral("ADRES"), QStringLiteral("ADRESID,ADI,VERGINO"),
                      QStringLiteral("ADRESID"), f.kind, true, false};
        FirmBox box;
        auto *row = new QWidget(std);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(2);
        box.pick = new CodeBox(definition, row);
        const QString field = QString::fromLatin1(f.field);
        box.pick->setNames(QStringLiteral("DBEdit_") + field, QStringLiteral("Button_") + field, QString());
        // The bound edit holds the numeric address id and stays hidden; the user sees the name and
        // tax number beside it.
        box.pick->edit()->hide();
        box.pick->button()->setToolTip(QStringLiteral("Listeden seç"));
        b.bind(box.pick->edit(), field, EntryBinder::Integer);
        box.name = new QLineEdit(row);
        box.taxNo = new QLineEdit(row);
        // These two only display what refresh() looked up. They take no typing and no focus, so
        // the Tab key passes over them.
        for (QLineEdit *e : {box.name, box.taxNo}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        box.name->setObjectName(QStringLiteral("EditAdi_") + field);
        box.taxNo->setObjectName(QStringLiteral("EditVergiNo_") + field);
        box.taxNo->setMaximumWidth(fontMetrics().averageCharWidth() * 16);
        box.clear = new QPushButton(QStringLiteral("X"), row);
        box.clear->setObjectName(QStringLiteral("ButtonSil_") + field);
        box.clear->setToolTip(QStringLiteral("Seçim iptal"));
        box.clear->setFixedWidth(22);
        // Push buttons in a dialog are auto-default, so Enter could press this one while it has
        // the focus and drop the firm. With this off, Enter is left to the save button.
        box.clear->setAutoDefault(false);
        rl->addWidget(box.name, 3);
        rl->addWidget(box.taxNo, 1);
        rl->addWidget(box.pick);
        rl->addWidget(box.clear);
        // Taken before the box is appended, so it is the position the box is about to get: the
        // third firm reads size 2 and lands at Firmalar[2]. The handlers keep this index and not a
        // reference, because box is a local copy and the list may move its elements as it grows.
        // Entries must therefore not be removed or reordered later.
        const int index = int(Firmalar.size());
        connect(box.pick, &CodeBox::picked, this, [this, index] { Firmalar[index].refresh(); });
        // The id and both display boxes are emptied together, so that no firm name stays visible
        // beside an id that is gone.
        connect(box.clear, &QPushButton::clicked, this, [this, index] {
            Firmalar[index].pick->edit()->clear();
            Firmalar[index].name->clear();
            Firmalar[index].taxNo->clear();
        });
        Firmalar << box;
        g2.add(QString::fromUtf8(f.caption), row);
    }
    const struct {
        const char *caption, *field;
    } upperFields[] = {
        {"Standart Palet Lokasyonu", "STD_PALETLOKASYONU"},
        {"Supalan Kodu", "SUPALANKODU"},
        {"Supalan Palet Lokasyonu (Özel-1)", "STD_SUPALANPALETLOKASYONU"},
        {"Özel Palet Lokasyonu Firma Kodu-1", "STD_SUPALANPALETLOKASYONUFIRMAKODU"},
        {"Supalan Palet Lokasyonu (Özel-2)", "STD_SUPALANPALETLOKASYONU2"},
        {"Özel Palet Lokasyonu Firma Kodu-2", "STD_SUPALANPALETLOKASYONUFIRMAKODU2"},
        {"Supalan Palet Lokasyonu (Özel-3)", "STD_SUPALANPALETLOKASYONU3"},
        {"Özel Palet Lokasyonu Firma Kodu-3", "STD_SUPALANPALETLOKASYONUFIRMAKODU3"},
        {"Standart Supalan Palet Lokasyonu (Genel)", "STD_SUPALANPALETLOKASYONUGENEL"},
        {"TAREKS izinleri Başvurulan Makam/Yer", "STD_TAREKSBASVURULANYER"},
        {"Tovan Dosya Beyanname Sahibi Açıklamalar YYS Sabit Değeri", "STD_YYSACIKLAMA"},
        {"HVT Antrepo Kodu", "HVTANTREPOKODU"},
    };
    // The true asks the binder for upper-case input, which holds for every field of this table.
    for (const auto &f : upperFields)
        g2.add(QString::fromUtf8(f.caption), text(std, f.field, true));
    g2.layout()->setRowStretch(g2.layout()->rowCount(), 1);

    // Offline values.
    QWidget *offline = page(PageControl1, QStringLiteral("Çevrimdışı Değerler"), QStringLiteral("TabSheet3"));
    FieldGrid g3(offline, 1);
    g3.add(QStringLiteral("Çevrimdışı  durumda e-posta gönderilecek adres:"), text(offline, "STD_MAILTO"));
    g3.add(QStringLiteral("Çevrimdışı  durumda gönderilecekek  e-postanın konusu"), text(offline, "STD_MAILSUBJECT"));
    g3.add(QStringLiteral("Çevrimdışı  durumda gelen mesajların işleneceği yerel web servis adresi"),
           text(offline, "STD_VALDRESTWSADRES"));
    g3.layout()->setRowStretch(g3.layout()->rowCount(), 1);

    // Service addresses.
    QWidget *ws = page(PageControl1, QStringLiteral("Web Servis Adresler"), QStringLiteral("TabSheet4"));
    FieldGrid g4(ws, 1);
    g4.add(QStringLiteral("WS Adres: İthalat İhracat Arayüzü"), text(ws, "WSA_IMPEXP"));
    g4.add(QStringLiteral("WS Adres: Beyanname Arayüzü"), text(ws, "WSA_DECLARATION"));
    g4.add(QStringLiteral("WS Adres: Fatura Dekont Arayüzü"), text(ws, "WSA_CBFEE"));
    g4.add(QStringLiteral("WS Adres: İthalat İhracat Arayüzü (TEST)"), text(ws, "WSA_IMPEXPTEST"));
    g4.add(QStringLiteral("WS Adres: Beyanname Arayüzü (TEST)"), text(ws, "WSA_DECLARATIONTEST"));
    g4.add(QStringLiteral("WS Adres: Fatura Dekont Arayüzü (TEST)"), text(ws, "WSA_CBFEETEST"));
    g4.layout()->setRowStretch(g4.layout()->rowCount(), 1);

    // Leaving the incoming bank's box refreshes the working bank's name too.
    connect(GelenBankaKodu, &QLineEdit::editingFinished, BankaKodu, &CodeBox::refreshName);
    // textEdited fires for the user's typing only, not for clear() or setText(), so emptying the
    // box in code does not count as a new password.
    connect(WebServisSifresi, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
    resize(1000, 620);
}

// Brings the boxes that depend on other values in line with the record. It runs the lookups for
// the code boxes and the firms, because loading a record does not go through the picked signal
// that refreshes a firm after a choice.
void TfrmSabitler::afterBegin()
{
    for (CodeBox *c : {BankaKodu, IhracatBankaKodu, ImportGumruk, ExportGumruk})
        c->refreshName();
    for (const FirmBox &f : std::as_const(Firmalar))
        f.refresh();
    // Only whether a password exists is carried to the screen, as a placeholder; the value itself
    // is not shown. The flag is reset last, so that the record starts with nothing typed.
    const bool stored = !dataset().text(QStringLiteral("WEBSERVICEPASSWORD")).isEmpty();
    WebServisSifresi->clear();
    WebServisSifresi->setPlaceholderText(stored ? QStringLiteral("(kayıtlı)") : QString());
    m_passwordTyped = false;
}

// Both conditions are needed: text typed and then deleted again sets the flag but leaves the box
// empty, and the stored password is kept. If writing the password fails, the message is shown and
// the method returns before save(), so the other changes are not posted without it.
void TfrmSabitler::Kaydet()
{
    if (m_passwordTyped && !WebServisSifresi->text().isEmpty()) {
        try {
            WebServisSifresiYaz(dataset(), WebServisSifresi->text());
        } catch (const ConfigError &e) {
            Ports::dialogs().error(e.text);
            return;
        } catch (const std::exception &e) {
            showError(e);
            return;
        }
    }
    save();
}

// The typed password is removed from the box first, whether or not it was saved. SabitleriYukle()
// runs on every close, also after a cancelled edit, and an exception from it is shown here so that
// it does not escape from the closing of the window.
void TfrmSabitler::formClose()
{
    WebServisSifresi->clear();
    dataset().close();
    try {
        SabitleriYukle();
    } catch (const std::exception &e) {
        showError(e);
    }
}
