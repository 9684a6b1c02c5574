#pragma once
// Step R of the message window: the redress registrations ('RD') recorded on
// the lines of a pre-declaration, reported to the import/export interface
// in one request per job order (action code "R", process type "IM").

#include "core/records/records.h"
#include "messages/steprun.h"
#include "services/send/sender.h"

#include <functional>

class RedressPackageBuilder {
public:
    // `record` is the pre-declaration loaded in its redress mode: only the
    // lines not taken out by a redress that have an 'RD' registration.
    explicit RedressPackageBuilder(const TVLQPredecleration &record) : m_record(record) {}

    // Builds the requests in the lines' order and hands each finished one
    // (not yet serialised) to `ready`. A package's number is the position of
    // its last line among the loaded lines (counted from 0).
    void build(const std::function<void(StepPackage &)> &ready) const;

private:
    const TVLQPredecleration &m_record;
};

// Step R for the run's pre-declaration; the run flag skips the question.
void stepREDRESEII(const StepRun &run);
