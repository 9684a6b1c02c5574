/*
 * Sends permission data to the import/export interface in packages, one per run of neighbouring
 * lines with the same job order and invoice GUID. step5 asks for a status, loads the matching
 * lines and gives them to PermissionPackageBuilder, which calls back with each finished package so
 * that it is delivered before the next one is begun. A package carries its database marks as a
 * stored call, statusMarks, which step5 runs itself when online and leaves uncalled when offline.
 * Missing data does not stop the building; it is recorded in the package's findings.
 */
#include "messages/permissionstep.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "invoices/formPermissionStatus.h"
#include "invoices/permissioninfo.h"
#include "services/impexp/impexpinterface.h"


namespace {

// Returning a reference to the static lets setPermissionDialog store into the same object that
// permissionDlg reads. An empty function tests as false, which brings the real window back.
std::function<QString(QWidget *)> &dialogHook()
{
    static std::function<QString(QWidget *)> hook;
    return hook;
}

void fillStepElement(impexp::permissionInformation &e, const TVLQPermissionInformationType &p, const QString &action,
                     TMessageError_Array_Tipi &findings)
{
    // Both helpers either fill the field or leave it untouched and add a finding, so a package
    // with gaps is still built and the gaps can be shown before sending.
    auto text = [&](soap::Optional<QString> &field, const QString &value, const QString &missing) {
        if (!value.isEmpty())
            field = value;
        else
            findings.append(false, missing);
    };
    auto date = [&](soap::Optional<soap::SoapDateTime> &field, const QDateTime &value, const QString &missing) {
        if (stepDateSet(value))
            field = Permission::outgoingDate(value);
        else
            findings.append(false, missing);
    };
    text(e.applicationStatus, p.applicationStatus, QStringLiteral("İzin : <applicationStatus> başvuru durumu eksik"));
    text(e.appliedAuthority, p.appliedAuthority, QStringLiteral("İzin : <appliedAuthority> başvurulan yer bilgisi eksik"));
    text(e.applicationCode, p.applicationCode, QStringLiteral("İzin : <applicationCode> başvuru kodu eksik"));
    text(e.applicantName, p.applicantName, QStringLiteral("İzin : <applicantName> başvuranın adı eksik"));
    date(e.applicationDate, p.applicationDate, QStringLiteral("İzin : <applicationDate> başvuru tarihi eksik"));
    // The result date, document number and validity dates are demanded for these two actions
    // alone; for others they are neither copied nor reported as missing.
    if (action == u"POK" || action == u"PRJ") {
        date(e.applicationResultDate, p.applicationResultDate,
             QStringLiteral("İzin : <applicationResultDate> red/kabul tarihi eksik"));
        text(e.permissionDocNo, p.permissionDocNo, QStringLiteral("İzin : <permissionDocNo> belge no eksik"));
        date(e.permissionValidFrom, p.permissionValidFrom,
             QStringLiteral("İzin : <permissionValidFrom> izin başlangıç tarihi eksik"));
        date(e.permissionValidTo, p.permissionValidTo, QStringLiteral("İzin : <permissionValidTo> izin süre sonu eksik"));
    }
    // A cancellation sends a fixed document number in place of the row's own, so an empty
    // permissionDocNo gives no finding.
    if (action == u"PCN")
        e.permissionDocNo = Permission::CancelDocNo;
}

} // namespace

QString permissionDlg(QWidget *owner)
{
    if (dialogHook())
        return dialogHook()(owner);
    TfrmPermissionStatus w(owner);
    w.exec();
    return w.sonuc;
}

void setPermissionDialog(std::function<QString(QWidget *owner)> dialog)
{
    dialogHook() = std::move(dialog);
}

// The set clause and the binds are chosen together and must keep the same number of placeholders:
// one "?" with one value for PAP, POK and PRJ, none for PCN. An unknown action returns before a
// statement is run.
void writePermissionMarks(const QString &action, const QList<int> &ids, const QDateTime &when)
{
    QString set;
    Binds binds;
    if (action == u"PAP") {
        set = QStringLiteral("basvuruGonderildi = 1, basvuruGonderilmeZamani = ?");
        binds.list << DM1->TovanDB.bindValue(when);
    } else if (action == u"POK" || action == u"PRJ") {
        set = QStringLiteral("sonucGonderildi = 1, sonucGonderilmeZamani = ?");
        binds.list << DM1->TovanDB.bindValue(when);
    } else if (action == u"PCN") {
        set = QStringLiteral("basvuruGonderildi = 0");
    } else {
        return;
    }
    // The first arg call puts in the set clause and the second the id; this works because the
    // clause has no percent marker of its own. An empty id list writes nothing.
    for (int id : ids)
        DM1->TovanDB.execute(
            QStringLiteral("UPDATE VLQ_PermissionInformation SET %1 WHERE PermissionInformationID = %2").arg(set).arg(id),
            binds);
}

// The lines are held by reference, so they must outlive the builder.
PermissionPackageBuilder::PermissionPackageBuilder(const TVLQPreDeclerationLine_AT &lines, const QString &status,
                                                   int preDeclarationId)
    : m_lines(lines), m_status(status), m_action(Permission::actionCode(status)), m_preDeclarationId(preDeclarationId)
{
}

void PermissionPackageBuilder::build(const std::function<void(StepPackage &)> &ready)
{
    std::unique_ptr<StepPackage> package;
    impexp::ImpExpInterface *doc = nullptr;
    impexp::invoice *inv = nullptr;
    QList<int> ids;
    int counter = 0;
    const auto &lines = m_lines.PreDeclerationLine;
    for (int i = 0; i < m_lines.count; ++i) {
        const TVLQ_PDL_Type &l = lines.at(i);
        // A line is compared with its neighbour only, so the lines must come grouped. Keys A/1,
        // A/1, A/2, A/1 give three packages numbered 1, 2 and 3, the last one repeating the key of
        // the first.
        const bool starts = i == 0 || l.HVTJobOrderID != lines.at(i - 1).HVTJobOrderID || l.invGUID != lines.at(i - 1).invGUID;
        if (starts) {
            package = std::make_unique<StepPackage>();
            doc = &beginImpExpPackage(*package, PackageKind::ImpExpPermission, QStringLiteral("S5"), m_action,
                                      QStringLiteral("IM"), ++counter, m_preDeclarationId);
            package->prompt = FindingsPrompt::Question;
            doc->jobOrder = std::make_unique<impexp::jobOrder>();
            doc->jobOrder.value()->jobOrderId = l.HVTJobOrderID;
            package->hvtJobOrderId = l.HVTJobOrderID;
            package->fileKey = l.HVTJobOrderID.isEmpty() ? l.invGUID : l.HVTJobOrderID;
            inv = &doc->invoice.append();
            if (!l.invGUID.isEmpty())
                inv->invGUID = l.invGUID;
            else
                package->findings.append(false, QStringLiteral("fatura invGUID eksik"));
            // The ids belong to one package; without this the marks of the next one would also
            // touch the rows of the one before.
            ids.clear();
        }
        TMessageError_Array_Tipi &findings = package->findings;
        impexp::invoiceLine &line = inv->invoiceLine.append();
        if (l.line_No != 0)
            line.lineNo = l.line_No;
        else
            findings.append(false, QStringLiteral("fatura satırı : (lineNo) satır numarası eksik"));
        if (l.jobOrderLine != 0)
            line.jobOrderLine = l.jobOrderLine;
        else
            findings.append(false, QStringLiteral("fatura satırı : (jobOrderLine) İş emri satır numarası eksik"));
        for (int p = 0; p < l.PermissionInformation.count; ++p) {
            const TVLQPermissionInformationType &row = l.PermissionInformation.PermissionInformation.at(p);
            fillStepElement(line.permissionInformation.edit().append(), row, m_action, findings);
            // Rows with missing fields are collected too, so they are marked along with the rest
            // of their package.
            ids << row.PermissionInformationID;
        }
        package->invoiceId = l.InvoiceID;
        if (lineDone)
            lineDone(i);

        // Tested first so that the line after the last one is never read.
        const bool last = i + 1 >= m_lines.count;
        if (last || lines.at(i + 1).HVTJobOrderID != l.HVTJobOrderID || lines.at(i + 1).invGUID != l.invGUID) {
            // The stored call takes its own copies, since ids is refilled for the next package and
            // statusMarks may run after the builder has moved on.
            const QString action = m_action;
            const QList<int> marked = ids;
            // The time of the marks is the time they are written.
            package->statusMarks = [action, marked] { writePermissionMarks(action, marked, Ports::clock().now()); };
            // The package is destroyed as soon as ready returns, so the callback must not keep the
            // reference. doc and inv point into the package and are cleared with it.
            ready(*package);
            package.reset();
            doc = nullptr;
            inv = nullptr;
        }
    }
}

void step5(const StepRun &run)
{
    MessageUi &ui = *run.ui;
    // The cast gives null when the MessageUi is not a widget, and the dialog then has no owner. A
    // status without an action code ends the step before lines are loaded.
    const QString status = permissionDlg(dynamic_cast<QWidget *>(run.ui));
    if (Permission::actionCode(status).isEmpty())
        return;
    TVLQPreDeclerationLine_AT lines;
    OnBeyanSatirlariIzinli(run.pd.PreDeclarationID, status, run.jobOrder, lines);
    const QString count = QString::number(lines.count > 0 ? lines.InvoiceNoCount : 0);
    ui.setStatus(count + QStringLiteral(" adet mesaj hazırlanacak"));
    if (lines.count <= 0 || lines.InvoiceNoCount <= 0)
        return;
    // With runFlag set the question is skipped and sending begins at once.
    if (!run.runFlag
        && !Ports::dialogs().confirm(run.reference + QStringLiteral("/Step 5: Mesajı göndermek istiyor musunuz?\r")
                                     + QStringLiteral("Toplam ") + count + QStringLiteral(" adet mesaj gönderilecektir.")))
        return;

    // Read once, so the packages of one run all take the same path even if the setting changes
    // meanwhile.
    const bool online = DM1->CalismaTipi;
    {
        BusyScope busy(ui);
        ui.setProgress(0, lines.count);
        auto wait = std::make_unique<WaitCursor>();
        PermissionPackageBuilder builder(lines, status, run.pd.PreDeclarationID);
        builder.lineDone = [&](int index) {
            ui.setProgress(index, lines.count);
            ui.processEvents();
        };
        builder.build([&](StepPackage &package) {
            ui.setStatus(QString::number(package.number) + QStringLiteral(".mesaj tamamlandı"));
            // The wait cursor is dropped while a package is delivered and set again afterwards for
            // building the next one.
            wait.reset();
            if (online) {
                // The package's marks and journal rows stand or fall with
                // the service's answer.
                TransactionGuard tx(DM1->TovanDB);
                package.statusMarks();
                // The marks are written after the transaction is opened, so they belong to it. An
                // answer other than "OK" skips the commit for this package, and the loop still
                // goes on to the next one.
                serialise(package);
                if (run.sender->deliver(package) == u"OK")
                    tx.commit();
            } else {
                serialise(package);
                run.sender->deliver(package);
            }
            ui.setStatus(QString());
            wait = std::make_unique<WaitCursor>();
        });
        wait.reset();
        run.sender->finish();
        ui.setStatus(QStringLiteral("mesaj gönderme tamamlandı"));
        ui.setProgress(0, lines.count);
    }
}
