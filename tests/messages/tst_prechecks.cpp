// The checks of each step before its packages are built: their texts, which
// of them block, the antrepo question of step 2 and the supporting checks.

#include "messages/prechecks.h"
#include "tests/messages/messagesfixture.h"

#include <QTest>

using steps::Step;

// QTest::addColumn and QFETCH carry the step and the focus through Qt's meta-type system, so both
// types are registered here at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(CheckFocus)

namespace {

// Several rows expect these two texts. They are compared character by character, so a change of
// wording in the checks has to be repeated here.
const QString NoRegistration = QStringLiteral("<Tescil No> bilgisi olmayan bir ön beyannamedir.");
const QString WrongRegime = QStringLiteral("Bu mesaj için rejim uygun değil!");

// Journals an accepted outgoing message of the action code for the record.
void journal(MessagesFixture &f, const QString &actionCode, int recordId, const QString &relation = QStringLiteral("DECL"),
             int status = 1)
{
    // The new row's key is kept because the relation below is what ties the message to a record.
    // The relation type decides what recordId means: a pre-declaration for "DECL", an invoice for
    // "INV".
    const int m = f.insert("VLQ_Message", {{"MessageType", "IMPEXP"}, {"ActionCode", actionCode}, {"InOut", "GIDEN"},
                                           {"Status", status}, {"processType", "IM"}});
    f.insert("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", relation}, {"RelationRecordId", recordId}});
}

} // namespace

// Qt Test runs the private slots as separate tests, and each builds its own MessagesFixture, so no
// test relies on rows inserted by another.
class TestPreChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with stepChecks by the _data suffix and runs stepChecks once per row.
    // Renaming one without the other breaks the pair.
    void stepChecks_data();
    void stepChecks();
    void step2LinesOf9999();
    void supportingChecksOnEmptyLines();
    void paymentAndRelease();
};

void TestPreChecks::stepChecks_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<QString>("bwh");
    // stepChecks looks for each switch by its exact text, and "mark:" is followed by an action
    // code. A switch it does not look for changes nothing, so a misspelt one gives no error of its
    // own.
    QTest::addColumn<QStringList>("given");   // the scenario's switches
    // The whole list is compared, so the order and the number of the findings matter as well as
    // their texts.
    QTest::addColumn<QStringList>("findings");
    // Kept apart from the findings because a finding can be a mere warning: rows with texts and
    // true still allow sending, and a row can be false for a reason that adds no text.
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<CheckFocus>("focus");
    const QString im = QStringLiteral("İTHALAT (IM)");
    const QString permissions = QStringLiteral("Bu ön beyanname satırlarında izin bilgisi girilmiş ve Step 5 izin onay "
                                               "mesajı (POK) gönderilmemiş izin bilgileri var. Diğer mesajlar gönderilemez!");
    const QString none = QStringLiteral("Tüm ön beyanname satırları için 9999 - Step 2 mesajı gönderilmemiş (Supalan)!");
    const CheckFocus no = CheckFocus::None;

    QTest::newRow("T on NCTS") << Step::T << "NCTS" << "NCTS" << "NC01" << QStringList{} << QStringList{} << true << no;
    // TRIM passes in the rows below while TRIMX is refused, which pins step T to the whole code
    // and not to its beginning.
    QTest::newRow("T on TRIM plus one character") << Step::T << "NCTS" << "TRIMX" << "" << QStringList{}
                                                  << QStringList{WrongRegime} << false << no;
    // Both marks yield a finding, the declaration first and the fee second, yet the step stays
    // sendable.
    QTest::newRow("T after the declaration and fee packages")
        << Step::T << "NCTS" << "TRIM" << "" << QStringList{"mark:DECL", "mark:CBFEE"}
        << QStringList{"<beyanname> paketi gönderildiği için, bu paketi göndermeyin!",
                       "<fatura> paketi gönderildiği için, bu paketi göndermeyin!"}
        << true << no;
    QTest::newRow("T with permissions not approved") << Step::T << im << "TRIM" << "" << QStringList{"STEP5", "permission"}
                                                     << QStringList{permissions} << false << no;
    // Same switches as the row before plus a journalled POK, which alone lifts the block.
    QTest::newRow("T with the approval sent") << Step::T << im << "TRIM" << "" << QStringList{"STEP5", "permission", "mark:POK"}
                                              << QStringList{} << true << no;
    QTest::newRow("T of an export pre-declaration has no permission rule")
        << Step::T << "IHRACAT (EX)" << "TRIM" << "" << QStringList{"STEP5", "permission"} << QStringList{} << true << no;
    // The scenario creates no "9999" pre-declaration, so neither of its two lines is covered and
    // the text for all lines is expected instead of a list.
    QTest::newRow("T without the 9999 step 2") << Step::T << im << "TRIM" << "" << QStringList{"9999"} << QStringList{none}
                                               << false << no;
    // The switch is on and no line is covered, as in the row above, but only the regime text may
    // appear. The block comes from the regime here.
    QTest::newRow("9999 rule not for 4051") << Step::T << im << "4051" << "" << QStringList{"9999"} << QStringList{WrongRegime}
                                            << false << no;

    // Without "file" the TovanDosyaID stays 0, which gives the missing registration text. It does
    // not block.
    QTest::newRow("2 on NC") << Step::S2 << "NCTS" << "NCTS" << "" << QStringList{"sd"} << QStringList{NoRegistration} << true << no;
    // The regime text that blocks step T is only a warning in step 2.
    QTest::newRow("2 on 40 warns") << Step::S2 << im << "4000" << "" << QStringList{"sd", "file"} << QStringList{WrongRegime}
                                   << true << no;
    QTest::newRow("2 without summary declarations")
        << Step::S2 << im << "7100" << "" << QStringList{}
        << QStringList{NoRegistration, "Tüm kalemlerde özet beyanname bilgisi bulunmamaktadır..."} << false << no;
    // With both lines released the user is asked whether to send anyway. No makes the step
    // unsendable without adding a text, so the findings equal those of the Yes row below.
    QTest::newRow("2 released, answered No") << Step::S2 << im << "7100" << "" << QStringList{"sd", "released", "answer:no"}
                                             << QStringList{NoRegistration} << false << no;
    QTest::newRow("2 released, answered Yes") << Step::S2 << im << "7100" << "" << QStringList{"sd", "released", "answer:yes"}
                                              << QStringList{NoRegistration} << true << no;

    // The "unpaid" switch gives the invoice payment type 3 with an empty bank code. Both findings
    // are warnings in step 6.
    QTest::newRow("6 on TRIM without payment") << Step::S6 << "NCTS" << "TRIM" << "" << QStringList{"file", "unpaid"}
                                               << QStringList{WrongRegime, "Ödeme bilgisi gelmemiştir..."} << true << no;
    QTest::newRow("6 on 71 without bonded warehouse")
        << Step::S6 << im << "7100" << "" << QStringList{"file"}
        << QStringList{"Antrepo Kodu alanı boş, tahliye bilgisi kontrol edilemiyor...",
                       "Bu adımı göndermeden önce STEP-2 paketini gönderiniz !"}
        << false << no;
    // A warehouse code is filled in, so the release can be checked and its absence blocks. The row
    // above has an empty code and gets the text that the check is impossible.
    QTest::newRow("6 on xx71 before the release") << Step::S6 << im << "4071" << "C06123" << QStringList{"file"}
                                                  << QStringList{"Antrepo Tahliye bilgisi gelmemiştir (Mesajınız gönderilemez)..."}
                                                  << false << no;
    QTest::newRow("6 on xx71 after the release") << Step::S6 << im << "4071" << "C06123" << QStringList{"file", "released"}
                                                 << QStringList{} << true << no;
    // The file exists but its DOVIZHESAPYAPILDI is 0, since "calculated" is not given; the next
    // row differs only in that switch.
    QTest::newRow("6 without the currency calculation")
        << Step::S6 << im << "4000" << "" << QStringList{"file", "DOVIZ"}
        << QStringList{"Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."} << false << no;
    QTest::newRow("6 with the currency calculation") << Step::S6 << im << "4000" << "" << QStringList{"file", "DOVIZ", "calculated"}
                                                     << QStringList{} << true << no;

    // The texts differ from the step 6 one by the capital in "Gönderiniz", and here they only
    // warn.
    QTest::newRow("7 before 2 and 6")
        << Step::S7 << im << "9900" << "" << QStringList{"file"}
        << QStringList{"Bu adımı göndermeden önce STEP-2 paketini Gönderiniz !", "Bu adımı göndermeden önce STEP-6 paketini Gönderiniz !"}
        << true << no;
    // The CPC mark satisfies the step 2 condition and the CDI mark the step 6 one.
    QTest::newRow("7 after 2 and 6") << Step::S7 << im << "9900" << "" << QStringList{"file", "mark:CPC", "mark:CDI"}
                                     << QStringList{} << true << no;
    // No CPC mark is given and no step 2 text is expected, unlike regime 9900 above. The currency
    // text has the "HATA: " prefix that step 6 lacks.
    QTest::newRow("7 without the currency calculation")
        << Step::S7 << im << "4000" << "" << QStringList{"file", "DOVIZ", "mark:CDI"}
        << QStringList{"HATA: Tovan döviz hesaplama işlemi yapılmamıştır! Mesaj gönderilemez."} << false << no;

    QTest::newRow("declaration without plant")
        << Step::Beyanname << im << "4000" << "" << QStringList{"noplant"}
        << QStringList{"Üretim Yeri belirtilmemiş! Mesajınız gönderilemez. Lütfen üretim yerini belirleyiniz."} << false
        << CheckFocus::Plant;
    QTest::newRow("declaration cancel with plant") << Step::BeyannameIptal << im << "4000" << "" << QStringList{} << QStringList{}
                                                   << true << no;
    // Both fields are missing and both are reported, but only one focus can be returned: the one
    // of the later finding, the business code.
    QTest::newRow("fee without operation group and business code")
        << Step::CBFee << im << "4000" << "" << QStringList{"noop", "nobu"}
        << QStringList{"Operasyon grubu belirtilmemiş! Mesajınız gönderilemez. Lütfen operasyon grubunu belirleyiniz.",
                       "İş birimi kodu belirtilmemiş! Mesajınız gönderilemez. Lütfen iş birimini belirleyiniz."}
        << false << CheckFocus::BusinessCode;
    // A regime refused by step T and a mandatory currency calculation without a file leave step R
    // untouched.
    QTest::newRow("steps without checks") << Step::R << im << "TRIMX" << "" << QStringList{"DOVIZ"} << QStringList{} << true << no;
}

void TestPreChecks::stepChecks()
{
    QFETCH(Step, step);
    QFETCH(QString, type);
    QFETCH(QString, cpc);
    QFETCH(QString, bwh);
    QFETCH(QStringList, given);
    QFETCH(QStringList, findings);
    QFETCH(bool, sendable);
    QFETCH(CheckFocus, focus);
    // Declared first, as everything below inserts into its database. Each row starts with a new
    // one.
    MessagesFixture f;
    const int j1 = f.jobOrder("J1");
    const int a = f.invoice("A");
    int file = 0;
    if (given.contains("file"))
        file = f.insert("DOSYALAR", {{"TESCILNO", "24340100IM000001"}, {"DOVIZHESAPYAPILDI", given.contains("calculated") ? 1 : 0}});
    // There is no WHERE clause because the scenario has a single invoice. It has to exist already,
    // or the update would touch nothing.
    if (given.contains("unpaid"))
        f.db().execute("UPDATE VLQ_Invoice SET paymentType = '3', paymentBankCode = ''");
    const int pd = f.preDeclaration(type, cpc, {{"bwhCode", bwh}, {"TovanDosyaID", file}});
    QList<int> invoiceLines;
    // Both lines get the same switches, so a condition on all lines is either met by both or by
    // neither.
    for (int l = 1; l <= 2; ++l) {
        invoiceLines << f.invoiceLine(a, l);
        const int line = f.pdLine(pd, invoiceLines.last(), f.jobOrderLine(j1, l, "G-A"), l);
        if (given.contains("sd"))
            f.registration(line, "SD");
        if (given.contains("released"))
            f.insert("VLQ_BWH", {{"InvoiceLineID", invoiceLines.last()}, {"deleted", 0}});
        if (given.contains("permission"))
            f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", invoiceLines.last()}, {"applicationCode", "TAREKS"},
                                                   {"permissionDocNo", "D-1"}, {"applicationStatus", "20"}, {"deleted", 0}});
    }
    // mid(5) drops the five characters of "mark:", so "mark:POK" journals a POK message for the
    // pre-declaration.
    for (const QString &g : given) {
        if (g.startsWith(u"mark:"))
            journal(f, g.mid(5), pd);
    }
    // The answer has to be queued before runStepChecks, which asks the question while it runs.
    if (given.contains("answer:no"))
        f.dialogs().answers.enqueue(false);
    if (given.contains("answer:yes"))
        f.dialogs().answers.enqueue(true);

    StepCheckInput in;
    in.pd = f.current(pd);
    // Read only after the messages are journalled; taken earlier, the "mark:" switches would have
    // no effect.
    in.marks = steps::stepMarks(pd);
    in.STEP5KONTROL = given.contains("STEP5");
    in.ITHALAT9999KONTROL = given.contains("9999");
    in.DOVIZHESAPLAMAZORUNLU = given.contains("DOVIZ");
    // Two spaces instead of an empty string, so the row also proves that a blank plant counts as
    // missing.
    in.plant = given.contains("noplant") ? QStringLiteral("  ") : QStringLiteral("PL1");
    in.operationGroup = given.contains("noop") ? QString() : QStringLiteral("OG1");
    in.businessCode = given.contains("nobu") ? QString() : QStringLiteral("BU1");
    TMessageError_Array_Tipi list;
    const CheckFocus got = runStepChecks(step, in, list);
    QStringList texts;
    for (const TMessageErrorType &e : std::as_const(list.Error))
        texts << e.ErrorType;
    QCOMPARE(texts, findings);
    QCOMPARE(list.mesajGonderilebilir, sendable);
    QCOMPARE(got, focus);
    // Rows without an answer must not open any dialog, which also catches a question asked in the
    // wrong case.
    if (given.contains("answer:no") || given.contains("answer:yes"))
        QCOMPARE(f.dialogs().last(),
                 QStringLiteral("VLQ-2024-000015Step 2 - Tüm kalemlerin antrepo tahliye bilgisi gelmiştir. Bu mesajın "
                                "gönderilmesine gerek yoktur.\rYine de göndermek istiyor musunuz?"));
    else
        QVERIFY(f.dialogs().shown.isEmpty());
}

void TestPreChecks::step2LinesOf9999()
{
    // The lines without an accepted step 2 on a "9999" pre-declaration of
    // the same invoice line are listed by item and part.
    MessagesFixture f;
    const int a = f.invoice("A");
    const int il1 = f.invoiceLine(a, 1, {{"itemNo", "P-1"}});
    const int il2 = f.invoiceLine(a, 2, {{"itemNo", "P-2"}});
    const int il3 = f.invoiceLine(a, 3, {{"itemNo", "P-3"}});
    const int pd = f.preDeclaration("İTHALAT (IM)", "4000");
    f.pdLine(pd, il1, 0, 1);
    f.pdLine(pd, il2, 0, 2);
    // This line has no counterpart on the "9999" pre-declaration, yet the first check expects a
    // count of 0: a line with RedreseIleCikarildi set is left out.
    f.pdLine(pd, il3, 0, 3, {{"RedreseIleCikarildi", 1}});
    const int sup = f.preDeclaration("9999", "9999");
    f.pdLine(sup, il1, 0, 1);
    f.pdLine(sup, il2, 0, 2);
    journal(f, "CPC", sup);
    // A second CPC message with status 10 on the same pre-declaration. The uncovered line must
    // still be counted once below, not once per message.
    journal(f, "CPC", sup, "DECL", 10);
    QString lines;
    // Starts at -1 so that the expected 0 proves the function wrote it.
    int count = -1;
    QVERIFY(Step2FoundAt9999forAllPreDeclarationLines(pd, lines, count));
    QCOMPARE(count, 0);
    // The messages stay, only the second line leaves the "9999" pre-declaration. This shows that
    // coverage is decided per invoice line.
    f.db().execute(QStringLiteral("DELETE FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %1 AND InvoiceLineID = %2")
                       .arg(sup)
                       .arg(il2));
    QVERIFY(!Step2FoundAt9999forAllPreDeclarationLines(pd, lines, count));
    QCOMPARE(lines, QStringLiteral("KS:2 PN:P-2"));
    QCOMPARE(count, 1);

    // Step 5: a line of a permission with a document number needs an accepted
    // "POK" on a "9999" pre-declaration or on the line's invoice.
    f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", il1}, {"permissionDocNo", "D-1"}, {"deleted", 0}});
    f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", il2}, {"permissionDocNo", "D-2"}, {"deleted", 0}});
    f.insert("VLQ_PermissionInformation", {{"InvoiceLineID", il2}, {"permissionDocNo", ""}, {"deleted", 0}});
    QVERIFY(!Step5POKFoundAt9999forAllPreDeclarationLines(pd, lines, count));
    QCOMPARE(lines, QStringLiteral("Tüm ön beyanname"));
    QCOMPARE(count, 2);
    journal(f, "POK", a, "INV");
    QVERIFY(Step5POKFoundAt9999forAllPreDeclarationLines(pd, lines, count));
}

// With no lines there is nothing that could fail, so each check answers true and the list comes
// back empty.
void TestPreChecks::supportingChecksOnEmptyLines()
{
    MessagesFixture f;
    const int pd = f.preDeclaration("NCTS", "NCTS");
    QVERIFY(joPaymentInfo(pd));
    QVERIFY(Registration_Info(pd));
    QVERIFY(invbwhInfo(pd));
    QString lines;
    int count = -1;
    QVERIFY(Step2FoundAt9999forAllPreDeclarationLines(pd, lines, count));
    QCOMPARE(lines, QString());
}

void TestPreChecks::paymentAndRelease()
{
    MessagesFixture f;
    const int paid = f.invoice("A", {{"paymentType", "3"}, {"paymentBankCode", "0010"}});
    // Type 7 has no bank code here and still passes, so the code is demanded for type 3 but not
    // for this one.
    const int free = f.invoice("B", {{"paymentType", "7"}});
    const int pd = f.preDeclaration("NCTS", "NCTS");
    const int l1 = f.invoiceLine(paid, 1), l2 = f.invoiceLine(free, 1);
    f.pdLine(pd, l1, 0, 1);
    f.pdLine(pd, l2, 0, 2);
    QVERIFY(joPaymentInfo(pd));
    // NULL must count as missing just as the empty string of the "unpaid" switch does.
    f.db().execute(QStringLiteral("UPDATE VLQ_Invoice SET paymentBankCode = NULL WHERE InvoiceID = %1").arg(paid));
    QVERIFY(!joPaymentInfo(pd));

    // A deleted release row does not count.
    f.insert("VLQ_BWH", {{"InvoiceLineID", l1}, {"deleted", 0}});
    f.insert("VLQ_BWH", {{"InvoiceLineID", l2}, {"deleted", 1}});
    QVERIFY(!invbwhInfo(pd));
    // The deleted row of the same line remains in the table; it must not hide the live one.
    f.insert("VLQ_BWH", {{"InvoiceLineID", l2}, {"deleted", 0}});
    QVERIFY(invbwhInfo(pd));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestPreChecks)
#include "tst_prechecks.moc"
