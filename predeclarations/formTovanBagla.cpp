/*
 * Lets the user search the records in DM1->TovanDB and pick the file, invoice or receipt to link
 * to a pre-declaration. TovanSearchWindow owns the common widgets, the loaded rows and the search;
 * a subclass supplies the statement in query(), the grid columns in columns(), computed cells in
 * shown() and the acceptance in choose(). A subclass constructor builds its criteria and then
 * calls finishLayout(). Its first showEvent() seeds the criteria and runs the first search. The
 * grid mirrors m_rows position by position, so choose() reads the raw values there and stores them
 * in the public fields just before accept().
 */
#include "predeclarations/formTovanBagla.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/secim/formsecim.h"
#include "core/turkish.h"
#include "predeclarations/tovanlinks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The parent owns the button, so nothing has to delete it. The object name is the key findChild()
// looks a widget up by.
QPushButton *tovanButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Read-only fields are the ones the code fills itself, such as the firm's name; setText() still
// works on them.
QLineEdit *tovanEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Typed text is upper-cased by the Turkish rules as it is typed.
void upperAsTyped(QLineEdit *e)
{
    // textEdited is emitted for the user's typing but not for setText(), so writing the
    // upper-cased text back does not call this handler again. setText() moves the cursor to the
    // end, so the position is saved first and restored; without that, a letter typed in the middle
    // of a word would throw the cursor to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString upper = TrUpperCase(t);
        if (upper != t) {
            const int at = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(at);
        }
    });
}

// Gives an empty string when the value does not parse to a valid date, so a missing date appears
// as a blank cell.
QString dateText(const QVariant &v)
{
    const QDateTime d = Database::parseDateTime(v);
    return d.isValid() ? TrFormat::date(d.date()) : QString();
}
} // namespace

// ------------------------------------------------------------------ shared frame

TovanSearchWindow::TovanSearchWindow(QWidget *owner, const QString &name, const QString &caption) : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(caption);
    ComboBoxYil = new QComboBox(this);
    ComboBoxYil->setObjectName(QStringLiteral("ComboBoxYil"));
    // The position in the list stands for the year: entry 0 has to be 1980, the base that year()
    // and setYear() count from.
    for (int y = 1980; y <= 2040; ++y)
        ComboBoxYil->addItem(QString::number(y));
    EditFirmaAdi = tovanEdit(this, "EditFirmaAdi", true);
    EditVergiNo = tovanEdit(this, "EditVergiNo", true);
    BitBtnFirma = tovanButton(this, "BitBtnFirma", QStringLiteral(">"));
    BitBtnFirmaSil = tovanButton(this, "BitBtnFirmaSil", QStringLiteral("X"));
    for (QPushButton *b : {BitBtnFirma, BitBtnFirmaSil})
        b->setFixedWidth(28);
    BitBtnSorgula = tovanButton(this, "BitBtnSorgula", QStringLiteral("S&orgula"));
    BitBtnSec = tovanButton(this, "BitBtnSec", QStringLiteral("&Seç"));
    BitBtnKapat = tovanButton(this, "BitBtnKapat", QStringLiteral("&Kapat"));
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();

    connect(BitBtnFirma, &QPushButton::clicked, this, &TovanSearchWindow::pickFirm);
    connect(BitBtnFirmaSil, &QPushButton::clicked, this, &TovanSearchWindow::clearFirm);
    connect(BitBtnSorgula, &QPushButton::clicked, this, &TovanSearchWindow::search);
    // The button and the double click end in the same virtual choose(), so the subclass decides
    // what accepting a row means. The lambdas drop the arguments the signals carry.
    connect(BitBtnSec, &QPushButton::clicked, this, [this] { choose(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    // Closing this way goes past choose(), so the result fields keep the values they had.
    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the subclass's criteria above the shared firm row, grid and buttons, and sets up the grid's
// columns. It is called from the subclass constructors and not from the base one because columns()
// is pure virtual here: while the base constructor runs, the subclass's version cannot be reached
// yet. The layouts added here, criteria included, become owned by the dialog's layout.
void TovanSearchWindow::finishLayout(QLayout *criteria)
{
    auto *firm = new QHBoxLayout;
    firm->addWidget(new QLabel(QStringLiteral("Firma"), this));
    firm->addWidget(EditFirmaAdi, 2);
    firm->addWidget(BitBtnFirma);
    firm->addWidget(BitBtnFirmaSil);
    firm->addWidget(new QLabel(QStringLiteral("Vergi No"), this));
    firm->addWidget(EditVergiNo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnSorgula);
    buttons->addStretch();
    buttons->addWidget(BitBtnSec);
    buttons->addWidget(BitBtnKapat);
    auto *l = new QVBoxLayout(this);
    l->addLayout(criteria);
    l->addLayout(firm);
    l->addWidget(DBGrid1, 1);
    l->addLayout(buttons);
    // The index in this list is also the grid column number; search() walks the same list to fill
    // the cells, so columns() has to return the same fields in the same order at each call.
    const auto cols = columns();
    DBGrid1->setColumnCount(int(cols.size()));
    QStringList captions;
    for (const auto &c : cols)
        captions << c.second;
    DBGrid1->setHorizontalHeaderLabels(captions);
    resize(900, 520);
}

// Derives the year from the list position: entry 45 gives 1980 + 45 = 2025. The first year here,
// in setYear() and in the constructor's loop have to change together.
int TovanSearchWindow::year() const
{
    return 1980 + ComboBoxYil->currentIndex();
}

// The reverse of year(): 2025 selects entry 45. The list has entries for 1980 to 2040 only. Once
// the window has been shown, a change made here also starts a search, through the connection made
// in showEvent().
void TovanSearchWindow::setYear(int y)
{
    ComboBoxYil->setCurrentIndex(y - 1980);
}

// Connects the year list to search() at the first showing and not in the constructor. The
// subclasses set the starting year before they call this, so that change does not yet start a
// search, and they run one search themselves afterwards. m_shown keeps a second showing from
// connecting again, which would run the search twice for each change of year.
void TovanSearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    connect(ComboBoxYil, &QComboBox::currentIndexChanged, this, &TovanSearchWindow::search);
}

// Replaces m_rows with the result of the subclass's query() and rebuilds the grid from it. It is
// the common end of the buttons, the year list, the firm functions and the first showing, so it
// reads the criteria anew at each call.
void TovanSearchWindow::search()
{
    // Emptied before the statement runs, so that after a database error the rows of the previous
    // search cannot be chosen any more.
    m_rows.clear();
    try {
        WaitCursor wait;
        const BuiltQuery q = query();
        QSqlQuery r = DM1->TovanDB.exec(q.sql, Binds(q.binds));
        while (r.next()) {
            QVariantMap row;
            const QSqlRecord rec = r.record();
            // Column names are stored in upper case, and current() and shown() upper-case the name
            // they look for, so the case used in the statement or in columns() does not matter. If
            // two columns of the statement share a name, the later one replaces the earlier.
            for (int i = 0; i < rec.count(); ++i)
                row.insert(rec.fieldName(i).toUpper(), r.value(i));
            m_rows << row;
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // Also runs after a database error: the grid then shows what m_rows holds, and so stays in
    // step with it.
    const auto cols = columns();
    DBGrid1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < cols.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(shown(m_rows[r], cols[c].first)));
    DBGrid1->resizeColumnsToContents();
    // Makes the first hit the current row, so that "&Seç" works straight after a search. With no
    // hits there is no current row, and choose() answers with its error message.
    if (!m_rows.isEmpty())
        DBGrid1->selectRow(0);
}

// Default text of a cell. The field name alone decides the format: one containing TARIH, such as
// FTDTARIH or TESCILTARIHI, goes through dateText(), and any other is shown as plain text. The
// test is case-sensitive, so a date field has to be written in capitals in columns(). Null values
// and fields the row lacks give an empty cell.
QString TovanSearchWindow::shown(const QVariantMap &row, const QString &field) const
{
    const QVariant v = row.value(field.toUpper());
    if (field.contains(QStringLiteral("TARIH")))
        return dateText(v);
    return v.isNull() ? QString() : v.toString();
}

// Takes the raw value from m_rows and not the text in the grid, so columns that are not displayed,
// such as the ids, can be read as well. This relies on grid row r being m_rows[r]; sorting the
// grid on its own would break that.
QVariant TovanSearchWindow::current(const QString &column) const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < m_rows.size() ? m_rows[r].value(column.toUpper()) : QVariant();
}

int TovanSearchWindow::rowCount() const
{
    return int(m_rows.size());
}

void TovanSearchWindow::setCurrentRow(int row)
{
    DBGrid1->selectRow(row);
}

// Asks for a firm with the current FirmaID passed along, then searches. An answer of "0" or an
// empty string counts as no choice and leaves the firm as it was; the search runs in both cases.
void TovanSearchWindow::pickFirm()
{
    const QString id = Secim(QStringLiteral("Firma Seçimi"), QStringLiteral("ADRES"), QStringLiteral("ADI,VERGINO,ADRESID"),
                             QStringLiteral("ADRESID"), FirmaID, false, 0);
    if (id != u"0" && !id.isEmpty()) {
        FirmaID = id;
        QString adi, cadde, pk, il, ulke, vd, vn, y1, y2, t1, f1, ref;
        // The address lookup fills all its output arguments at once; only the name and the tax
        // number are used here.
        AdresBilgileriGetir(id.toInt(), adi, cadde, pk, il, ulke, vd, vn, y1, y2, t1, f1, ref);
        EditFirmaAdi->setText(adi);
        EditVergiNo->setText(vn);
    }
    search();
}

// FirmaID goes back to "0", the value it starts with, and the two display fields are emptied with
// it so that they keep describing the same firm. The search runs after a "no" as well.
void TovanSearchWindow::clearFirm()
{
    if (Ports::dialogs().question(QStringLiteral("Adres bilgisini silmek istiyor musunuz?"))) {
        FirmaID = QStringLiteral("0");
        EditFirmaAdi->clear();
        EditVergiNo->clear();
    }
    search();
}

// ------------------------------------------------------------------ file

TfrmTovanDosyaBagla::TfrmTovanDosyaBagla(QWidget *owner)
    : TovanSearchWindow(owner, QStringLiteral("frmTovanDosyaBagla"), QStringLiteral("Tovan Dosya Bağla"))
{
    EditBeyanTuru = tovanEdit(this, "EditBeyanTuru", true);
    EditRejim = tovanEdit(this, "EditRejim");
    EditRejimAdi = tovanEdit(this, "EditRejimAdi", true);
    BitBtnRejim = tovanButton(this, "BitBtnRejim", QStringLiteral(">"));
    BitBtnRejim->setFixedWidth(28);
    upperAsTyped(EditRejim);
    auto *c = new QHBoxLayout;
    c->addWidget(new QLabel(QStringLiteral("Dosya Yılı"), this));
    c->addWidget(ComboBoxYil);
    c->addWidget(new QLabel(QStringLiteral("Beyan Türü"), this));
    c->addWidget(EditBeyanTuru, 1);
    c->addWidget(new QLabel(QStringLiteral("Rejim"), this));
    c->addWidget(EditRejim);
    c->addWidget(BitBtnRejim);
    c->addWidget(EditRejimAdi, 1);
    finishLayout(c);
    // Shows the name that belongs to the typed regime code. An empty code clears the name without
    // a lookup. The lambda is copied into both connections below, so it may capture nothing but
    // the window itself.
    auto regimeName = [this] {
        bool found = false;
        EditRejimAdi->setText(EditRejim->text().isEmpty() ? QString()
                                                         : KodAdiGetir(QStringLiteral("REJIMKODLARI"), EditRejim->text(), found));
    };
    // editingFinished comes on Return or when the field loses focus, so the database is not
    // queried for each letter typed.
    connect(EditRejim, &QLineEdit::editingFinished, this, [this, regimeName] {
        regimeName();
        search();
    });
    // setText() does not emit editingFinished, so the name and the search have to be brought up to
    // date here by hand.
    connect(BitBtnRejim, &QPushButton::clicked, this, [this, regimeName] {
        EditRejim->setText(Secim(QStringLiteral("Rejim Kodu Seçimi"), QStringLiteral("REJIMKODLARI"), QStringLiteral("KODU,ADI"),
                                 QStringLiteral("KODU"), EditRejim->text(), false, 0));
        regimeName();
        search();
    });
}

// The "shown" property on the year list marks the first showing, because m_shown is private to the
// base class. The seeding has to come before the base call, which connects the year list, and the
// search after it. A caller must therefore set BeyanTuru before showing the window, while a
// FirmaID set beforehand is put back to "0". Later showings keep the user's criteria.
void TfrmTovanDosyaBagla::showEvent(QShowEvent *event)
{
    const bool first = ComboBoxYil->property("shown").isNull();
    if (first) {
        ComboBoxYil->setProperty("shown", true);
        setYear(Ports::clock().today().year());
        EditBeyanTuru->setText(BeyanTuru);
        FirmaID = QStringLiteral("0");
    }
    TovanSearchWindow::showEvent(event);
    if (first)
        search();
}

// The declaration type comes from the BeyanTuru field and not from its edit, which is read-only
// and only displays it.
BuiltQuery TfrmTovanDosyaBagla::query() const
{
    return TovanLinks::fileSearch(BeyanTuru, year(), FirmaID, EditRejim->text());
}

// DosyaNoStr is the one field here that shown() computes; the others are looked up in the row by
// name.
QList<QPair<QString, QString>> TfrmTovanDosyaBagla::columns() const
{
    return {{QStringLiteral("DosyaNoStr"), QStringLiteral("Dosya No")},
            {QStringLiteral("BEYANTURU"), QStringLiteral("Beyan Türü")},
            {QStringLiteral("REJIMKODU"), QStringLiteral("Rejim")},
            {QStringLiteral("TESCILNO"), QStringLiteral("Tescil No")},
            {QStringLiteral("TESCILTARIHI"), QStringLiteral("Tescil Tarihi")},
            {QStringLiteral("GondericiStr"), QStringLiteral("Gönderici")},
            {QStringLiteral("AliciStr"), QStringLiteral("Alıcı")},
            {QStringLiteral("KAPADEDI"), QStringLiteral("Kap Adedi")}};
}

// Builds the file number from the year and number columns, so the statement has to deliver
// DOSYAYIL and DOSYANO although neither is a grid column.
QString TfrmTovanDosyaBagla::shown(const QVariantMap &row, const QString &field) const
{
    if (field == u"DosyaNoStr")
        return EvrakNoFormatla(row.value(QStringLiteral("DOSYAYIL")).toInt(), row.value(QStringLiteral("DOSYANO")).toInt());
    return TovanSearchWindow::shown(row, field);
}

// Accepts the current file in three steps: a row must be selected, the file's counts must raise no
// objection, and the user must confirm. Each failed step returns with the window still open, so
// another row can be tried.
void TfrmTovanDosyaBagla::choose()
{
    if (rowCount() == 0 || DBGrid1->currentRow() < 0) {
        Ports::dialogs().error(QStringLiteral("HATA: Tovan dosyası seçilmemiş!"));
        return;
    }
    const int id = current(QStringLiteral("DOSYAID")).toInt();
    const int y = current(QStringLiteral("DOSYAYIL")).toInt();
    const int no = current(QStringLiteral("DOSYANO")).toInt();
    try {
        const TovanLinks::FileCounts counts = TovanLinks::fileCounts(DM1->TovanDB, id);
        // An empty text means that the link is allowed; otherwise the text is the message to show.
        // DeclarationLinesRowCount enters this check, so the caller has to set it before the user
        // can choose.
        const QString refusal = TovanLinks::fileLinkRefusal(counts, DeclarationLinesRowCount);
        if (!refusal.isEmpty()) {
            Ports::dialogs().error(refusal);
            return;
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    if (!Ports::dialogs().question(TovanLinks::fileLinkQuestion(EvrakNoFormatla(y, no))))
        return;
    // Written only after the confirmation, so a declined question leaves the previous values in
    // place.
    local_TovanAccessID = id;
    local_TovanDosyaYil = y;
    local_TovanDosyaNo = no;
    accept();
}

// ------------------------------------------------------------------ invoice

TfrmTovanFaturaBagla::TfrmTovanFaturaBagla(QWidget *owner)
    : TovanSearchWindow(owner, QStringLiteral("frmTovanFaturaBagla"), QStringLiteral("Tovan Fatura Bağla"))
{
    auto *group = new QGroupBox(QStringLiteral(" Sorgulama Türü "), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = new QButtonGroup(this);
    auto *g = new QHBoxLayout(group);
    // The position of a caption becomes its button id, and query() passes that id on as the kind
    // of search: 0 for year and firm, 1 for registration number, 2 for series and number.
    // Reordering the captions would change which search runs.
    const QStringList kinds = {QStringLiteral("Fatura Yılı + Firma"), QStringLiteral("Tescil No"),
                               QStringLiteral("Fatura Seri + No")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *r = new QRadioButton(kinds[i], group);
        RadioGroup1->addButton(r, i);
        g->addWidget(r);
    }
    // One button is checked from the start, so checkedId() does not return -1 when the first
    // search runs.
    RadioGroup1->button(0)->setChecked(true);
    EditTescilNo = tovanEdit(this, "EditTescilNo");
    EditSeri = tovanEdit(this, "EditSeri");
    EditNo = tovanEdit(this, "EditNo");
    for (QLineEdit *e : {EditTescilNo, EditSeri, EditNo})
        upperAsTyped(e);
    auto *c = new QVBoxLayout;
    c->addWidget(group);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Fatura Yılı"), this));
    row->addWidget(ComboBoxYil);
    row->addWidget(new QLabel(QStringLiteral("Tescil No"), this));
    row->addWidget(EditTescilNo, 1);
    row->addWidget(new QLabel(QStringLiteral("Seri"), this));
    row->addWidget(EditSeri);
    row->addWidget(new QLabel(QStringLiteral("No"), this));
    row->addWidget(EditNo);
    c->addLayout(row);
    finishLayout(c);
    // idClicked reacts to the user's click only, so checking a button in code does not start a
    // search.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { search(); });
}

// Copies the caller's values into the criteria at the first showing, before the year list is
// connected. FirmaID is not reset here, so a firm set by the caller takes part in the first
// search.
void TfrmTovanFaturaBagla::showEvent(QShowEvent *event)
{
    const bool first = ComboBoxYil->property("shown").isNull();
    if (first) {
        ComboBoxYil->setProperty("shown", true);
        setYear(Ports::clock().today().year());
        EditTescilNo->setText(TescilNo);
        EditSeri->setText(FaturaSeri);
        // Zero means that the caller has no number; the field then stays empty and does not offer
        // "0" as a number to search for.
        EditNo->setText(FaturaNo > 0 ? QString::number(FaturaNo) : QString());
    }
    TovanSearchWindow::showEvent(event);
    if (first)
        search();
}

// All criteria are handed over whatever the chosen kind is; the kind tells invoiceSearch() which
// search is meant.
BuiltQuery TfrmTovanFaturaBagla::query() const
{
    return TovanLinks::invoiceSearch(RadioGroup1->checkedId(), year(), FirmaID, EditTescilNo->text(), EditSeri->text(),
                                     EditNo->text());
}

QList<QPair<QString, QString>> TfrmTovanFaturaBagla::columns() const
{
    return {{QStringLiteral("FATURANOSTR"), QStringLiteral("Fatura No")},
            {QStringLiteral("FTFATURATARIHI"), QStringLiteral("Fatura Tarihi")},
            {QStringLiteral("DosyaNoStr"), QStringLiteral("Dosya No")},
            {QStringLiteral("FTTESCILNO"), QStringLiteral("Tescil No")},
            {QStringLiteral("FTTESCILTARIHI"), QStringLiteral("Tescil Tarihi")},
            {QStringLiteral("AdresStr"), QStringLiteral("Firma")},
            {QStringLiteral("FTTOPLAMTUTAR"), QStringLiteral("Toplam Tutar")}};
}

// Two columns are put together from several values of the row: the file number from FTDOSYAYIL and
// FTDOSYANO, and the invoice number from series, number, e-invoice type and e-invoice id. The
// remaining fields take the default format.
QString TfrmTovanFaturaBagla::shown(const QVariantMap &row, const QString &field) const
{
    if (field == u"DosyaNoStr")
        return EvrakNoFormatla(row.value(QStringLiteral("FTDOSYAYIL")).toInt(), row.value(QStringLiteral("FTDOSYANO")).toInt());
    if (field == u"FATURANOSTR")
        return TovanLinks::invoiceNoStr(row.value(QStringLiteral("FTFATURASERI")).toString(),
                                        row.value(QStringLiteral("FTFATURANO")).toString(),
                                        row.value(QStringLiteral("EFATURATYPE")).toInt(),
                                        row.value(QStringLiteral("EFATURAINVOICEID")).toString());
    return TovanSearchWindow::shown(row, field);
}

// FaturaSeri and FaturaNo serve both ways: they seed the criteria and are overwritten by the
// chosen invoice. After a cancel they still hold the caller's values, so FaturaID is what tells
// whether an invoice was picked. The values are read into locals first because the question needs
// them before anything may be stored.
void TfrmTovanFaturaBagla::choose()
{
    if (rowCount() == 0 || DBGrid1->currentRow() < 0) {
        Ports::dialogs().error(QStringLiteral("HATA: Fatura seçilmemiş!"));
        return;
    }
    const QString seri = current(QStringLiteral("FTFATURASERI")).toString();
    const QString no = current(QStringLiteral("FTFATURANO")).toString();
    if (!Ports::dialogs().question(TovanLinks::invoiceLinkQuestion(seri, no)))
        return;
    FaturaSeri = seri;
    FaturaNo = no.toInt();
    FaturaID = current(QStringLiteral("FTFATURAID")).toInt();
    FaturaTarihi = Database::parseDateTime(current(QStringLiteral("FTFATURATARIHI")));
    accept();
}

// ------------------------------------------------------------------ receipt

TfrmTovanDekontBagla::TfrmTovanDekontBagla(QWidget *owner)
    : TovanSearchWindow(owner, QStringLiteral("frmTovanDekontBagla"), QStringLiteral("Dekont Bağla (TovanFatura)"))
{
    auto *group = new QGroupBox(QStringLiteral(" Sorgulama Türü "), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = new QButtonGroup(this);
    auto *g = new QHBoxLayout(group);
    // As in the invoice window, the position is the id that query() passes on: 0 for year and
    // firm, 1 for registration number, 2 for receipt number.
    const QStringList kinds = {QStringLiteral("Dekont Yılı + Firma"), QStringLiteral("Tescil No"), QStringLiteral("Dekont No")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *r = new QRadioButton(kinds[i], group);
        RadioGroup1->addButton(r, i);
        g->addWidget(r);
    }
    RadioGroup1->button(0)->setChecked(true);
    EditTescilNo = tovanEdit(this, "EditTescilNo");
    EditDekontNo = tovanEdit(this, "EditDekontNo");
    for (QLineEdit *e : {EditTescilNo, EditDekontNo})
        upperAsTyped(e);
    auto *c = new QVBoxLayout;
    c->addWidget(group);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Dekont Yılı"), this));
    row->addWidget(ComboBoxYil);
    row->addWidget(new QLabel(QStringLiteral("Tescil No"), this));
    row->addWidget(EditTescilNo, 1);
    row->addWidget(new QLabel(QStringLiteral("Dekont No"), this));
    row->addWidget(EditDekontNo);
    c->addLayout(row);
    finishLayout(c);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { search(); });
}

// Only the registration number is taken over from the caller; the receipt number starts empty. The
// order around the base call matters here too, because that call connects the year list.
void TfrmTovanDekontBagla::showEvent(QShowEvent *event)
{
    const bool first = ComboBoxYil->property("shown").isNull();
    if (first) {
        ComboBoxYil->setProperty("shown", true);
        setYear(Ports::clock().today().year());
        EditTescilNo->setText(TescilNo);
    }
    TovanSearchWindow::showEvent(event);
    if (first)
        search();
}

BuiltQuery TfrmTovanDekontBagla::query() const
{
    return TovanLinks::receiptSearch(RadioGroup1->checkedId(), year(), FirmaID, EditTescilNo->text(), EditDekontNo->text());
}

// No field here is computed, and the class has no shown() of its own, so the statement has to
// deliver each of these columns, AdresStr included.
QList<QPair<QString, QString>> TfrmTovanDekontBagla::columns() const
{
    return {{QStringLiteral("FTDSIRANO"), QStringLiteral("Dekont No")},
            {QStringLiteral("FTDTARIH"), QStringLiteral("Dekont Tarihi")},
            {QStringLiteral("AdresStr"), QStringLiteral("Firma")},
            {QStringLiteral("FTDTESCILNO"), QStringLiteral("Tescil No")},
            {QStringLiteral("FTDTESCILTARIHI"), QStringLiteral("Tescil Tarihi")},
            {QStringLiteral("FTDTOPLAMTUTAR"), QStringLiteral("Toplam Tutar")}};
}

// Stores the receipt's FTDSIRANO value in DekontSeri, its id in DekontID and its date in
// DekontTarihi, once the user has confirmed. The number is kept as text for the question and
// converted only when it is stored.
void TfrmTovanDekontBagla::choose()
{
    if (rowCount() == 0 || DBGrid1->currentRow() < 0) {
        Ports::dialogs().error(QStringLiteral("HATA: Dekont seçilmemiş!"));
        return;
    }
    const QString sira = current(QStringLiteral("FTDSIRANO")).toString();
    if (!Ports::dialogs().question(TovanLinks::receiptLinkQuestion(sira)))
        return;
    DekontSeri = sira.toInt();
    DekontID = current(QStringLiteral("FTDEKONTID")).toInt();
    DekontTarihi = Database::parseDateTime(current(QStringLiteral("FTDTARIH")));
    accept();
}
