/*
 * Builds the entry window for one permission row and moves its values between the widgets and the
 * data module's shared AQVLQ_PermissionInformation dataset. The constructor binds each widget to a
 * column, presets() supplies the values of a new row, and afterBegin() adjusts the window once the
 * record is begun. Button1Click() hands the row to Permission::RowSender, writes the returned
 * marks back and saves. The opener has to set location and the ids after construction and before
 * the window runs, because presets(), afterBegin() and the send read them.
 */
#include "invoices/formPermissionInformation.h"

#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/entry/radiogroup.h"
#include "invoices/permissioninfo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets Permission::rowFrom() read a row from a Dataset through the RowSource interface, so the
// message code works on column names and not on the dataset itself.
class DatasetRow : public Permission::RowSource {
public:
    explicit DatasetRow(const Dataset &ds) : m_ds(ds) {}
    QVariant value(const QString &column) const override
    {
        // A column that the dataset does not have gives a null QVariant, so field() is called only
        // for columns that exist.
        return m_ds.hasField(column) ? m_ds.field(column) : QVariant();
    }

private:
    // Held by reference, not copied: the dataset must outlive this object. Button1Click() uses it
    // as a temporary within one statement.
    const Dataset &m_ds;
};
} // namespace

TfrmPermissionInformation::TfrmPermissionInformation(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQVLQ_PermissionInformation")), owner,
                   QStringLiteral("frmPermissionInformation"), QStringLiteral("İzin Bilgileri Giriş & Düzenleme"), false)
{
    EntryBinder &b = binder();
    QWidget *area = fieldsArea();
    auto *layout = new QVBoxLayout(area);
    // Captions and stored codes pair up by position, so both lists must keep the same order and
    // length: choosing the second caption stores "10", the third "20".
    RadioGroup1 = b.radioGroup(area, QStringLiteral("RadioGroup1"), QStringLiteral("Başvuru Durumu"),
                               {QStringLiteral("İzin Reddedildi"), QStringLiteral("İzne Başvuruldu"),
                                QStringLiteral("İzin Onaylandı "), QStringLiteral("İzin İptal")},
                               {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")},
                               QStringLiteral("applicationStatus"));
    layout->addWidget(RadioGroup1);

    auto *fields = new QWidget(area);
    izinKodu = new CodeBox({QStringLiteral("İzin Kodu"), QStringLiteral("OZELIZINLER"), QStringLiteral("KODU,ADI")}, fields);
    izinKodu->setNames(QStringLiteral("DBEdit2"), QStringLiteral("Button3"), QStringLiteral("Edit1"));
    b.bind(izinKodu->edit(), QStringLiteral("applicationCode"));
    FieldGrid g(fields, 2);
    g.add(QStringLiteral("İzin Kodu"), izinKodu);
    g.add(QStringLiteral("Başvurulan Yer"),
          b.lineEdit(fields, QStringLiteral("DBEdit1"), QStringLiteral("appliedAuthority"), EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Başvuru Tarihi"),
          b.lineEdit(fields, QStringLiteral("DBEdit3"), QStringLiteral("applicationDate"), EntryBinder::Date));
    g.add(QStringLiteral("Başvuran Kişi"),
          b.lineEdit(fields, QStringLiteral("DBEdit4"), QStringLiteral("applicantName"), EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Doküman No"),
          b.lineEdit(fields, QStringLiteral("DBEdit5"), QStringLiteral("permissionDocNo"), EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Başlangıç Tarihi"),
          b.lineEdit(fields, QStringLiteral("DBEdit6"), QStringLiteral("permissionValidFrom"), EntryBinder::Date));
    g.add(QStringLiteral("Süre Sonu"),
          b.lineEdit(fields, QStringLiteral("DBEdit7"), QStringLiteral("permissionValidTo"), EntryBinder::Date));
    g.add(QStringLiteral("Kabul Red Tarihi"),
          b.lineEdit(fields, QStringLiteral("DBEdit8"), QStringLiteral("applicationResultDate"), EntryBinder::Date));
    layout->addWidget(fields);

    auto *sent = new QGroupBox(QStringLiteral("Başvuru Durumu Mesajı Gönderim Bilgileri"), area);
    sent->setObjectName(QStringLiteral("GroupBox1"));
    auto *sg = new QGridLayout(sent);
    DBCheckBox1 = b.checkBox(sent, QStringLiteral("DBCheckBox1"), QStringLiteral("İzne başvuruldu bilgisi gönderildi"),
                             QStringLiteral("basvuruGonderildi"), EntryBinder::Bit);
    DBCheckBox2 = b.checkBox(sent, QStringLiteral("DBCheckBox2"), QStringLiteral("Başvuru sonucu gönderildi"),
                             QStringLiteral("sonucGonderildi"), EntryBinder::Bit);
    QLineEdit *t1 = b.lineEdit(sent, QStringLiteral("DBEdit9"), QStringLiteral("basvuruGonderilmeZamani"), EntryBinder::DateTime);
    QLineEdit *t2 = b.lineEdit(sent, QStringLiteral("DBEdit10"), QStringLiteral("sonucGonderilmeZamani"), EntryBinder::DateTime);
    // The two send times are shown but not typed; Button1Click() fills them from the result of a
    // send.
    for (QLineEdit *t : {t1, t2})
        t->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("İzin Bilgisi Gönder"), sent);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a QDialog an auto-default button can be pressed by Enter in a line edit; switched off
    // here, Enter in a field does not send the message.
    Button1->setAutoDefault(false);
    sg->addWidget(DBCheckBox1, 0, 0);
    sg->addWidget(t1, 0, 1);
    sg->addWidget(DBCheckBox2, 1, 0);
    sg->addWidget(t2, 1, 1);
    sg->addWidget(Button1, 0, 2, 2, 1);
    layout->addWidget(sent);
    layout->addStretch();
    connect(Button1, &QPushButton::clicked, this, &TfrmPermissionInformation::Button1Click);
    resize(820, 400);
}

// Starting values of a new row. With location 0 the invoice line is the current row of
// AQVLQ_InvoiceLine, and stays a null QVariant when that dataset is closed or has no current row;
// with any other location it is localInvoicelineID. Status "10" selects "İzne Başvuruldu" in
// RadioGroup1, and both send marks start at 0.
QVariantMap TfrmPermissionInformation::presets() const
{
    QVariant line;
    if (location == 0) {
        const Dataset &l = DM1->query(QStringLiteral("AQVLQ_InvoiceLine"));
        if (l.isOpen() && l.currentRow() >= 0)
            line = l.field(QStringLiteral("InvoiceLineID"));
    } else {
        line = localInvoicelineID;
    }
    return {{QStringLiteral("InvoiceLineID"), line},
            {QStringLiteral("applicationStatus"), QStringLiteral("10")},
            {QStringLiteral("basvuruGonderildi"), 0},
            {QStringLiteral("sonucGonderildi"), 0},
            {QStringLiteral("deleted"), 0}};
}

// A new row has no code yet, so the name beside the code box is emptied and the method ends there.
// For an existing row the name is looked up again, and with location 0 or 2 the send button is
// both disabled and hidden.
void TfrmPermissionInformation::afterBegin()
{
    if (YeniKayit) {
        izinKodu->clearName();
        return;
    }
    izinKodu->refreshName();
    if (location == 0 || location == 2) {
        Button1->setEnabled(false);
        Button1->setVisible(false);
    }
}

void TfrmPermissionInformation::Button1Click()
{
    Dataset &ds = dataset();
    Permission::RowSender sender;
    sender.preview = xmlPreview;
    Permission::RowSender::Input in;
    in.row = Permission::rowFrom(DatasetRow(ds));
    in.preDeclarationId = PreDeclarationID;
    in.jobOrderId = JobOrderID;
    // The invoice type is passed on only when an invoice is current; otherwise the input keeps its
    // default.
    const Dataset &invoice = DM1->query(QStringLiteral("AQVLQ_Invoice"));
    if (invoice.isOpen() && invoice.currentRow() >= 0)
        in.invoiceType = invoice.text(QStringLiteral("InvoiceType"));
    const Permission::Marks m = sender.send(in);
    // Without a changed mark nothing is written and the row is not saved, so the edit in progress
    // stays as it was.
    if (!m.changed)
        return;
    // All four marks are written together, the flags as 1 or 0, so each flag and its time come
    // from the same send result.
    ds.setField(QStringLiteral("basvuruGonderildi"), m.basvuruGonderildi ? 1 : 0);
    ds.setField(QStringLiteral("basvuruGonderilmeZamani"), m.basvuruGonderilmeZamani);
    ds.setField(QStringLiteral("sonucGonderildi"), m.sonucGonderildi ? 1 : 0);
    ds.setField(QStringLiteral("sonucGonderilmeZamani"), m.sonucGonderilmeZamani);
    // Posted at once with any unsaved edit of the row, then back in edit state.
    if (saveRecord())
        binder().load();
}
