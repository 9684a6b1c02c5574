#pragma once
// What the send dispatcher hands to every step builder for one step of a
// press: the pre-declaration, the window's choices and the send path.

#include "messages/prechecks.h"
#include "services/send/sender.h"

#include <QString>

struct StepRun {
    MessagePreDeclaration pd;
    // The reference shown in the builders' questions ("VLQ-2024-000015").
    QString reference;
    // Several steps in one press: the builders skip their confirmation.
    bool runFlag = false;
    // The job-order choice of the window: "Tümü" or one HVTJobOrderID.
    QString jobOrder = QStringLiteral("Tümü");
    QString plant;
    QString operationGroup;
    QString businessCode;
    // "Yerel Beyanname Bilgilerinide Kullan": the registration rows kept on
    // the lines go out too.
    bool localRegistrations = true;
    MessageUi *ui = nullptr;
    StepSender *sender = nullptr;
};
