#pragma once
// The export step packages of a pre-declaration of type "IHRACAT (EX)":
// registration ("TESCIL", action code "T"), closure ("KAPAMA", "K") and
// proof of exit ("INTAC", "IN"), all of process type "EX". They are grouped
// and sent as the import steps are (one request per job order, one invoice
// per invoice GUID, one invoice line per pre-declaration line) and differ in
// what each element carries and which missing values are findings.

#include "messages/importstep.h"

#include <QHash>
#include <QString>

struct ExportStepOptions {
    QString messageType; // "TESCIL", "KAPAMA" or "INTAC"
    bool localRegistrations = true;
    bool STD_CBUFAZI = false;
    int STD_NAKLIYECIADRESID = 0;
};

// The vehicle data of a declaration item (its first MARKA row).
struct ExportVehicle {
    QString brand;     // MARKA_ADI
    QString modelYear; // MODEL_YILI
    QString model;     // MODEL
};

struct ExportStepData : ImportStepData {
    QHash<int, ExportVehicle> vehicles; // by the item's KALEMID

    // What the requests carry beyond the lines; the vehicle data only with
    // STD_CBUFAZI.
    void loadDetails(const ExportStepOptions &options);
};

class ExportPackageBuilder {
public:
    ExportPackageBuilder(const ExportStepData &data, ExportStepOptions options);

    // Builds the requests in the lines' order and hands each finished one
    // (not yet serialised) to `ready`.
    void build(const std::function<void(StepPackage &)> &ready, const ImportPackageBuilder::Progress &progress = {});

private:
    struct State;
    const ExportStepData &m_data;
    ExportStepOptions m_options;
};

// The export step "TESCIL", "KAPAMA" or "INTAC" of the message window for the
// run's pre-declaration.
void stepTKIN(const StepRun &run, const QString &messageType, const QString &caption);
