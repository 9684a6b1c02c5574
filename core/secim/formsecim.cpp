#include "core/secim/formsecim.h"

#include "core/datamodule.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSecim::TfrmSecim(QWidget *parent) : QDialog(parent), m_liste(DM1->QryGenel())
{
    setObjectName(QStringLiteral("frmSecim"));
    auto *root = new QVBoxLayout(this);

    pnlAdresTuru = new QWidget(this);
    pnlAdresTuru->setObjectName(QStringLiteral("pnlAdresTuru"));
    auto *adres = new QHBoxLayout(pnlAdresTuru);
    adres->setContentsMargins(0, 0, 0, 0);
    adres->addWidget(new QLabel(QStringLiteral("Adres Türü:"), pnlAdresTuru));
    cmbAdresTuru = new QComboBox(pnlAdresTuru);
    cmbAdresTuru->setObjectName(QStringLiteral("cmbAdresTuru"));
    cmbAdresTuru->addItems({QStringLiteral("YURT İÇİ FİRMALAR"), QStringLiteral("YURT DIŞI FİRMALAR"),
                            QStringLiteral("MUHASEBECİ / MALİ MÜŞAVİRLER"), QStringLiteral("BEYAN SAHİBİ / TEMSİLCİLER"),
                            QStringLiteral("SORUMLULAR"), QStringLiteral("ADRES"),
                            QStringLiteral("TAŞIYICI(NAKLİYECİ) FİRMALAR")});
    adres->addWidget(cmbAdresTuru, 1);
    root->addWidget(pnlAdresTuru);

    auto *arama = new QHBoxLayout;
    arama->addWidget(new QLabel(QStringLiteral("Kelime:"), this));
    edtKelime = new QLineEdit(this);
    edtKelime->setObjectName(QStringLiteral("edtKelime"));
    arama->addWidget(edtKelime, 1);
    lblSube = new QLabel(QStringLiteral("Şube:"), this);
    arama->addWidget(lblSube);
    edtSube = new QLineEdit(this);
    edtSube->setObjectName(QStringLiteral("edtSube"));
    arama->addWidget(edtSube);
    btnArastir = new QPushButton(QStringLiteral("&Araştır"), this);
    btnSonraki = new QPushButton(QStringLiteral("S&onraki"), this);
    arama->addWidget(btnArastir);
    arama->addWidget(btnSonraki);
    root->addLayout(arama);

    auto *secenek = new QHBoxLayout;
    rbKodu = new QRadioButton(QStringLiteral("Kod&u alanından ara (Alt+U)"), this);
    rbAdi = new QRadioButton(QStringLiteral("A&dı alanından ara (Alt+D)"), this);
    cbIcerisinde = new QCheckBox(QStringLiteral("İçerisinde aranan kelime &geçen tüm kayıtlar"), this);
    secenek->addWidget(rbKodu);
    secenek->addWidget(rbAdi);
    secenek->addWidget(cbIcerisinde);
    secenek->addStretch();
    root->addLayout(secenek);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setItemDelegate(new DBGridSatirBoya(DBGrid1));
    DBGrid1->setModel(&m_liste.sorguKumesi());
    root->addWidget(DBGrid1, 1);

    memAdi = new QPlainTextEdit(this);
    memAdi->setObjectName(QStringLiteral("memAdi"));
    memAdi->setReadOnly(true);
    memAdi->setMaximumHeight(60);
    memAdi->hide();
    root->addWidget(memAdi);

    auto *alt = new QHBoxLayout;
    auto nav = [&](const QString &text, const QString &name) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(name);
        alt->addWidget(b);
        return b;
    };
    auto *ilk = nav(QStringLiteral("|<"), QStringLiteral("navIlk"));
    auto *onceki = nav(QStringLiteral("<"), QStringLiteral("navOnceki"));
    auto *sonraki = nav(QStringLiteral(">"), QStringLiteral("navSonraki"));
    auto *son = nav(QStringLiteral(">|"), QStringLiteral("navSon"));
    alt->addStretch();
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setDefault(true);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    alt->addWidget(btnTamam);
    alt->addWidget(btnKapat);
    root->addLayout(alt);

    Dataset &q = m_liste.sorguKumesi();
    connect(ilk, &QToolButton::clicked, this, [this, &q] { satiraGit(0); });
    connect(onceki, &QToolButton::clicked, this, [this, &q] { satiraGit(q.currentRow() - 1); });
    connect(sonraki, &QToolButton::clicked, this, [this, &q] { satiraGit(q.currentRow() + 1); });
    connect(son, &QToolButton::clicked, this, [this, &q] { satiraGit(q.recordCount() - 1); });
    connect(&q, &Dataset::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGrid1->currentIndex().row() != row)
            DBGrid1->selectRow(row);
        if (memAdi->isVisible() || !memAdi->isHidden())
            memAdi->setPlainText(row >= 0 ? m_liste.sorguKumesi().text(QStringLiteral("ADI")) : QString());
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { tamam(); });
    connect(btnTamam, &QPushButton::clicked, this, [this] { tamam(); });
    connect(btnKapat, &QPushButton::clicked, this, [this] { kapat(); });
    connect(btnArastir, &QPushButton::clicked, this, [this] { ara(true); });
    connect(btnSonraki, &QPushButton::clicked, this, [this] { ara(false); });
    connect(rbAdi, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            cbIcerisinde->setChecked(true);
            edtKelime->setFocus();
        }
    });
    connect(rbKodu, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            cbIcerisinde->setChecked(false);
            edtKelime->setFocus();
        }
    });
    connect(cmbAdresTuru, &QComboBox::activated, this, [this](int index) {
        m_ayar.adresTuru = index;
        DM1->SecimAdresTuru = index;
        try {
            listeyiKur();
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    });
    edtKelime->installEventFilter(this);
    edtSube->installEventFilter(this);
}

TfrmSecim::~TfrmSecim()
{
    DBGrid1->setModel(nullptr);
    m_liste.kapat();
}

bool TfrmSecim::hazirla()
{
    m_ayar = SecimAyari::fromDataModule(*DM1);
    try {
        listeyiKur();
    } catch (const DbError &e) {
        m_liste.kapat();
        Ports::dialogs().error(e.text());
        return false;
    }
    return true;
}

void TfrmSecim::listeyiKur()
{
    lblSube->hide();
    edtSube->hide();
    m_ayar.sonuc = DM1->SecimSonucu;
    m_liste.ac(m_ayar);
    if (m_liste.subeGoster()) {
        lblSube->show();
        edtSube->show();
    }
    if (m_ayar.adresTuru >= 0 && m_ayar.adresTuru <= 6)
        cmbAdresTuru->setCurrentIndex(m_ayar.adresTuru);
    pnlAdresTuru->setVisible(m_liste.adresPaneliGoster());

    Dataset &q = m_liste.sorguKumesi();
    const QHash<QString, int> w = m_liste.genislikler();
    const int ch = DBGrid1->fontMetrics().averageCharWidth();
    for (int c = 0; c < q.columnCount(); ++c) {
        const QString f = q.fieldNames().value(c);
        DBGrid1->setColumnHidden(c, m_liste.gizliAlanlar().contains(f));
        if (w.contains(f))
            DBGrid1->setColumnWidth(c, w.value(f) * ch + 8);
    }
    const bool kod = m_liste.koduVar();
    rbKodu->setEnabled(kod);
    rbAdi->setEnabled(kod);
    if (kod && !rbAdi->isChecked())
        rbKodu->setChecked(true);
    else if (!kod)
        rbAdi->setChecked(true);

    setWindowTitle(m_ayar.baslik);
    const QString t = m_ayar.tablo.toUpper();
    memAdi->setVisible(t == u"REJIMKODLARI");
    if (t == u"REJIMKODLARI")
        memAdi->setPlainText(q.currentRow() >= 0 ? q.text(QStringLiteral("ADI")) : QString());
    if (t == u"OZETBEYANTURLERI" && q.columnCount() > 0)
        DBGrid1->setColumnWidth(0, DBGrid1->columnWidth(0) + 20);
    if (q.currentRow() >= 0)
        DBGrid1->selectRow(q.currentRow());
    if (m_liste.adresListesi())
        cbIcerisinde->setChecked(false);
}

void TfrmSecim::satiraGit(int row)
{
    Dataset &q = m_liste.sorguKumesi();
    if (q.isEmpty())
        return;
    q.setCurrentRow(std::clamp(row, 0, q.recordCount() - 1));
}

void TfrmSecim::ara(bool bastan, QChar tus, QChar subeTus)
{
    m_liste.ara(bastan, edtKelime->text(), tus, edtSube->text(), subeTus, rbKodu->isChecked(),
                cbIcerisinde->isChecked());
}

bool TfrmSecim::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtKelime || watched == edtSube) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString text = k->text();
        if (text.size() == 1 && text[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar key = TrUpCase(text[0]);
            auto *edit = static_cast<QLineEdit *>(watched);
            // The search runs on the text before the key plus the key, then the key is typed.
            if (watched == edtKelime)
                m_liste.ara(true, edtKelime->text(), key, edtSube->text(), QChar(), rbKodu->isChecked(),
                            cbIcerisinde->isChecked());
            else
                m_liste.ara(true, edtKelime->text(), QChar(), edtSube->text(), key, rbKodu->isChecked(),
                            cbIcerisinde->isChecked());
            edit->insert(QString(key));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSecim::tamam()
{
    DM1->SecimSonucu = m_liste.secilen();
    accept();
}

void TfrmSecim::kapat()
{
    DM1->SecimSonucu.clear();
    reject();
}

void TfrmSecim::done(int r)
{
    if (r != QDialog::Accepted)
        DM1->SecimSonucu.clear();
    m_liste.kapat();
    QDialog::done(r);
}

QString SecimBeyanTurlu(const QString &baslik, const QString &tablo, const QString &listelenecek,
                        const QString &donecekAlan, const QString &baslangic, bool trkli, int beyanTuru,
                        int adresTuru)
{
    TDM1 &d = *DM1;
    d.SecimEkranBaslik = baslik;
    d.SecimTablo = tablo;
    d.SecimListelenecek = listelenecek;
    d.SecimDonecekAlan = donecekAlan;
    d.SecimTrkli = trkli;
    d.SecimAdresTuru = adresTuru;
    d.SecimBeyanTuru = beyanTuru;
    d.SecimSonucu = baslangic.trimmed();
    {
        TfrmSecim f(QApplication::activeWindow());
        if (!f.hazirla())
            return baslangic;
        f.exec();
    }
    const QString sonuc = d.SecimSonucu.trimmed();
    return sonuc.isEmpty() ? baslangic : sonuc;
}

QString Secim(const QString &baslik, const QString &tablo, const QString &listelenecek, const QString &donecekAlan,
              const QString &baslangic, bool trkli, int adresTuru)
{
    return SecimBeyanTurlu(baslik, tablo, listelenecek, donecekAlan, baslangic, trkli, DM1->SecimBeyanTuru,
                           adresTuru);
}
