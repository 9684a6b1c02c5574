/*
 * Builds the list window and the edit window of a code table from one CodeTableDef. The list
 * window opens the table's query, shows the columns that gridColumns() names, and sends its
 * buttons, shortcuts and double click to the same three methods. New and change both run a modal
 * edit window that asks DM1 for the same query, while delete works on the list's dataset directly.
 * Closing the list window closes the dataset.
 */
#include "referencedata/codetables/formKodTablosu.h"

#include "core/datamodule.h"
#include "core/entry/fieldgrid.h"
#include "core/fonksiyonlar_db.h"
#include "referencedata/common/listwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// m_def is a reference, so def must outlive the window; the rows of CodeTables::all() do.
TfrmKodTablosu::TfrmKodTablosu(const CodeTableDef &def, QWidget *owner)
    : QDialog(owner), m_def(def), m_ds(DM1->query(def.query))
{
    // Drops the leading T of the class name: "TfrmIsBirimleri" becomes "frmIsBirimleri".
    setObjectName(def.listClass.mid(1));
    setWindowTitle(def.listCaption);
    resize(640, 480);

    DBGrid1 = ListWindow::makeGrid(this, QStringLiteral("DBGrid1"));
    ListWindow::bindGrid(DBGrid1, m_ds);
    auto *nav = ListWindow::makeNavigator(this, QStringLiteral("DBNavigator1"), DBGrid1);
    Arama = new SearchLine(m_ds, QStringLiteral("ADI"), this);

    auto *btnYeni = new QPushButton(QStringLiteral("&Yeni (F6)"), this);
    btnYeni->setObjectName(QStringLiteral("BitBtn1"));
    auto *btnDegistir = new QPushButton(QStringLiteral("&Değiştir (F2)"), this);
    btnDegistir->setObjectName(QStringLiteral("BitBtn2"));
    btnDegistir->setDefault(true);
    auto *btnSil = new QPushButton(QStringLiteral("&Sil (F9)"), this);
    btnSil->setObjectName(QStringLiteral("BitBtn3"));
    auto *btnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("BitBtn4"));
    // Without this, Qt would make whichever of these buttons has the focus the default one, and
    // Enter would no longer mean change.
    for (QPushButton *b : {btnYeni, btnSil, btnKapat})
        b->setAutoDefault(false);

    ListWindow::addRecordCommands(this, DBGrid1, [this] { Yeni(); }, [this] { Degistir(); }, [this] { Sil(); });
    connect(btnYeni, &QPushButton::clicked, this, &TfrmKodTablosu::Yeni);
    connect(btnDegistir, &QPushButton::clicked, this, &TfrmKodTablosu::Degistir);
    connect(btnSil, &QPushButton::clicked, this, &TfrmKodTablosu::Sil);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnYeni);
    buttons->addWidget(btnDegistir);
    buttons->addWidget(btnSil);
    buttons->addStretch();
    buttons->addWidget(btnKapat);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addWidget(Arama, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    l->addLayout(buttons);

    // Opening the window opens the list.
    m_ds.close();
    // The columns can be set up only after this, because showColumns() places no columns while the
    // dataset is closed.
    m_ds.open();
    QList<ListWindow::GridColumn> columns;
    for (const QString &c : CodeTables::gridColumns(def)) {
        // Widths are in characters. Short codes get a floor that leaves the column readable: a
        // codeWidth of 1 becomes 6, one of 12 stays 12, and a further column of 3 becomes 8.
        int width = 0;
        if (c == u"KODU")
            width = std::max(def.codeWidth, 6);
        else if (c == u"ADI")
            width = def.nameWidth;
        else if (c == def.extraField)
            width = std::max(def.extraWidth, 8);
        else
            width = 10;
        columns << ListWindow::GridColumn{c, width, c == u"IPTALSTR" ? QStringLiteral("Geçerlilik") : c};
    }
    ListWindow::showColumns(DBGrid1, columns);
    DBGrid1->setFocus();
}

TfrmKodTablosu::~TfrmKodTablosu() = default;

void TfrmKodTablosu::openEdit(bool isNew)
{
    // The edit window lives on the stack for the length of the modal run, and YeniKayit has to be
    // set before that run starts.
    TfrmKodGir f(m_def, this);
    f.YeniKayit = isNew;
    EntryDialog::execModal(f);
}

void TfrmKodTablosu::Yeni()
{
    openEdit(true);
}

void TfrmKodTablosu::Degistir()
{
    // With no row there is nothing to change, so the edit window is not opened.
    if (!m_ds.isOpen() || m_ds.isEmpty())
        return;
    openEdit(false);
}

void TfrmKodTablosu::Sil()
{
    KayitSil(m_ds);
}

void TfrmKodTablosu::done(int r)
{
    // QDialog's accept() and reject() both end in done(), so the dataset is closed whichever way
    // the dialog finishes.
    m_ds.close();
    QDialog::done(r);
}

TfrmKodGir::TfrmKodGir(const CodeTableDef &def, QWidget *owner)
    : RecordDialog(DM1->query(def.query), owner, def.editClass.mid(1), def.editCaption, false)
{
    BitBtn1->setDefault(true);
    const EntryBinder::Options upper = def.upperCase ? EntryBinder::Upper : EntryBinder::None;
    FieldGrid g(fieldsArea(), 1);
    DBEdit1 = binder().lineEdit(fieldsArea(), QStringLiteral("DBEdit1"), QStringLiteral("KODU"), EntryBinder::Text, upper);
    DBEdit1->setMaxLength(def.codeWidth);
    g.add(def.codeLabel, DBEdit1);
    DBEdit2 = binder().lineEdit(fieldsArea(), QStringLiteral("DBEdit2"), QStringLiteral("ADI"), EntryBinder::Text, upper);
    DBEdit2->setMaxLength(def.nameWidth);
    g.add(def.nameLabel, DBEdit2);
    // For a table without a further column DBEdit3 stays null, so code that uses it must test it
    // first.
    if (!def.extraField.isEmpty()) {
        DBEdit3 = binder().lineEdit(fieldsArea(), QStringLiteral("DBEdit3"), def.extraField, EntryBinder::Text, upper);
        DBEdit3->setMaxLength(def.extraWidth);
        g.add(def.extraLabel, DBEdit3);
    }
    DBCheckBox1 = binder().checkBox(fieldsArea(), QStringLiteral("DBCheckBox1"), QStringLiteral("İptal"),
                                    QStringLiteral("IPTAL"), EntryBinder::Bit);
    g.add(QString(), DBCheckBox1);
    // Clearing the code box stores null in KODU rather than an empty string.
    ListWindow::emptyKeyIsNull(this, DBEdit1, QStringLiteral("KODU"));
    // The name box is sized for the longest of the two text widths, at least 24 characters and at
    // most 520 pixels. A name of 60 at 7 pixels a character gives 420; one of 80 would give 560
    // and is cut to 520.
    const int w = fontMetrics().averageCharWidth() * std::max({def.nameWidth, def.extraWidth, 24});
    DBEdit2->setMinimumWidth(std::min(w, 520));
    adjustSize();
}

QVariantMap TfrmKodGir::presets() const
{
    return {{QStringLiteral("IPTAL"), false}};
}
