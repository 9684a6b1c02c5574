#pragma once
// The import step packages T, 2, 6 and 7 of a pre-declaration: one request
// of the import/export interface per job order, one invoice per invoice
// GUID, one invoice line per pre-declaration line, every missing value a
// finding of the request it was met in.
//
// ImportStepData reads what the requests need with a few set-based
// statements (the lines, then the invoices, items, the file's registrations
// and the regime-specific rows of all lines at once); ImportPackageBuilder
// builds the requests from it without touching the database; stepIIT67 is
// the step as the message window runs it.

#include "core/records/records.h"
#include "messages/steprun.h"
#include "services/send/sender.h"

#include <QHash>
#include <QString>
#include <functional>

namespace impexp {
class invoiceLine;
}

struct ImportStepOptions {
    QString messageType; // "ST", "S2", "S6" or "S7"
    bool localRegistrations = true;
    QString businessCode; // the window's, for lines without their own
    bool STD_CBUFAZI = false;
    int STD_NAKLIYECIADRESID = 0;
};

struct ImportStepData {
    TVLQPredecleration record;
    int jobOrderCount = 0;
    TVLQDosyaType file; // the linked declaration file; file.found
    TVLQFaaliyetRaporEkType activity;
    QHash<int, TVLQInvoiceInfoType> invoices;            // by InvoiceID
    QHash<int, TVLQKalemType> items;                     // by KalemDigerID
    QHash<int, TRegistrationInfos> fileRegistrations;    // by KalemDigerID
    QHash<int, QList<TVLQjolRegimeSpecificType>> regime; // by job-order line
    // The carrier of step 2: FIRMAREFERANS and ADI of its address.
    QString carrierNo, carrierName;

    const TVLQPreDeclerationLine_Array_Type &lines() const { return record.PreDecleration.PreDeclarationLine; }

    // The pre-declaration with its lines not taken out by a redress: all of
    // them for "Tümü", else those of the one job order.
    void loadRecord(int preDeclarationId, const QString &jobOrder);
    // Everything else the requests carry.
    void loadDetails(const ImportStepOptions &options);
};

class ImportPackageBuilder {
public:
    ImportPackageBuilder(const ImportStepData &data, ImportStepOptions options);

    // Called before each document is begun (its number) and after each line.
    struct Progress {
        std::function<void(int number)> documentStarted;
        std::function<void(int lineIndex)> lineDone;
    };
    // Builds the requests in the lines' order and hands each finished one
    // (not yet serialised) to `ready`.
    void build(const std::function<void(StepPackage &)> &ready, const Progress &progress = {});

private:
    struct State;
    const ImportStepData &m_data;
    ImportStepOptions m_options;
};

// The order in which the step builders make their requests: the lines in
// their order, one request per job order. For each line the state learns
// its invoice record and place ("<invoice> nolu Faturanın "), a job order's
// first line starts a request and a line of another invoice GUID an invoice
// in it; `line` then adds the line, and each finished request goes to
// `ready`. State is a builder's own, Data its step data.
template <typename State, typename Data, typename Line>
void buildPerJobOrder(State &s, const Data &data, const std::function<void(StepPackage &)> &ready,
                      const ImportPackageBuilder::Progress &progress, Line line)
{
    const TVLQPreDeclerationLine_Array_Type &lines = data.lines();
    static const TVLQInvoiceInfoType NoInvoice;
    for (int i = 0; i < lines.count; ++i) {
        const TVLQPre_DeclarationLineType &l = lines.PreDeclerationLine.at(i);
        const auto found = data.invoices.constFind(l.InvoiceID);
        s.invoiceRecord = found == data.invoices.cend() ? &NoInvoice : &*found;
        s.place = s.invoiceRecord->InvoiceNo + QStringLiteral(" nolu Faturanın ");

        if (i == 0 || l.HVTJobOrderID != lines.PreDeclerationLine.at(i - 1).HVTJobOrderID) {
            if (progress.documentStarted)
                progress.documentStarted(s.counter + 1);
            s.startDocument(l);
        }
        if (!s.haveGuid || l.invGUID != s.prevGuid) {
            s.startInvoice(l);
            s.prevGuid = l.invGUID;
            s.haveGuid = true;
        }
        line(l);
        if (progress.lineDone)
            progress.lineDone(i);

        const bool last = i + 1 >= lines.count;
        if (last || lines.PreDeclerationLine.at(i + 1).HVTJobOrderID != l.HVTJobOrderID) {
            ready(*s.package);
            s.package.reset();
            s.doc = nullptr;
            s.inv = nullptr;
        }
    }
}

// Step T, 2, 6 or 7 of the message window for the run's pre-declaration.
void stepIIT67(const StepRun &run, const QString &messageType, const QString &caption);

// The send part of a step over its builder: the status texts and progress
// of each package, the hourglass while the lines are read, every finished
// package serialised and handed to the run's sender, and the sender's
// finish after the last one.
using StepPackageBuild = std::function<void(const std::function<void(StepPackage &)> &ready,
                                            const ImportPackageBuilder::Progress &progress)>;
void sendStepPackages(const StepRun &run, const QString &messageType, int progressMaximum, const StepPackageBuild &build);

// The job-order line's regime-specific rows that go out with an invoice line.
void appendRegimeSpecific(const ImportStepData &data, const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line);
