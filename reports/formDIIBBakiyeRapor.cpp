/*
 * Shows a dataset of the data module in a grid, with a table of totals per group below it. Rows
 * reach the grid through m_model and then Filter, while DiibBakiye::footers computes the totals
 * from the dataset itself, so the check box has to update both paths. The constructor does not
 * open the dataset: if it is closed, the totals table stays empty. Export is handed the grid, and
 * the file name comes from the current pre-declaration.
 */
#include "reports/formDIIBBakiyeRapor.h"

#include "core/datamodule.h"
#include "core/turkish.h"
#include "reports/reportui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QList<ReportColumn> columns()
{
    return {textCol("IsEmriNo", QStringLiteral("İş Emri No")),
            intCol("IsEmriSatirNo", QStringLiteral("İş Emri Satır No")),
            textCol("RejimKodu", QStringLiteral("Rejim Kodu")),
            textCol("ParcaKodu", QStringLiteral("Parça Kodu")),
            textCol("GTIP", QStringLiteral("GTİP")),
            textCol("FaturaNo", QStringLiteral("Fatura No")),
            dateCol("FaturaTarihi", QStringLiteral("Fatura Tarihi")),
            intCol("FaturaSira", QStringLiteral("Fatura Sıra")),
            textCol("DIIBBelgeNo", QStringLiteral("DIIB Belge No")),
            textCol("SatirKodu", QStringLiteral("Satır Kodu")),
            textCol("MaddeAdi", QStringLiteral("Madde Adı")),
            textCol("Birim", QStringLiteral("Birim")),
            textCol("BelgeKapaliStr", QStringLiteral("Belge Kapalı")),
            textCol("GTIPUyumluStr", QStringLiteral("GTIP Uyumlu")),
            amountCol("IslemYapilacakToplamMiktar", QStringLiteral("İşlem Yapılacak Toplam Miktar")),
            amountCol("OncedenIslenenMiktar", QStringLiteral("Önceden İşlenen Miktar")),
            amountCol("YeniIslenenMiktar", QStringLiteral("Yeni İşlenen Miktar")),
            amountCol("EksiFark", QStringLiteral("Eksi Fark")),
            amountCol("ArtiFark", QStringLiteral("Artı Fark")),
            amountCol("BBSKalacakMiktar", QStringLiteral("BBS Kalacak Miktar")),
            amountCol("KullanimYuzdesi", QStringLiteral("Kalan %")),
            textCol("Aciklama", QStringLiteral("Açıklama"))};
}

// Rounds with R2 before formatting, then swaps the decimal point for a comma, so "12.50" becomes
// "12,50".
QString two(Money m)
{
    return m.R2().toString(2).replace(u'.', u',');
}
} // namespace

TfrmDIIBBakiyeRapor::TfrmDIIBBakiyeRapor(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmDIIBBakiyeRapor"), QStringLiteral("DİİB Bakiye Raporu"), columns(),
                   QStringLiteral("cxGrid1DBTableView1"), &DM1->query(QStringLiteral("AQVLQ_DIIBBakiyeRapor")))
{
    // Index in the source model; it also serves as the filter's key column because the proxy
    // leaves the column order unchanged.
    const int aciklama = m_model->columnOf(QStringLiteral("Aciklama"));
    // The row number here belongs to m_model, not to the filtered grid, so the colours stay with
    // their rows while the filter is on. The text in Aciklama is tested first and wins over the
    // percentage. Without it, a null percentage or one up to and including 100000 gives the beige,
    // and a larger one returns an invalid QColor.
    m_model->setRowBackground([this](int row) {
        if (!m_model->value(row, QStringLiteral("Aciklama")).toString().isEmpty())
            return QColor(255, 200, 200);
        const QVariant k = m_model->value(row, QStringLiteral("KullanimYuzdesi"));
        return k.isNull() || k.toDouble() <= 100000 ? QColor(239, 230, 192) : QColor();
    });
    m_model->setRowColour([](int) { return QColor(Qt::black); });
    Filter = new QSortFilterProxyModel(this);
    Filter->setSourceModel(m_model);
    Filter->setFilterKeyColumn(aciklama);
    m_grid->setModel(Filter);
    // Has to follow setModel, since column visibility is a property of the view's header, which
    // takes its sections from the model.
    ReportUi::applyHidden(m_grid);

    CheckBox1 = new QCheckBox(QStringLiteral("Sadece sorunlular"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Kapat"));

    GroupFooters = new QTableWidget(this);
    GroupFooters->setObjectName(QStringLiteral("GroupFooters"));
    GroupFooters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One column for the code plus the captions. showFooters fills eight cells per row, so
    // footerCaptions must supply seven captions in the order of those cells.
    GroupFooters->setColumnCount(1 + int(DiibBakiye::footerCaptions().size()));
    GroupFooters->setHorizontalHeaderLabels(QStringList{QStringLiteral("Satır Kodu")} + DiibBakiye::footerCaptions());
    GroupFooters->verticalHeader()->hide();
    GroupFooters->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *top = new QHBoxLayout;
    top->addWidget(CheckBox1);
    top->addStretch();
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(m_grid, 3);
    l->addWidget(new QLabel(QStringLiteral("Satır Kodu Toplamları"), this));
    l->addWidget(GroupFooters, 1);

    connect(CheckBox1, &QCheckBox::toggled, this, &TfrmDIIBBakiyeRapor::CheckBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmDIIBBakiyeRapor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    if (m_ds->isOpen() && !m_ds->isEmpty())
        m_ds->first();
    ReportUi::fitColumns(m_grid);
    // Needs CheckBox1 and GroupFooters, so it can run only after both have been created.
    showFooters();
    ReportUi::sizeToWorkArea(this, 1800, 960);
}

void TfrmDIIBBakiyeRapor::CheckBox1Click()
{
    // ".+" asks for at least one character in Aciklama, the same test that colours a row red. The
    // empty pattern matches each row and so lifts the filter.
    Filter->setFilterRegularExpression(CheckBox1->isChecked() ? QStringLiteral(".+") : QString());
    showFooters();
}

void TfrmDIIBBakiyeRapor::showFooters()
{
    // The list is computed anew from the dataset with the state of the check box, because the
    // footers do not see what the proxy filters out.
    m_groups = m_ds->isOpen() ? DiibBakiye::footers(*m_ds, CheckBox1->isChecked()) : QList<DiibBakiye::GroupFooter>();
    GroupFooters->setRowCount(int(m_groups.size()));
    for (int r = 0; r < m_groups.size(); ++r) {
        const DiibBakiye::GroupFooter &g = m_groups[r];
        // The order must match the header labels set in the constructor: the code first, then the
        // six amounts and the percentage.
        const QStringList cells = {g.satirKodu, two(g.toplam), two(g.onceden), two(g.yeni), two(g.arti),
                                   two(g.eksi), two(g.kalacak), DiibBakiye::yuzdeText(g.yuzde)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The code in column 0 keeps the plain look; in a highlighted group the figures turn
            // bold, red and centred instead of right-aligned.
            if (c > 0 && g.highlighted()) {
                item->setBackground(QColor(255, 210, 210));
                item->setForeground(QColor(Qt::red));
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setTextAlignment(Qt::AlignCenter);
            } else if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item and deletes the one that was in the cell, so
            // refilling after a toggle leaks nothing.
            GroupFooters->setItem(r, c, item);
        }
    }
}

// Reads the number from the pre-declaration's current row at the time of the call. Number 42 gives
// "DIIB_Bakiye_Raporu_42.xlsx"; with the dataset closed or without a current row the number part
// is empty.
QString TfrmDIIBBakiyeRapor::dosyaAdi() const
{
    Dataset &h = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    const QString no = h.isOpen() && h.currentRow() >= 0 ? h.text(QStringLiteral("PreDeclarationNo")) : QString();
    return QStringLiteral("DIIB_Bakiye_Raporu_") + no + QStringLiteral(".xlsx");
}

void TfrmDIIBBakiyeRapor::BitBtn1Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("DIIB Bakiye Raporu Kaydet"), DM1->AppPath + dosyaAdi(),
                         QStringLiteral("*.xlsx|*.xlsx"));
}
