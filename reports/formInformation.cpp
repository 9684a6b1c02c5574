/*
 * Two dialogs show what is linked to an invoice or a job order: related records in the upper grid,
 * pre-declarations in the lower. The base class owns both datasets, their models and the
 * double-click wiring, while a derived class supplies the upper columns, the statements and the
 * handling of an upper row. On the first show, load() takes the id of the current row from a
 * dataset in DM1, looks up its printed number and passes everything to fill(). A choice goes into
 * fields of DM1 that other code shares, so it has to be read soon after the dialog is accepted,
 * together with the flags that tell what kind of id it is.
 */
#include "reports/formInformation.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/ports/ports.h"
#include "reports/information_queries.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One display map serves both lists, though neither shows all four columns: JobOrderDate belongs
// to the job orders, InvoiceDate and customsDate to the invoices, messageTime to both of these.
std::unique_ptr<Dataset> listDataset(const QString &name)
{
    auto ds = std::make_unique<Dataset>(DM1->TovanDB, name);
    ds->setDisplay({{"JobOrderDate", Dataset::Display::DateTime},
                    {"messageTime", Dataset::Display::DateTime},
                    {"InvoiceDate", Dataset::Display::DateTime},
                    {"customsDate", Dataset::Display::DateTime}});
    return ds;
}

// The statement behind this list must also return PreDeclarationID and CreateTime. They have no
// column here, but choosePreDeclaration reads them from the dataset.
QList<GridColumn> preDeclarationColumns()
{
    return {{"PreDeclarationType", QStringLiteral("Ön Beyanname Tipi")},
            {"PreDeclarationYear", QStringLiteral("Yıl")},
            {"PreDeclarationNoStr", QStringLiteral("Ön Beyanname No")},
            {"cpcCode", QStringLiteral("Rejim Kodu")},
            {"TovanDosyaNoStr", QStringLiteral("Tovan Dosya No")},
            {"TovanTescilTarihiStr", QStringLiteral("Tovan Tescil Tarihi")},
            {"TovanTescilNoStr", QStringLiteral("Tovan Tescil No")},
            {"SorumluPersonelAdi", QStringLiteral("Sorumlu Personel")}};
}
} // namespace

// The datasets belong to the dialog's unique_ptr members and the models get plain pointers to
// them. Nothing is read from the database for the lists yet; that waits for fill().
TInformationDialog::TInformationDialog(QWidget *owner, const QString &name, const QString &caption,
                                       const QString &recordsCaption, const QList<GridColumn> &recordColumns)
    : QDialog(owner), m_records(listDataset(QStringLiteral("AQRecords"))), m_preDecls(listDataset(QStringLiteral("AQPreDeclarations")))
{
    setObjectName(name);
    setWindowTitle(caption);
    // Set before fill() first opens the list, so the calculated columns are known by then. The
    // upper list has no such provider.
    m_preDecls->setCalcProvider(InformationQueries::preDeclarationColumns());
    m_recordModel = new GridModel(m_records.get(), recordColumns, this);
    m_preDeclModel = new GridModel(m_preDecls.get(), preDeclarationColumns(), this);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("font-weight:bold;font-size:11pt;padding:6px;"));
    auto *recordsBox = new QGroupBox(recordsCaption, this);
    // Kept for derived dialogs that add to this box; the invoice dialog puts its check box above
    // the grid.
    m_recordsBox = recordsBox;
    DBGrid1 = entryGrid(recordsBox, QStringLiteral("DBGrid1"), m_recordModel);
    auto *rl = new QVBoxLayout(recordsBox);
    rl->addWidget(DBGrid1);
    auto *preDeclBox = new QGroupBox(QStringLiteral("Oluşturulan Ön Beyannameler"), this);
    DBGrid2 = entryGrid(preDeclBox, QStringLiteral("DBGrid2"), m_preDeclModel);
    auto *pl = new QVBoxLayout(preDeclBox);
    pl->addWidget(DBGrid2);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    // A QPushButton in a QDialog is auto-default, so without this Enter could press it and close
    // the dialog.
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Panel1);
    l->addWidget(recordsBox, 1);
    l->addWidget(preDeclBox, 1);
    l->addLayout(buttons);
    resize(980, 560);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // sourceRow turns the clicked grid row into the dataset's row, which the value() calls in
    // chooseRecord expect. chooseRecord is pure virtual here and resolves to the derived dialog at
    // click time.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { chooseRecord(m_recordModel->sourceRow(i.row())); });
    connect(DBGrid2, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { choosePreDeclaration(m_preDeclModel->sourceRow(i.row())); });
}

// Shows the header and opens both lists under one try. If the first statement fails, the second
// list is not touched; the error is shown and the dialog stays open.
void TInformationDialog::fill(const QString &header, const QString &recordsSql, const QString &preDeclSql)
{
    Panel1->setText(header);
    try {
        m_records->close();
        m_records->setSql(recordsSql);
        m_records->open();
        m_preDecls->close();
        m_preDecls->setSql(preDeclSql);
        m_preDecls->open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // The few related records fit their columns.
    DBGrid1->resizeColumnsToContents();
    DBGrid2->resizeColumnsToContents();
}

// A closed or empty list or a negative row leaves the dialog open and nothing changed. Otherwise
// the results are all stored before accept(), as that closes the dialog.
void TInformationDialog::choosePreDeclaration(int row)
{
    if (!m_preDecls->isOpen() || m_preDecls->isEmpty() || row < 0)
        return;
    declarationSelect = true;
    const int kind = InformationQueries::preDeclarationTypeIndex(m_preDecls->value(row, "PreDeclarationType").toString());
    // KayitID2 changes just when the type text maps to an index of zero or more; otherwise it
    // keeps its earlier value.
    if (kind >= 0)
        DM1->KayitID2 = kind;
    DM1->KayitID = m_preDecls->value(row, "PreDeclarationID").toInt();
    declCreateTime = Database::parseDateTime(m_preDecls->value(row, "CreateTime"));
    accept();
}

// ---- invoice -------------------------------------------------------------------------

TfrmInvoiceInformation::TfrmInvoiceInformation(QWidget *owner)
    : TInformationDialog(owner, QStringLiteral("frmInvoiceInformation"), QStringLiteral("Fatura Bilgilendirme"),
                         QStringLiteral("Verilen İş emirleri"),
                         {{"JobOrderID", {}, true},
                          {"HVTJobOrderID", QStringLiteral("İş Emri Numarası")},
                          {"processType", QStringLiteral("Şüreç Türü")},
                          {"JobOrderDate", QStringLiteral("İş Emri Tarihi")},
                          {"JobOrderCreator", QStringLiteral("İş Emri Oluşturan Kullanıcı")},
                          {"messageTime", QStringLiteral("İşemri Geliş Zamanı")},
                          {"processCompleted", QStringLiteral("Tamamlandı")}})
{
    CheckBox1 = new QCheckBox(QStringLiteral("Silinmiş"), recordsBox());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The cast relies on the base constructor giving this box a QVBoxLayout. Another layout type
    // there would still compile but make this call invalid.
    static_cast<QVBoxLayout *>(recordsBox()->layout())->insertWidget(0, CheckBox1);
    // Reloads the upper list alone, with the id that load() stored; the header and the
    // pre-declarations do not depend on the box.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] {
        try {
            m_records->close();
            m_records->setSql(InformationQueries::invoiceJobOrders(m_invoiceId, CheckBox1->isChecked()));
            m_records->open();
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    });
}

// Loading waits for the first show, so the current row is read when the dialog appears. The flag
// is set before load(), so a further show event, even one during an error message, does not load
// again.
void TfrmInvoiceInformation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        load();
    }
}

void TfrmInvoiceInformation::load()
{
    const Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
    // Without an open dataset and a current row the id is 0. The number lookup is then skipped,
    // the header starts with an empty number and both lists are asked for id 0.
    m_invoiceId = inv.isOpen() && inv.currentRow() >= 0 ? inv.integer(QStringLiteral("InvoiceID")) : 0;
    // The number is fetched by id, so the caller's dataset need not carry it. WITH(NOLOCK) reads
    // without waiting for other transactions and may see uncommitted values.
    const QString no = m_invoiceId > 0
                           ? DM1->TovanDB.scalar(QStringLiteral("SELECT InvoiceNo FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = %1")
                                                     .arg(m_invoiceId))
                                 .toString()
                           : QString();
    fill(no + QStringLiteral("  numaralı Fatura için detay bilgiler."),
         InformationQueries::invoiceJobOrders(m_invoiceId, CheckBox1->isChecked()),
         InformationQueries::invoicePreDeclarations(m_invoiceId));
}

// Sets joborderSelect and clears declarationSelect, so the flags tell that KayitID is a job order.
// declCreateTime takes the arrival time here, not a creation time as for a pre-declaration.
void TfrmInvoiceInformation::chooseRecord(int row)
{
    if (!m_records->isOpen() || m_records->isEmpty() || row < 0)
        return;
    joborderSelect = true;
    declarationSelect = false;
    DM1->KayitID = m_records->value(row, "JobOrderID").toInt();
    DM1->KayitID2 = InformationQueries::directionIndex(m_records->value(row, "processType").toString());
    declCreateTime = Database::parseDateTime(m_records->value(row, "messageTime"));
    accept();
}

// ---- job order -------------------------------------------------------------------------

TfrmJobOrderInformation::TfrmJobOrderInformation(QWidget *owner)
    : TInformationDialog(owner, QStringLiteral("frmJobOrderInformation"), QStringLiteral("İş Emri Bilgilendirme"),
                         QStringLiteral("İlgili Faturalar"),
                         {{"InvoiceID", {}, true},
                          {"InvoiceType", QStringLiteral("Fatura Tipi")},
                          {"InvoiceNo", QStringLiteral("Fatura No")},
                          {"InvoiceDate", QStringLiteral("Fatura Tarihi")},
                          {"invGUID", QStringLiteral("Fatura GUID")},
                          {"customsDate", QStringLiteral("Fatura Gönderim Tarihi")},
                          {"messageTime", QStringLiteral("Fatura Geliş Zamanı")},
                          {"invCreator", QStringLiteral("Fat.Oluşturan Kullanıcı")}})
{
}

// Same first-show rule as in the invoice dialog, with this dialog's own flag.
void TfrmJobOrderInformation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        load();
    }
}

void TfrmJobOrderInformation::load()
{
    const Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
    // The id stays local, unlike in the invoice dialog, because no filter here reloads a list
    // later. It is 0 when there is no current job order.
    const int id = jo.isOpen() && jo.currentRow() >= 0 ? jo.integer(QStringLiteral("JobOrderID")) : 0;
    const QString no = id > 0 ? DM1->TovanDB.scalar(QStringLiteral("SELECT HVTJobOrderID FROM VLQ_JobOrder WITH(NOLOCK) "
                                                                    "WHERE JobOrderID = %1")
                                                        .arg(id))
                                    .toString()
                              : QString();
    fill(no + QStringLiteral("  numaralı İş Emri için detay bilgiler."), InformationQueries::jobOrderInvoices(id),
         InformationQueries::jobOrderPreDeclarations(id));
}

// KayitID2 comes from the same directionIndex as in the invoice dialog, here fed with the invoice
// type. A pre-declaration uses a different index, so the flags must be looked at before KayitID2
// is interpreted.
void TfrmJobOrderInformation::chooseRecord(int row)
{
    if (!m_records->isOpen() || m_records->isEmpty() || row < 0)
        return;
    invoiceSelect = true;
    declarationSelect = false;
    DM1->KayitID = m_records->value(row, "InvoiceID").toInt();
    DM1->KayitID2 = InformationQueries::directionIndex(m_records->value(row, "InvoiceType").toString());
    declCreateTime = Database::parseDateTime(m_records->value(row, "messageTime"));
    accept();
}
