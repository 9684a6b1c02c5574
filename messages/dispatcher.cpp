/*
 * Turns one press of the send button into a run of message steps. press() walks the table of
 * dispatchOrder(), asks the selection whether it takes the step, runs the checks its table entry
 * calls for and then calls the function builderOf() gives for it. A step that is blocked or
 * declined is skipped and the walk goes on. The findings list is shared by the whole press, while
 * the permission to send is set anew for every step taken.
 */
#include "messages/dispatcher.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "messages/declarationstep.h"
#include "messages/exportstep.h"
#include "messages/importstep.h"
#include "messages/redressstep.h"
#include "messages/permissionstep.h"

using steps::Step;

// True as soon as one box is ticked. A step chosen through importItem or exportItem alone leaves
// it false, so that step puts its own question.
bool StepSelection::runFlag() const
{
    for (bool b : boxes) {
        if (b)
            return true;
    }
    return false;
}

// A step is taken by its list position or by its box. S5 has no box, while Beyanname and CBFee can
// be reached from the import and the export side: exportItem 3 takes Beyanname just as importItem
// 6 does. A position not named here takes nothing by itself.
bool StepSelection::takes(Step step) const
{
    switch (step) {
    case Step::T: return importItem == 0 || box(StepBox::T);
    case Step::S2: return importItem == 1 || box(StepBox::S2);
    case Step::S5: return importItem == 2;
    case Step::S6: return importItem == 3 || box(StepBox::S6);
    case Step::S7: return importItem == 4 || box(StepBox::S7);
    case Step::R: return importItem == 5 || box(StepBox::R);
    case Step::BeyannameIptal: return importItem == 8 || box(StepBox::BeyannameIptal);
    case Step::ExTescil: return exportItem == 0 || box(StepBox::ExTescil);
    case Step::ExKapanis: return exportItem == 1 || box(StepBox::ExKapanis);
    case Step::ExIntac: return exportItem == 2 || box(StepBox::ExIntac);
    case Step::Beyanname:
        return importItem == 6 || box(StepBox::Beyanname) || exportItem == 3 || box(StepBox::ExBeyanname);
    case Step::CBFee: return importItem == 7 || box(StepBox::CBFee) || exportItem == 4 || box(StepBox::ExCBFee);
    }
    return false;
}

// The order of the entries is the order of sending, independent of the list positions: the
// cancellation has importItem 8 but runs before Beyanname at 6, so with both ticked the
// cancellation goes first. A step without an entry is never reached by press().
const std::array<DispatchStep, steps::StepCount> &dispatchOrder()
{
    using C = DispatchStep::Checks;
    static const std::array<DispatchStep, steps::StepCount> order = {{
        {Step::T, C::Full, u"Step T"},
        {Step::S2, C::Full, u"Step 2"},
        {Step::S5, C::None, u"Step 5"},
        {Step::S6, C::Full, u"Step 6"},
        {Step::S7, C::Full, u"Step 7"},
        {Step::R, C::None, u"Step R"},
        {Step::BeyannameIptal, C::BlockingOnly, u"Step Beyanname İptal"},
        {Step::ExTescil, C::None, u"Step TESCİL"},
        {Step::ExKapanis, C::None, u"Step KAPAMA"},
        {Step::ExIntac, C::None, u"Step İNTAÇ"},
        {Step::Beyanname, C::BlockingOnly, u"Step Beyanname"},
        {Step::CBFee, C::BlockingOnly, u"Step CBFee"},
    }};
    return order;
}

// The lambdas bind the process code and caption, so several steps share one function. A step
// without a case gets an empty builder, which press() tests for and skips.
StepBuilder builderOf(Step step)
{
    // The steps whose packages are built here; the others are offered once
    // their builders exist.
    switch (step) {
    case Step::T: return [](const StepRun &run) { stepIIT67(run, QStringLiteral("ST"), QStringLiteral("Step T")); };
    case Step::S2: return [](const StepRun &run) { stepIIT67(run, QStringLiteral("S2"), QStringLiteral("Step 2")); };
    case Step::S5: return step5;
    case Step::S6: return [](const StepRun &run) { stepIIT67(run, QStringLiteral("S6"), QStringLiteral("Step 6")); };
    case Step::S7: return [](const StepRun &run) { stepIIT67(run, QStringLiteral("S7"), QStringLiteral("Step 7")); };
    case Step::BeyannameIptal:
        return [](const StepRun &run) { stepDeclaration(run, QStringLiteral("DX"), QStringLiteral("Step Beyanname İptal")); };
    case Step::Beyanname:
        return [](const StepRun &run) { stepDeclaration(run, QStringLiteral("DC"), QStringLiteral("Step Beyanname")); };
    case Step::CBFee: return stepCBFee;
    case Step::R: return stepREDRESEII;
    case Step::ExTescil: return [](const StepRun &run) { stepTKIN(run, QStringLiteral("TESCIL"), QStringLiteral("Step TESCİL")); };
    case Step::ExKapanis: return [](const StepRun &run) { stepTKIN(run, QStringLiteral("KAPAMA"), QStringLiteral("Step KAPAMA")); };
    case Step::ExIntac: return [](const StepRun &run) { stepTKIN(run, QStringLiteral("INTAC"), QStringLiteral("Step İNTAÇ")); };
    default: return {};
    }
}

// The run is taken by value, so the reference and flag set here do not reach the caller's copy.
// False means only that the batch question was declined; true does not say that a message was
// sent.
bool MessageDispatcher::press(const StepSelection &selection, StepRun run)
{
    const QString reference = run.pd.reference();
    run.reference = reference;
    run.runFlag = selection.runFlag();
    // Asked once for a batch. With Global_AutoSend on the question is left out, yet runFlag stays
    // set, so the declaration and broker-fee steps do not ask for their confirmation either.
    if (!DM1->Global_AutoSend && run.runFlag
        && !Ports::dialogs().confirm(reference + QStringLiteral(" nolu ön beyannameye ait seçilen mesaj paketleri toplu "
                                                                "olarak gönderilecektir. Onaylıyor musunuz?")))
        return false;

    // One findings list for the press: a later step's messages also list
    // the findings of the steps before it.
    TMessageError_Array_Tipi findings;
    for (const DispatchStep &d : dispatchOrder()) {
        const StepBuilder builder = builderOf(d.step);
        if (!builder || !selection.takes(d.step))
            continue;
        // Must be reset here: the list is shared, so a block set by one step's checks would
        // otherwise stop the steps after it as well.
        findings.mesajGonderilebilir = true;
        if (d.checks != DispatchStep::Checks::None) {
            StepCheckInput in = m_checks;
            in.pd = run.pd;
            in.plant = run.plant;
            in.operationGroup = run.operationGroup;
            in.businessCode = run.businessCode;
            // Asked for again at each checked step, not once per press.
            in.marks = steps::stepMarks(run.pd.PreDeclarationID);
            const CheckFocus f = runStepChecks(d.step, in, findings);
            if (f != CheckFocus::None && focus)
                focus(f);
            const QString text = reference + u'/' + QString::fromUtf16(d.caption) + QStringLiteral(": ") + findings.text();
            // A blocked step is told and skipped; the later steps of the press still get their
            // turn.
            if (!findings.mesajGonderilebilir) {
                My_ShowMessage(text);
                continue;
            }
            // Only Full steps ask about findings that do not block; BlockingOnly steps go on
            // without showing them. As the list is shared, findings of an earlier step are enough
            // to bring up this question.
            if (d.checks == DispatchStep::Checks::Full && !findings.isEmpty()
                && !Ports::dialogs().confirm(text + QStringLiteral("\r\rHatalara rağmen mesajı göndermek istiyormusunuz?")))
                continue;
        }
        // Steps with Checks::None come straight here. The findings above are not handed over; the
        // builder gets the run alone.
        builder(run);
    }
    return true;
}
