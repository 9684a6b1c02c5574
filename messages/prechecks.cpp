/*
 * Checks whether a step message fits the state of a pre-declaration and collects what it finds as
 * texts in the caller's list. runStepChecks builds a Checker for one step, which runs that step's
 * rules in a fixed order; the rules read the input record, the marks of steps already sent and
 * counts fetched from the database. Findings are of two kinds, warnings added with warn() and
 * stops added with block(), and a rule that finds something does not end the run, so the user gets
 * the whole list at once. The return value only tells which input field needs attention.
 */
#include "messages/prechecks.h"

#include "core/dataset.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"

#include <QSqlQuery>

using steps::Step;

QString MessagePreDeclaration::reference() const
{
    return ReferansNoOlustur(PreDeclarationYear, PreDeclarationNo);
}

// Reads from the row the dataset stands on. The fields tested with hasField are optional because
// the queries used need not select them; a column left out keeps the member's initial value.
MessagePreDeclaration MessagePreDeclaration::fromCurrentRow(const Dataset &q)
{
    MessagePreDeclaration p;
    p.PreDeclarationID = q.integer(QStringLiteral("PreDeclarationID"));
    p.PreDeclarationYear = q.integer(QStringLiteral("PreDeclarationYear"));
    p.PreDeclarationNo = q.integer(QStringLiteral("PreDeclarationNo"));
    p.TovanDosyaID = q.integer(QStringLiteral("TovanDosyaID"));
    if (q.hasField(QStringLiteral("TovanFaturaID")))
        p.TovanFaturaID = q.integer(QStringLiteral("TovanFaturaID"));
    if (q.hasField(QStringLiteral("TovanDekontID")))
        p.TovanDekontID = q.integer(QStringLiteral("TovanDekontID"));
    p.PreDeclarationType = q.text(QStringLiteral("PreDeclarationType"));
    p.cpcCode = q.text(QStringLiteral("cpcCode"));
    p.bwhCode = q.text(QStringLiteral("bwhCode"));
    if (q.hasField(QStringLiteral("tescilNoStr")))
        p.tescilNoStr = q.text(QStringLiteral("tescilNoStr"));
    return p;
}

namespace {

// A null or non-numeric result becomes 0, so the rules below can compare the counts directly.
int countOf(const QString &sql)
{
    return DM1->TovanDB.scalar(sql).toInt();
}

int lineCount(int preDeclarationId)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID = %1")
                       .arg(preDeclarationId));
}

// Lines listed as "KS:<item> PN:<part>"; true when none is listed.
bool listMissing(QSqlQuery &q, QString &lines, int &count)
{
    lines.clear();
    count = 0;
    // The query must deliver item number, part number and found count in this order, as the
    // columns are read by position. A null count reads as 0 and makes the line missing.
    int total = 0;
    QStringList entries;
    while (q.next()) {
        ++total;
        if (q.value(2).toInt() > 0)
            continue;
        ++count;
        entries << QStringLiteral("KS:") + q.value(0).toString() + QStringLiteral(" PN:") + q.value(1).toString();
    }
    lines = entries.join(QStringLiteral(", "));
    // With three rows of which the first and third are missing, the text is "KS:1 PN:A, KS:3
    // PN:C". When all three are missing it is replaced by the caption for the whole
    // pre-declaration, while count stays 3. A query without rows gives an empty text and true.
    if (count > 0 && count == total)
        lines = QStringLiteral("Tüm ön beyanname");
    return count == 0;
}

// Accepted step messages of an action code on "9999" pre-declarations that
// hold the invoice line of PDL.
QString acceptedOn9999(const QString &actionCode)
{
    // This is a correlated subquery: the statement it is put into must use the alias PDL for its
    // lines. The relation type has to be tested because RelationRecordId holds ids of different
    // tables, so an invoice with the same number would match otherwise. The action code goes into
    // the text unbound and must be a fixed literal.
    return QStringLiteral("(SELECT COUNT(*) FROM VLQ_PreDeclarationLine AS L9 WITH(NOLOCK) "
                          "JOIN VLQ_PreDeclaration AS P9 WITH(NOLOCK) ON P9.PreDeclarationID = L9.PreDeclarationID "
                          "JOIN VLQ_MessageRelation AS R9 WITH(NOLOCK) ON R9.RelationRecordId = P9.PreDeclarationID "
                          "AND R9.RelationType = 'DECL' "
                          "JOIN VLQ_Message AS M9 WITH(NOLOCK) ON M9.MessageID = R9.MessageID "
                          "WHERE L9.InvoiceLineID = PDL.InvoiceLineID AND P9.cpcCode = '9999' "
                          "AND M9.ActionCode = '%1' AND M9.Status = 1)")
        .arg(actionCode);
}

// The null test is needed because NULL <> 1 is not true in SQL, and lines whose flag was never set
// would drop out. The brackets keep the OR together when the text follows an AND.
const QString NotRedressed = QStringLiteral("(PDL.RedreseIleCikarildi <> 1 OR PDL.RedreseIleCikarildi IS NULL)");

} // namespace

// The left join keeps a line without an invoice line in the result; it is then listed with an
// empty part number.
bool Step2FoundAt9999forAllPreDeclarationLines(int preDeclarationId, QString &lines, int &count)
{
    QSqlQuery q = DM1->TovanDB.exec(
        QStringLiteral("SELECT PDL.KalemSiraNo, IL.itemNo, %1 AS BULUNAN FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                       "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                       "WHERE PDL.PreDeclarationID = %2 AND %3 ORDER BY PDL.KalemSiraNo, PDL.PreDeclarationLineID")
            .arg(acceptedOn9999(QStringLiteral("CPC")))
            .arg(preDeclarationId)
            .arg(NotRedressed));
    return listMissing(q, lines, count);
}

// Gives one row per permission record with a document number, so a line with two such records can
// be listed twice. The found count adds two sources, messages on 9999 pre-declarations and
// messages related to the invoice itself: 0 + 1 is enough to count as found. Lines without such a
// record do not appear and cannot fail the check.
bool Step5POKFoundAt9999forAllPreDeclarationLines(int preDeclarationId, QString &lines, int &count)
{
    QSqlQuery q = DM1->TovanDB.exec(
        QStringLiteral("SELECT PDL.KalemSiraNo, IL.itemNo, %1 + (SELECT COUNT(*) FROM VLQ_MessageRelation AS RI WITH(NOLOCK) "
                       "JOIN VLQ_Message AS MI WITH(NOLOCK) ON MI.MessageID = RI.MessageID WHERE RI.RelationType = 'INV' "
                       "AND RI.RelationRecordId = IL.InvoiceID AND MI.ActionCode = 'POK' AND MI.Status = 1) AS BULUNAN "
                       "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                       "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                       "JOIN VLQ_PermissionInformation AS PI WITH(NOLOCK) ON PI.InvoiceLineID = PDL.InvoiceLineID "
                       "WHERE PDL.PreDeclarationID = %2 AND %3 AND PI.permissionDocNo <> '' "
                       "ORDER BY PDL.KalemSiraNo, PDL.PreDeclarationLineID, PI.PermissionInformationID")
            .arg(acceptedOn9999(QStringLiteral("POK")))
            .arg(preDeclarationId)
            .arg(NotRedressed));
    return listMissing(q, lines, count);
}

// Counts the offending lines and succeeds when there are none. An empty bank code with payment
// type '2' or null counts, while the same with '1' or '7' does not. The null tests are written out
// because NOT IN and = are not true for null. A pre-declaration without lines passes.
bool joPaymentInfo(int preDeclarationId)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                  "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
                                  "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                  "WHERE PDL.PreDeclarationID = %1 "
                                  "AND (I.paymentType IS NULL OR I.paymentType NOT IN ('1','7')) "
                                  "AND (I.paymentBankCode IS NULL OR I.paymentBankCode = '')")
                       .arg(preDeclarationId))
           == 0;
}

// Counts release rows, not distinct lines, and a line may have several, hence the >=: four rows
// against three lines pass, two against three do not. Rows marked deleted on either side are left
// out. Without lines the result is true.
bool invbwhInfo(int preDeclarationId)
{
    const int released = countOf(QStringLiteral("SELECT COUNT(*) FROM VLQ_BWH AS BWH WITH(NOLOCK) "
                                                "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = BWH.InvoiceLineID "
                                                "JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.InvoiceLineID = IL.InvoiceLineID "
                                                "WHERE PDL.PreDeclarationID = %1 "
                                                "AND (BWH.deleted <> 1 OR BWH.deleted IS NULL) "
                                                "AND (IL.deleted <> 1 OR IL.deleted IS NULL)")
                                     .arg(preDeclarationId));
    return released >= lineCount(preDeclarationId);
}

// Here distinct lines are counted, so a line with several 'SD' rows counts once and the number can
// be compared for equality with the line count.
bool Registration_Info(int preDeclarationId)
{
    const int withSummary = countOf(QStringLiteral("SELECT COUNT(DISTINCT RI.PreDeclarationLineID) FROM VLQ_RegistrationInfo AS RI "
                                                   "WITH(NOLOCK) JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
                                                   "ON PDL.PreDeclarationLineID = RI.PreDeclarationLineID "
                                                   "WHERE PDL.PreDeclarationID = %1 AND RI.registrationType = 'SD'")
                                        .arg(preDeclarationId));
    return withSummary == lineCount(preDeclarationId);
}

namespace {

// Made for a single run: it keeps references to the caller's input and list, and the focus is set
// as the rules go along.
class Checker {
public:
    Checker(const StepCheckInput &in, TMessageError_Array_Tipi &list) : m_in(in), m_list(list)
    {
        // The first and last two characters drive the regime rules: "4071" gives "40" and "71",
        // "NCTS" gives "NC" and "TS". A code of fewer than two characters is taken whole on both
        // sides.
        const QString &cpc = m_in.pd.cpcCode;
        m_left = cpc.left(2);
        m_right = cpc.right(2);
    }

    // Steps not named here have no rules, so they add nothing and return None. Cancelling a
    // declaration shares the rules of sending one.
    CheckFocus run(Step step)
    {
        switch (step) {
        case Step::T: stepT(); break;
        case Step::S2: step2(); break;
        case Step::S6: step6(); break;
        case Step::S7: step7(); break;
        case Step::BeyannameIptal:
        case Step::Beyanname: declaration(); break;
        case Step::CBFee: cbFee(); break;
        default: break;
        }
        return m_focus;
    }

private:
    void warn(const QString &text) { m_list.append(false, text); }
    void block(const QString &text) { m_list.block(text); }
    bool marked(const char *field) const { return m_in.marks.contains(QString::fromLatin1(field)); }
    const MessagePreDeclaration &pd() const { return m_in.pd; }

    // The cheap tests come first, so the database is asked only when the setting is on and the
    // type is subject to the rule. Nothing is blocked when there are no permission rows with an
    // application code or when Step5KStr is already marked. The list and count returned by the
    // last query are not used in the text.
    void permissionRule()
    {
        if (!m_in.STEP5KONTROL || pd().PreDeclarationType == u"9999" || pd().PreDeclarationType == u"IHRACAT (EX)")
            return;
        const int permissions = countOf(
            QStringLiteral("SELECT COUNT(*) AS TOPLAM FROM VLQ_PreDeclaration AS PD WITH(NOLOCK) "
                           "JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON PDL.PreDeclarationID = PD.PreDeclarationID "
                           "JOIN VLQ_PermissionInformation AS PI WITH(NOLOCK) ON PI.InvoiceLineID = PDL.InvoiceLineID "
                           "WHERE PD.PreDeclarationID = %1 AND PI.applicationCode <> '' "
                           "AND (PI.deleted <> 1 OR PI.deleted IS NULL)")
                .arg(pd().PreDeclarationID));
        if (permissions <= 0 || marked("Step5KStr"))
            return;
        QString lines;
        int count = 0;
        if (!Step5POKFoundAt9999forAllPreDeclarationLines(pd().PreDeclarationID, lines, count))
            block(QStringLiteral("Bu ön beyanname satırlarında izin bilgisi girilmiş ve Step 5 izin onay mesajı (POK) "
                                 "gönderilmemiş izin bilgileri var. Diğer mesajlar gönderilemez!"));
    }

    // Applies to imports whose code does not have "71" in third and fourth place and is not
    // "4051": "4071" is exempt, "4000" is checked.
    void rule9999()
    {
        if (!m_in.ITHALAT9999KONTROL || pd().PreDeclarationType != u"İTHALAT (IM)" || pd().cpcCode.mid(2, 2) == u"71"
            || pd().cpcCode == u"4051")
            return;
        QString lines;
        int count = 0;
        if (Step2FoundAt9999forAllPreDeclarationLines(pd().PreDeclarationID, lines, count))
            return;
        // The list of missing lines starts the sentence, and the count picks the singular or
        // plural ending. A list shortened to the whole pre-declaration still uses the true count.
        block(lines + (count == 1 ? QStringLiteral(" satırı için 9999 - Step 2 mesajı gönderilmemiş (Supalan)!")
                                  : QStringLiteral(" satırları için 9999 - Step 2 mesajı gönderilmemiş (Supalan)!")));
    }

    // The caller passes the text because the steps word it differently. With the setting off, the
    // calculation state is not looked up.
    void currencyRule(const QString &text)
    {
        if (m_in.DOVIZHESAPLAMAZORUNLU && !DovizHesapYapildiMi(pd().TovanDosyaID))
            block(text);
    }

    void sentPackages()
    {
        if (marked("StepDStr"))
            warn(QStringLiteral("<beyanname> paketi gönderildiği için, bu paketi göndermeyin!"));
        if (marked("StepCStr"))
            warn(QStringLiteral("<fatura> paketi gönderildiği için, bu paketi göndermeyin!"));
    }

    void noRegistrationNumber()
    {
        if (pd().tescilNoStr.isEmpty())
            warn(QStringLiteral("<Tescil No> bilgisi olmayan bir ön beyannamedir."));
    }

    void trimRegime()
    {
        if (pd().cpcCode == u"TRIM")
            warn(QStringLiteral("Bu mesaj için rejim uygun değil!"));
    }

    void payment()
    {
        if (!joPaymentInfo(pd().PreDeclarationID))
            warn(QStringLiteral("Ödeme bilgisi gelmemiştir..."));
    }

    // The database is asked last, once the code ends in "71" and the warehouse code begins with
    // C06. An empty warehouse code never gets that far; step6 has its own stop for it.
    void bwhRelease()
    {
        if (m_right == u"71" && pd().bwhCode.startsWith(u"C06") && !invbwhInfo(pd().PreDeclarationID))
            block(QStringLiteral("Antrepo Tahliye bilgisi gelmemiştir (Mesajınız gönderilemez)..."));
    }

    // An unsuitable regime is a stop here, while the other steps that test the regime only warn.
    void stepT()
    {
        if (!ListedeVar(pd().cpcCode, QStringLiteral("TRIM;NCTS;")))
            block(QStringLiteral("Bu mesaj için rejim uygun değil!"));
        permissionRule();
        sentPackages();
        rule9999();
    }

    void step2()
    {
        if (!ListedeVar(m_left, QStringLiteral("71;99;NC;")))
            warn(QStringLiteral("Bu mesaj için rejim uygun değil!"));
        noRegistrationNumber();
        sentPackages();
        // Summary declaration data is demanded only when the pre-declaration has no TovanDosyaID.
        if (pd().TovanDosyaID == 0 && !Registration_Info(pd().PreDeclarationID))
            block(QStringLiteral("Tüm kalemlerde özet beyanname bilgisi bulunmamaktadır..."));
        permissionRule();
        // The question appears only when the release data is complete, and it is asked whatever
        // the rules before it found. A "no" clears the sendable flag without adding a text to the
        // list, so callers must look at the flag and not just at the findings.
        if (invbwhInfo(pd().PreDeclarationID)
            && !Ports::dialogs().question(pd().reference()
                                          + QStringLiteral("Step 2 - Tüm kalemlerin antrepo tahliye bilgisi gelmiştir. "
                                                           "Bu mesajın gönderilmesine gerek yoktur.\rYine de göndermek "
                                                           "istiyor musunuz?")))
            m_list.mesajGonderilebilir = false;
        rule9999();
    }

    void step6()
    {
        noRegistrationNumber();
        currencyRule(QStringLiteral("Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."));
        trimRegime();
        sentPackages();
        payment();
        // This stop and the one in bwhRelease cannot both appear: that one needs a code beginning
        // with C06, this one an empty code. It also covers codes that begin with "71", which
        // bwhRelease does not look at.
        if ((m_left == u"71" || m_right == u"71") && pd().bwhCode.isEmpty())
            block(QStringLiteral("Antrepo Kodu alanı boş, tahliye bilgisi kontrol edilemiyor..."));
        bwhRelease();
        if (ListedeVar(m_left, QStringLiteral("71;99;")) && !marked("Step2Str"))
            warn(QStringLiteral("Bu adımı göndermeden önce STEP-2 paketini gönderiniz !"));
        rule9999();
        permissionRule();
    }

    // Close to step6, but without the stop for an empty warehouse code and with a further warning
    // when Step6Str is not marked.
    void step7()
    {
        currencyRule(QStringLiteral("HATA: Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."));
        noRegistrationNumber();
        trimRegime();
        sentPackages();
        payment();
        bwhRelease();
        if (ListedeVar(m_left, QStringLiteral("71;99;")) && !marked("Step2Str"))
            warn(QStringLiteral("Bu adımı göndermeden önce STEP-2 paketini Gönderiniz !"));
        if (!marked("Step6Str"))
            warn(QStringLiteral("Bu adımı göndermeden önce STEP-6 paketini Gönderiniz !"));
        rule9999();
        permissionRule();
    }

    void plantGiven()
    {
        // A text of blanks counts as empty.
        if (m_in.plant.trimmed().isEmpty()) {
            block(QStringLiteral("Üretim Yeri belirtilmemiş! Mesajınız gönderilemez. Lütfen üretim yerini belirleyiniz."));
            m_focus = CheckFocus::Plant;
        }
    }

    void declaration()
    {
        currencyRule(QStringLiteral("Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."));
        plantGiven();
    }

    // Each missing field adds its own stop, but there is one focus and a later rule overwrites it.
    // With the operation group and the plant both empty, the list has two stops and the focus is
    // Plant.
    void cbFee()
    {
        currencyRule(QStringLiteral("Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."));
        if (m_in.operationGroup.trimmed().isEmpty()) {
            block(QStringLiteral("Operasyon grubu belirtilmemiş! Mesajınız gönderilemez. Lütfen operasyon grubunu "
                                 "belirleyiniz."));
            m_focus = CheckFocus::OperationGroup;
        }
        plantGiven();
        if (m_in.businessCode.trimmed().isEmpty()) {
            block(QStringLiteral("İş birimi kodu belirtilmemiş! Mesajınız gönderilemez. Lütfen iş birimini belirleyiniz."));
            m_focus = CheckFocus::BusinessCode;
        }
    }

    const StepCheckInput &m_in;
    TMessageError_Array_Tipi &m_list;
    QString m_left, m_right;
    CheckFocus m_focus = CheckFocus::None;
};

} // namespace

// The Checker is a temporary that lives for this one call. Entries already in the list are kept,
// and a result of None does not mean that nothing was found, since most rules set no focus.
CheckFocus runStepChecks(Step step, const StepCheckInput &in, TMessageError_Array_Tipi &list)
{
    return Checker(in, list).run(step);
}
