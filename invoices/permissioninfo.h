#pragma once
// The permission rows of an invoice line (VLQ_PermissionInformation) and the
// permission message one row sends from the permission window: the action
// code of a status, the send-state rules, the request of one row and its
// exchange with the import/export interface, journalled with relations to
// the pre-declaration and the invoice. No widgets: the window hands in the
// values on screen and applies the marks it is given back.

#include "core/records/records.h"
#include "services/soap/soapvalues.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace impexp {
class permissionInformation;
}

namespace Permission {

// The action code of a permission status: "00" "PRJ" (rejected), "10" "PAP"
// (applied), "20" "POK" (approved), "30" "PCN" (cancelled); empty for any
// other value.
QString actionCode(const QString &status);
// The document number a cancel message carries.
inline const QString CancelDocNo = QStringLiteral("İPTAL");

// A date-time as it goes out: without milliseconds.
QDateTime withoutMilliseconds(const QDateTime &value);
// The element value of a permission date: without milliseconds.
soap::SoapDateTime outgoingDate(const QDateTime &value);

// The row's current values read from a query positioned on it (the edit
// buffer included: the values on screen, saved or not).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QVariant value(const QString &column) const = 0;
};
TVLQPermissionInformationType rowFrom(const RowSource &source);

// What the permission window says before it builds a message for the row:
// empty when the row may go, else the information text that ends the command.
QString sendStateRefusal(const TVLQPermissionInformationType &row);

// The permission element of one row as the permission window sends it: the
// application values; outside an application also the result values; each
// date only when it is set. A cancel carries the document number "İPTAL".
void fillElement(impexp::permissionInformation &element, const TVLQPermissionInformationType &row);

// The marks a sent and accepted message leaves on its row.
struct Marks {
    bool changed = false;
    bool basvuruGonderildi = false;
    QDateTime basvuruGonderilmeZamani;
    bool sonucGonderildi = false;
    QDateTime sonucGonderilmeZamani;
};
// The marks after an accepted message of `actionCode` at `when`: the
// application mark for an application not marked yet, the result mark for
// an approval not marked yet; a cancel clears the application mark; a
// rejection sets none.
Marks marksAfter(const TVLQPermissionInformationType &row, const QString &actionCode, const QDateTime &when);

// "İzin Bilgisi Gönder" of the permission window.
class RowSender {
public:
    struct Input {
        TVLQPermissionInformationType row; // the values on screen; its id as saved
        int preDeclarationId = 0;
        int jobOrderId = 0; // the opening window's; 0 refuses. The message's job order is the line's own.
        QString invoiceType; // the data module's current invoice (the journal's process type)
    };

    // The XML preview of the written request file: true for "Gönder".
    std::function<bool(const QString &file)> preview;

    // Runs the command; the request goes, is shown and journalled through
    // the send path of the step messages (OnlineSender). The marks to post
    // on the row when the answer accepted the message (changed false
    // otherwise or when nothing went).
    Marks send(const Input &input);
    // Whether the last send got an accepted answer.
    bool accepted() const { return m_accepted; }

private:
    bool m_accepted = false;
};

} // namespace Permission
