/*
 * Builds the attached list for the current pre-declaration once, in the constructor, and shows it
 * in one of two grids. The type decides m_export, which selects the grid and whether a sender name
 * is looked up; EkliListe::build then delivers typed rows that are turned into items of Model.
 * Year and number are kept from that moment, so the export's file name stays with the list shown
 * even if the current record changes later.
 */
#include "reports/formEkliListe.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "reports/reportui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QTableView *view(QWidget *parent, const char *name)
{
    auto *v = new QTableView(parent);
    v->setObjectName(QLatin1String(name));
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setAlternatingRowColors(true);
    v->verticalHeader()->hide();
    return v;
}

// Formats a value by its column's kind. A null becomes an empty text before the switch, since
// converting it would show an amount or integer as zero.
QString shown(const QVariant &v, EkliListe::Column::Kind kind)
{
    if (v.isNull())
        return {};
    switch (kind) {
    case EkliListe::Column::Kind::Date: return TrFormat::date(v.toDate());
    case EkliListe::Column::Kind::Amount: return TrFormat::amount(v.toDouble());
    case EkliListe::Column::Kind::Integer: return QString::number(v.toLongLong());
    case EkliListe::Column::Kind::Text: break;
    }
    return v.toString();
}
} // namespace

TfrmEkliListe::TfrmEkliListe(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEkliListe"));
    setWindowTitle(QStringLiteral("Ekli Liste"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    cxGrid1DBTableView1 = view(this, "cxGrid1DBTableView1");
    cxGrid2DBTableView1 = view(this, "cxGrid2DBTableView1");
    Model = new QStandardItemModel(this);
    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("&Excel Dosyası Olarak Kaydet . . "));
    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(cxGrid1DBTableView1, 1);
    l->addWidget(cxGrid2DBTableView1, 1);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmEkliListe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Dataset &h = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    // Without a current record neither grid gets a model or is hidden, and m_export, m_year and
    // m_number keep their initial values.
    if (!h.isOpen() || h.currentRow() < 0)
        return;
    const QString type = h.text(QStringLiteral("PreDeclarationType"));
    // Must be set before grid() is used, because grid() chooses by this flag.
    m_export = EkliListe::exportVariant(type);
    m_year = h.integer(QStringLiteral("PreDeclarationYear"));
    m_number = h.integer(QStringLiteral("PreDeclarationNo"));
    (m_export ? cxGrid1DBTableView1 : cxGrid2DBTableView1)->hide();
    try {
        // Lives inside the try block, so it is destroyed before the catch block opens its error
        // dialog.
        WaitCursor wait;
        const QString sender = m_export ? AdresAdiGetir(QString::number(DM1->SBT_STD_YURTICIADRESID)) : QString();
        const EkliListe::Table t = EkliListe::build(DM1->TovanDB, h.integer(QStringLiteral("PreDeclarationID")), type,
                                                    h.text(QStringLiteral("cpcCode")), sender);
        QStringList captions;
        for (const EkliListe::Column &c : t.columns)
            captions << c.caption;
        Model->setHorizontalHeaderLabels(captions);
        for (const QVariantList &r : t.rows) {
            QList<QStandardItem *> items;
            // Runs over the columns, not the row's values: QList::value gives a null QVariant past
            // the end, so a short row is filled up with empty cells.
            for (int c = 0; c < t.columns.size(); ++c) {
                auto *item = new QStandardItem(shown(r.value(c), t.columns[c].kind));
                item->setData(r.value(c), Qt::EditRole);
                item->setData(shown(r.value(c), t.columns[c].kind), Qt::DisplayRole);
                if (t.columns[c].kind != EkliListe::Column::Kind::Text && t.columns[c].kind != EkliListe::Column::Kind::Date)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            // The model takes ownership of the items.
            Model->appendRow(items);
        }
        // The grid gets the model before columns are hidden, because a view without a model has no
        // columns to hide. If the build fails, this is not reached and the grid stays without a
        // model.
        grid()->setModel(Model);
        for (int c = 0; c < t.columns.size(); ++c)
            grid()->setColumnHidden(c, t.columns[c].hidden);
        grid()->resizeColumnsToContents();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    ReportUi::sizeToWorkArea(this, 1366, 768);
}

// The counterpart of the hide call in the constructor: it returns the grid that was left visible.
QTableView *TfrmEkliListe::grid() const
{
    return m_export ? cxGrid2DBTableView1 : cxGrid1DBTableView1;
}

QString TfrmEkliListe::dosyaAdi() const
{
    return EkliListe::fileName(m_year, m_number);
}

void TfrmEkliListe::BitBtn1Click()
{
    ReportUi::exportGrid(grid(), QStringLiteral("Ödeme Grup Verisi Excel'e Çıkar"), DM1->AppPath + dosyaAdi());
}
