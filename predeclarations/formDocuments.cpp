/*
 * Builds the entry dialog for one document of a pre-declaration: three bound edits laid out in a
 * single column, with saving left to RecordDialog. presets() supplies the key that ties a document
 * to its pre-declaration.
 */
#include "predeclarations/formDocuments.h"

#include "core/datamodule.h"
#include "core/entry/fieldgrid.h"

#include <QLineEdit>

TfrmDocuments::TfrmDocuments(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQVLQ_Documents")), owner, QStringLiteral("frmDocuments"),
                   QStringLiteral("Belgeler"), true)
{
    EntryBinder &b = binder();
    QWidget *area = fieldsArea();
    edtType = b.lineEdit(area, QStringLiteral("DBEdit1"), QStringLiteral("docType"), EntryBinder::Text, EntryBinder::Upper);
    edtDate = b.lineEdit(area, QStringLiteral("DBEdit2"), QStringLiteral("docDate"), EntryBinder::Date);
    edtNo = b.lineEdit(area, QStringLiteral("DBEdit3"), QStringLiteral("docNo"));
    FieldGrid g(area, 1);
    g.add(QStringLiteral("Belge Tipi"), edtType);
    g.add(QStringLiteral("Belge Tarihi"), edtDate);
    g.add(QStringLiteral("Belge Numarası"), edtNo);
    resize(420, 180);
}

// Reads the key from the row on which AQVLQ_PreDeclaration stands, testing for an open query and a
// current row before the field is touched. Otherwise the PreDeclarationID entry is still returned,
// holding an invalid QVariant.
QVariantMap TfrmDocuments::presets() const
{
    Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    return {{QStringLiteral("PreDeclarationID"), pd.isOpen() && pd.currentRow() >= 0 ? pd.field(QStringLiteral("PreDeclarationID"))
                                                                                       : QVariant()}};
}
