#pragma once
// The send dispatcher of the message window: one press takes the chosen
// steps in their fixed order, runs each step's checks and calls its builder.
// It knows no widgets: the window hands it the choice and the values of its
// controls.

#include "messages/prechecks.h"
#include "messages/steprun.h"
#include "messages/steps.h"

#include <QString>
#include <array>
#include <functional>

// The thirteen step boxes of the window (the two "Tümü" boxes are not steps).
enum class StepBox {
    T,
    S2,
    S6,
    S7,
    R,
    Beyanname,
    CBFee,
    BeyannameIptal,
    ExTescil,
    ExKapanis,
    ExIntac,
    ExBeyanname,
    ExCBFee,
};
inline constexpr int StepBoxCount = 13;

// The user's choice in the window.
struct StepSelection {
    int importItem = -1; // RadioGroup1: -1 none, 0 "Step - T" ... 8 "Step - Beyanname İptal"
    int exportItem = -1; // RadioGroup2: -1 none, 0 "Beyanname Tescili" ... 4 "CBFee (Fatura)"
    std::array<bool, StepBoxCount> boxes{};

    bool &box(StepBox b) { return boxes[std::size_t(b)]; }
    bool box(StepBox b) const { return boxes[std::size_t(b)]; }
    // At least one step box is ticked: several steps go in one press and
    // the builders ask no confirmation of their own.
    bool runFlag() const;
    // Whether the selection takes the step.
    bool takes(steps::Step step) const;
};

// A step of the dispatcher's table.
struct DispatchStep {
    steps::Step step;
    enum class Checks { None, Full, BlockingOnly } checks;
    const char16_t *caption; // the step's name in the findings messages ("Step T")
};
// The twelve steps in the order a press takes them.
const std::array<DispatchStep, steps::StepCount> &dispatchOrder();

// A step's builder as the dispatcher calls it; null while a step has none.
using StepBuilder = std::function<void(const StepRun &run)>;
StepBuilder builderOf(steps::Step step);
// Whether the window offers the step.
inline bool stepAvailable(steps::Step step) { return bool(builderOf(step)); }

class MessageDispatcher {
public:
    // The check values the window and the settings give (the marks are read
    // from the journal before each step).
    explicit MessageDispatcher(StepCheckInput checks) : m_checks(std::move(checks)) {}

    // Where the focus goes after a failed check of a window value.
    std::function<void(CheckFocus)> focus;

    // One press of "Gönder". `run` carries the window's values and the send
    // path; false when nothing was taken (the run's question was declined).
    bool press(const StepSelection &selection, StepRun run);

private:
    StepCheckInput m_checks;
};
