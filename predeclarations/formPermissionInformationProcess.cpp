/*
 * Shows the permit lines of the pre-declaration that is current in the data module and lets the
 * user write the permission rows that are missing. Each showing takes the id from
 * AQVLQ_PreDeclaration, after which openList() loads the lines through PermitProcess, fills the
 * grid model and decides whether copying is offered. BitBtn1Click() hands the same loaded lines to
 * PermitProcess::copy and loads them again, so the grid shows the stored state after a success and
 * after a failure alike.
 */
#include "predeclarations/formPermissionInformationProcess.h"

#include "core/datamodule.h"
#include "core/formayar.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmPermissionInformationProcess::TfrmPermissionInformationProcess(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPermissionInformationProcess"));
    setWindowTitle(QStringLiteral("İzin Bilgileri"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    QFont big = Panel1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    Panel1->setFont(big);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setItemDelegate(new DBGridSatirBoya(cxGrid1));
    m_model = new QStandardItemModel(this);
    // The labels stand in the order in which openList() puts the values into a row; a column added
    // or moved here has to be changed there too.
    m_model->setHorizontalHeaderLabels({QStringLiteral("Fatura GUID"), QStringLiteral("Malzeme No"), QStringLiteral("Fatura No"),
                                        QStringLiteral("F.Satır No"), QStringLiteral("HVT iş Emri"),
                                        QStringLiteral("İE.Satır No"), QStringLiteral("Rejim"), QStringLiteral("D.İ.İ.B. No"),
                                        QStringLiteral("D.İ.İ.B. Satır No"), QStringLiteral("MD İzin Kodu"),
                                        QStringLiteral("MD İzin Adı"), QStringLiteral("Kopyalanma Durumu")});
    cxGrid1->setModel(m_model);
    BitBtn1 = new QPushButton(QStringLiteral("Kopyala"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Without this, Enter in the dialog would press one of the buttons.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    // Stays off until openList() has found a line with a missing row.
    BitBtn1->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Panel1);
    l->addWidget(cxGrid1, 1);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPermissionInformationProcess::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 520);
}

void TfrmPermissionInformationProcess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without an open query and a current row the id keeps its earlier value, 0 in a fresh window,
    // and the list is loaded for that.
    const Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    if (pd.isOpen() && pd.currentRow() >= 0) {
        m_preDeclarationId = pd.integer(QStringLiteral("PreDeclarationID"));
        Panel1->setText(ReferansNoOlustur(pd.integer(QStringLiteral("PreDeclarationYear")),
                                          pd.integer(QStringLiteral("PreDeclarationNo"))));
    }
    openList();
}

void TfrmPermissionInformationProcess::openList()
{
    // Removing the rows, unlike clear(), leaves the header labels in the model.
    m_model->removeRows(0, m_model->rowCount());
    try {
        m_lines = PermitProcess::load(m_preDeclarationId);
    } catch (const DbError &e) {
        m_lines.clear();
        Ports::dialogs().error(e.text());
    }
    for (const PermitProcess::Line &l : std::as_const(m_lines)) {
        QList<QStandardItem *> row;
        // A number of 0 becomes an empty cell, while 12 becomes "12".
        auto number = [](int n) { return n == 0 ? QString() : QString::number(n); };
        for (const QString &t : {l.invGUID, l.itemNo, l.invoiceNo, number(l.lineNo), l.hvtJobOrderId, number(l.jobOrderLine),
                                 l.cpcCode, l.iprCertificate, number(l.iprLine), l.izinKodu, l.izinAdi, l.status})
            row << new QStandardItem(t);
        // A default QColor is invalid, so a line with any other status keeps the normal text
        // colour of the grid.
        QColor colour;
        if (l.status == PermitProcess::Missing)
            colour = Qt::red;
        else if (l.status == PermitProcess::NoMasterData)
            colour = QColor(0x80, 0x00, 0x80);
        if (colour.isValid())
            for (QStandardItem *i : row)
                i->setForeground(colour);
        m_model->appendRow(row);
    }
    cxGrid1->resizeColumnsToContents();
    // A flag, 1 or 0, and not the number of missing lines.
    tareksSay = PermitProcess::anyMissing(m_lines) ? 1 : 0;
    BitBtn1->setEnabled(tareksSay != 0);
}

void TfrmPermissionInformationProcess::BitBtn1Click()
{
    try {
        PermitProcess::copy(m_lines, DM1->STD_TAREKSBASVURULANYER, PermitProcess::responsibleName(m_preDeclarationId));
        tareksSay = 0;
        BitBtn1->setEnabled(false);
        Ports::dialogs().information(PermitProcess::DoneText);
    } catch (const std::exception &e) {
        // A DbError brings its own text; the what() of other exceptions is read as UTF-8.
        const QString text = dynamic_cast<const DbError *>(&e) ? static_cast<const DbError &>(e).text()
                                                               : QString::fromUtf8(e.what());
        Ports::dialogs().error(text + u'\r' + PermitProcess::FailedText);
    }
    // Runs after both outcomes and sets tareksSay and the button afresh from what was loaded.
    openList();
}
