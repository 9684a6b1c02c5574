#pragma once
// The declaration step ("DC"), its cancellation ("DX") and the broker-fee
// step of the message window: each reads its package's sources, builds the
// one request and hands it to the run's send path, which previews, sends,
// shows and journals it as it does every step message.

#include "messages/steprun.h"

#include <QString>

// The package file of a declaration or broker-fee request kept in the
// program folder: "qjv_" + reference + "_" + process type + ".xml".
QString declarationPackageFile(const QString &reference, const QString &processType);

// The declaration ("DC") or its cancellation ("DX") of the run's
// pre-declaration; caption is the step's name in the confirmation.
void stepDeclaration(const StepRun &run, const QString &processType, const QString &caption);

// The broker's invoice and receipt of the run's pre-declaration.
void stepCBFee(const StepRun &run);
