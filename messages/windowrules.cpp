/*
 * Decides what the message window offers, without touching its widgets. Item and box positions are
 * turned into steps by fixed tables, and stepControls combines those steps with the
 * pre-declaration's type and regime code, the user's rights and the automatic mode's switches.
 * Other functions read the codes and job orders of the pre-declaration's lines from the database,
 * and the last ones load and store the preview setting in an ini file. The tables, the
 * descriptions and jobOrderBoxFor all rely on the same item order, so a new or moved item has to
 * be changed in each of them.
 */
#include "messages/windowrules.h"

#include "core/config.h"
#include "core/datamodule.h"
#include "core/formayar.h"

#include <QFileInfo>
#include <QSqlQuery>

using steps::Step;

// The index is the item's position in the group, which is not the order of the Step enum: item 6
// is Beyanname. Out-of-range values are clamped, so -1 gives Step::T and 12 gives
// Step::BeyannameIptal.
Step importItemStep(int item)
{
    static const Step s[ImportItemCount] = {Step::T,  Step::S2,        Step::S5,    Step::S6,
                                            Step::S7, Step::R,         Step::Beyanname, Step::CBFee,
                                            Step::BeyannameIptal};
    return s[std::clamp(item, 0, ImportItemCount - 1)];
}

// Clamped like the import items: -1 gives ExTescil and 7 gives CBFee. The last two steps are
// shared with the import group.
Step exportItemStep(int item)
{
    static const Step s[ExportItemCount] = {Step::ExTescil, Step::ExKapanis, Step::ExIntac, Step::Beyanname, Step::CBFee};
    return s[std::clamp(item, 0, ExportItemCount - 1)];
}

// Indexed by the StepBox value without a range check, so the table has to follow that enum's
// order. Beyanname and CBFee appear twice because each group has its own box for them; S5 has no
// box.
Step boxStep(StepBox box)
{
    static const Step s[StepBoxCount] = {Step::T,        Step::S2,        Step::S6,        Step::S7,
                                         Step::R,        Step::Beyanname, Step::CBFee,     Step::BeyannameIptal,
                                         Step::ExTescil, Step::ExKapanis, Step::ExIntac,   Step::Beyanname,
                                         Step::CBFee};
    return s[int(box)];
}

StepControls stepControls(const MessagePreDeclaration &pd, const QSet<QString> &marks, const TDM1 &dm)
{
    StepControls c;
    const QString &type = pd.PreDeclarationType;
    const bool importType = type == u"9999" || type == u"ANTREPO" || type == u"İTHALAT (IM)" || type == u"NCTS";
    const bool exportType = type == u"IHRACAT (EX)";
    // Each group is hidden only by the opposite type. A type in neither list therefore gets both
    // groups, while "ANTREPO" gets import alone.
    c.importGroup = !exportType;
    c.exportGroup = !importType;
    // This "9999" is a regime code, unrelated to the "9999" compared with the declaration type
    // above. A code such as "7100" closes S6 and S7 and leaves the other steps to stepAvailable.
    const bool no67 = pd.cpcCode.startsWith(u'7') || pd.cpcCode == u"9999";
    auto open = [&](Step s) { return stepAvailable(s) && !(no67 && (s == Step::S6 || s == Step::S7)); };

    for (int i = 0; i < ImportItemCount; ++i)
        c.importItems[std::size_t(i)] = c.importGroup && open(importItemStep(i));
    for (int i = 0; i < ExportItemCount; ++i)
        c.exportItems[std::size_t(i)] = c.exportGroup && open(exportItemStep(i));
    const bool full = dm.SuperKullanici == 1;
    for (int b = 0; b < StepBoxCount; ++b) {
        // Relies on StepBox listing all import boxes before ExTescil and the export boxes from
        // there on.
        const bool exportBox = b >= int(StepBox::ExTescil);
        c.boxes[std::size_t(b)] = full && (exportBox ? c.exportGroup : c.importGroup) && open(boxStep(StepBox(b)));
    }
    // The two "all" boxes depend on rights and group alone, so they can be enabled while some
    // single steps are closed.
    c.importAll = full && c.importGroup;
    c.exportAll = full && c.exportGroup;

    if (!dm.Global_AutoSend)
        return c;
    // The automatic mode ticks the boxes of the bulk sending's switches; with
    // repeated sending off a step already marked sent is left out.
    auto tick = [&](StepBox box, bool wanted, const char *mark) {
        // A disabled box is never ticked. As boxes need full rights, the automatic mode ticks
        // nothing for other users.
        if (!wanted || !c.boxes[std::size_t(box)])
            return;
        // With tm_cb_tekrargonderme set and "Step2Str" among the marks, the S2 box stays unticked;
        // with the flag clear it is ticked again despite the mark.
        if (dm.tm_cb_tekrargonderme && marks.contains(QString::fromLatin1(mark)))
            return;
        c.ticked[std::size_t(box)] = true;
    };
    // A type that is neither import nor export gets no ticks, even though both groups are offered
    // to it.
    if (importType) {
        tick(StepBox::T, dm.tm_im_Step_T, "StepTStr");
        tick(StepBox::S2, dm.tm_im_Step_2, "Step2Str");
        tick(StepBox::S6, dm.tm_im_Step_6, "Step6Str");
        tick(StepBox::S7, dm.tm_im_Step_7, "Step7Str");
        tick(StepBox::R, dm.tm_im_Step_R, "StepRstr");
        tick(StepBox::Beyanname, dm.tm_im_Step_Beyanname, "StepDStr");
        tick(StepBox::CBFee, dm.tm_im_Step_CBFee, "StepCStr");
        tick(StepBox::BeyannameIptal, dm.tm_im_Step_BeyannameIptal, "StepDXStr");
    } else if (exportType) {
        tick(StepBox::ExTescil, dm.tm_ex_Step_BeyannameTescili, "StepTStr");
        tick(StepBox::ExKapanis, dm.tm_ex_Step_BeyannameKapanis, "StepKKStr");
        tick(StepBox::ExIntac, dm.tm_ex_Step_INTAC, "StepINStr");
        tick(StepBox::ExBeyanname, dm.tm_ex_Step_Beyanname, "StepDStr");
        tick(StepBox::ExCBFee, dm.tm_ex_Step_CBFee, "StepCStr");
    }
    return c;
}

// Returns title and description in that order. Unlike importItemStep it does not clamp: an index
// such as -1 gives an empty list, so check for that before reading its two entries.
QStringList importItemDescription(int item)
{
    static const char16_t *const texts[ImportItemCount][2] = {
        {u"Step-T", u"Bu mesaj, ithalatını gerçekleştırmek için hazırladığınız Ön beyannamenin TRIM/NCTS yapılacağını ve "
                    u"bu bilginin HVT ye gönderileceğini ifade eder."},
        {u"Step-2", u"Bu mesaj, SUPHALAN veya ATREPO yapılacak bilgisini vermek üzere gönderilir."},
        {u"Step-5", u"Bu mesaj, İzin Bilgilerinin göndermek için kullanılır..."},
        {u"Step-6", u"Bu mesaj, beyannamenin tescil bilgisini göndermek için kullamılır."},
        {u"Step-7", u"Bu mesaj, Kapanış Bilgisini göndermek için kullanılır."},
        {u"Step-R", u"Bu mesaj, Beyannamede REDRESE yapılacağı bilgisi göndermek için kullanılır ."},
        {u"Step-Beyanname", u"Bu mesaj, Tovan Beyanname bilgisi göndermek için kullanılır ."},
        {u"Step-CBFee(Fatura)", u"Bu mesaj, TovanFatura Fatura ve Dekont bilgisi göndermek için kullanılır."},
        {u"Step-Beyanname İptal Paketi",
         u"Bu mesaj, Tovanbeyannamesi iptal edildiğinde iptal edildi bilgisini göndermek için kullanılır."},
    };
    if (item < 0 || item >= ImportItemCount)
        return {};
    return {QString::fromUtf16(texts[item][0]), QString::fromUtf16(texts[item][1])};
}

// Same contract as importItemDescription: two strings for items 0 to 4, an empty list for anything
// else.
QStringList exportItemDescription(int item)
{
    static const char16_t *const texts[ExportItemCount][2] = {
        {u"TESCİL", u"Bu mesaj, Tescil bilgisinin gönderileceğini ifade eder."},
        {u"KAPAMA", u"Bu mesaj, Kapama bilgisini vermek üzere gönderilir."},
        {u"İNTAÇ", u"Bu mesaj, İntaç Bilgilerinin göndermek için kullanılır..."},
        {u"BEYANNAME", u"Bu mesaj, beyannamenin tescil bilgisini göndermek için kullamılır."},
        {u"FATURA", u"Bu mesaj, Fatura Bilgisini göndermek için kullanılır."},
    };
    if (item < 0 || item >= ExportItemCount)
        return {};
    return {QString::fromUtf16(texts[item][0]), QString::fromUtf16(texts[item][1])};
}

QString boxDescription()
{
    return QStringLiteral("Seçilen paketler gönderilir");
}

// Works on item positions, not steps: 2 is the permission step S5, and 5, 7 and 8 are R, CBFee and
// BeyannameIptal. Item 6, Beyanname, falls to the default, as does any index out of range.
JobOrderBox jobOrderBoxFor(int importItem)
{
    switch (importItem) {
    case 0:
    case 1:
    case 3:
    case 4: return JobOrderBox::Refill;
    case 2: return JobOrderBox::RefillWithPermissions;
    case 5:
    case 7:
    case 8: return JobOrderBox::Disable;
    default: return JobOrderBox::Keep;
    }
}

LineCodes kodlariSatirlardanAl(int preDeclarationId)
{
    LineCodes c;
    // The LEFT JOIN keeps lines without an invoice, which can still supply a business code. NULL
    // in deleted has to be tested separately, because "<> 1" is not true for NULL in SQL. The
    // ordering makes the result repeatable.
    QSqlQuery q = DM1->TovanDB.exec(
        QStringLiteral("SELECT I.operationGroup, IL.businessUnitCodeReceived, I.plant FROM VLQ_PreDeclarationLine AS PDL "
                       "WITH(NOLOCK) JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                       "LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                       "WHERE PDL.PreDeclarationID = %1 AND PDL.InvoiceLineID > 0 "
                       "AND (IL.deleted <> 1 OR IL.deleted IS NULL) ORDER BY PDL.PreDeclarationLineID")
            .arg(preDeclarationId));
    while (q.next()) {
        const QString operationGroup = q.value(0).toString();
        const QString businessCode = q.value(1).toString();
        const QString plant = q.value(2).toString();
        if (!operationGroup.isEmpty())
            c.operationGroup = operationGroup;
        if (!businessCode.isEmpty())
            c.businessCode = businessCode;
        if (!plant.isEmpty())
            c.plant = plant;
        if (!c.operationGroup.isEmpty() && !c.businessCode.isEmpty() && !c.plant.isEmpty())
            break;
    }
    return c;
}

namespace {
QStringList jobOrders(const QString &sql)
{
    // "Tümü" goes in before the query runs, so the list has at least this entry even when no job
    // order is found. Rows with an empty id are skipped.
    QStringList list{QStringLiteral("Tümü")};
    QSqlQuery q = DM1->TovanDB.exec(sql);
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (!id.isEmpty())
            list << id;
    }
    return list;
}
} // namespace

// DISTINCT is needed because several lines can belong to one job order. Lines taken out by a
// redress count here, unlike in izinliIsEmriListesi.
QStringList isEmriListesi(int preDeclarationId)
{
    return jobOrders(QStringLiteral("SELECT DISTINCT JO.HVTJobOrderID FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                    "JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = PDL.jobOrderLineID "
                                    "JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                                    "WHERE PDL.PreDeclarationID = %1 ORDER BY JO.HVTJobOrderID")
                         .arg(preDeclarationId));
}

QStringList izinliIsEmriListesi(int preDeclarationId)
{
    return jobOrders(QStringLiteral("SELECT DISTINCT JO.HVTJobOrderID FROM VLQ_PermissionInformation AS PI WITH(NOLOCK) "
                                    "JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.InvoiceLineID = PI.InvoiceLineID "
                                    "JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = PDL.jobOrderLineID "
                                    "JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                                    "WHERE PDL.PreDeclarationID = %1 "
                                    "AND (PDL.RedreseIleCikarildi <> 1 OR PDL.RedreseIleCikarildi IS NULL) "
                                    "AND (PI.deleted <> 1 OR PI.deleted IS NULL) ORDER BY JO.HVTJobOrderID")
                         .arg(preDeclarationId));
}

// Reading and writing both take the path from here, which keeps them on the same file.
QString onizlemeAyarDosyasi()
{
    return FormAyarDosyasi(QString());
}

namespace {
// Shared by the reader and the writer below; renaming either one makes a value already stored
// unreachable.
const QString AyarBolumu = QStringLiteral("MainSection");
const QString AyarAnahtari = QStringLiteral("MessagesCheckBox2");
} // namespace

// Three results to tell apart: no file (fileExists false, no value), a file without a readable
// section (fileExists true, no value), and a stored value. Callers have to check the optional
// before using it.
OnizlemeAyari onizlemeAyariOku()
{
    OnizlemeAyari a;
    const QString file = onizlemeAyarDosyasi();
    a.fileExists = QFileInfo::exists(file);
    if (!a.fileExists)
        return a;
    try {
        const IniFile ini(file);
        if (!ini.hasSection(AyarBolumu))
            return a;
        const QString v = ini.value(AyarBolumu, AyarAnahtari).trimmed();
        // The writer stores "1" or "0", but "true" in any case and any non-zero integer are
        // accepted too. Other text, such as "yes", converts to 0 and reads as false.
        a.sendWithoutPreview = v.compare(u"true", Qt::CaseInsensitive) == 0 || v.toInt() != 0;
    } catch (const ConfigError &) {
        // An unreadable file leaves the box as it is.
    }
    return a;
}

bool onizlemeAyariKaydet(bool sendWithoutPreview)
{
    const QString file = onizlemeAyarDosyasi();
    // The check comes before the write so that saving the setting never creates the file.
    if (!QFileInfo::exists(file))
        return false;
    return IniDegerYaz(file, AyarBolumu, AyarAnahtari, sendWithoutPreview ? QStringLiteral("1") : QStringLiteral("0"));
}
