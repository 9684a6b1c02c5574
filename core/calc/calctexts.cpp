/*
 * Maps stored codes, flags and amounts to the Turkish texts and numbers of the calculated fields,
 * working on its arguments alone. Integer codes go through byInteger, where the code is a position
 * in a list of texts; text codes are compared exactly, case and blanks included. stepField and
 * stepFields read one shared table, so the fields a provider declares and the marks it sets cannot
 * drift apart. eksikPaket compares accepted journal steps with the job orders they belong to.
 */
#include "core/calc/calctexts.h"

#include "core/records/rules.h"

#include <QHash>
#include <cmath>

namespace calc {

QString deletedStr(bool deleted) { return deleted ? QStringLiteral("Silindi") : QStringLiteral("Silinmedi"); }

QString iptalStr(bool iptal) { return iptal ? QStringLiteral("İptal") : QStringLiteral("Geçerli"); }

QString paymentText(const QString &paymentType, const QString &bankCode)
{
    if (paymentType == u"7")
        return QStringLiteral("Bedelsiz");
    if (paymentType == u"1")
        return QStringLiteral("Mal Mukabili");
    return bankCode.isEmpty() ? QStringLiteral("-") : QStringLiteral("Ödeme Geldi");
}

namespace {
// The code is the position in texts, counted from 0, so reordering a caller's list changes what
// stored codes mean. With {VAR, KOPYA, YOK} a stored 1 gives KOPYA, while 3, -1, null or a
// non-number gives an empty text.
QString byInteger(const QVariant &v, std::initializer_list<const char16_t *> texts)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok || i < 0 || i >= int(texts.size()))
        return {};
    return QString::fromUtf16(*(texts.begin() + i));
}
} // namespace

QString atrDurumuStr(const QVariant &v) { return byInteger(v, {u"VAR", u"KOPYA", u"YOK"}); }

QString addrRelationStr(const QString &relation)
{
    return relation == u"6" ? QStringLiteral("Vergi İlişkisiz") : QStringLiteral("Vergi İlişkili");
}

QString varligiStr(const QString &v)
{
    if (v == u"V")
        return QStringLiteral("Verildi");
    if (v == u"S")
        return QStringLiteral("Sonradan Verilecek");
    if (v == u"Y")
        return QStringLiteral("Belge Yok");
    return {};
}

QString lineFOCFlagStr(const QString &flag)
{
    if (flag == u"1")
        return QStringLiteral("Bedelli");
    if (flag == u"0")
        return QStringLiteral("Bedelsiz");
    return {};
}

QString applicationStatusStr(const QString &status)
{
    if (status == u"00")
        return QStringLiteral("Reddedildi");
    if (status == u"10")
        return QStringLiteral("Başvuruldu");
    if (status == u"20")
        return QStringLiteral("Onaylandı");
    return {};
}

QString hatDurumuStr(const QVariant &v)
{
    return byInteger(v, {u"Hat belli değil", u"SARI HAT", u"MAVİ HAT", u"KIRMIZI HAT", u"YEŞİL HAT"});
}

QString ilgiTipiStr(const QVariant &v)
{
    // 9 lies beyond the list's positions 0 to 2, so it is caught before byInteger would answer
    // with an empty text.
    if (!v.isNull() && v.toInt() == 9)
        return QStringLiteral("Genel");
    return byInteger(v, {u"Fatura", u"İş Emri", u"Redrese"});
}

QString etkilenenTuruStr(const QVariant &v) { return byInteger(v, {u"İş Emri", u"Ön Beyanname", u"Tovan Beyanname"}); }

QVariant kullanimYuzdesi(double kalacakMiktar, double toplamMiktar)
{
    if (toplamMiktar == 0.0)
        return {};
    const double value = kalacakMiktar / (toplamMiktar / 100.0);
    // 25 left of 200 gives 25 / 2 = 12.5. A tiny total can still push the quotient out of range,
    // and such a share becomes null as well.
    if (!std::isfinite(value))
        return {};
    // Two decimals, halves to even.
    return std::nearbyint(value * 100.0) / 100.0;
}

QString evrakNoFormatla(int year, int number)
{
    const QString text = QString::number(year) + u'/' + QString::number(number).rightJustified(6, u'0');
    // A four-digit year with any int fits: 4 + 1 + at most 11 characters is 16. Year 2024 and
    // number 15 give 2024/000015.
    return text.left(16);
}

QString tovanFaturaStr(const QString &seri, const QString &no, const QVariant &eFaturaType, const QString &eInvoiceId)
{
    const int type = eFaturaType.isNull() ? 0 : eFaturaType.toInt();
    if (type == 0)
        return seri + u'-' + no;
    if (type == 1 || type == 2)
        return eInvoiceId;
    return {};
}

QString jobOrderPaymentStr(const QList<QPair<QString, QString>> &linePayments)
{
    // Starts true, so a job order without lines counts as needing no payment. Lines of type 1 or 7
    // are passed over; one other line without a bank code is enough for "-", whatever the
    // remaining lines hold.
    bool allWithoutPayment = true;
    bool paymentMissing = false;
    for (const auto &p : linePayments) {
        if (p.first != u"1" && p.first != u"7") {
            allWithoutPayment = false;
            if (p.second.isEmpty())
                paymentMissing = true;
        }
    }
    if (allWithoutPayment)
        return QStringLiteral("Ödemesiz");
    return paymentMissing ? QStringLiteral("-") : QStringLiteral("Ödeme Geldi");
}

namespace {
const QList<QPair<QString, QString>> &steps()
{
    static const QList<QPair<QString, QString>> s = {
        {u"T"_qs, u"StepTStr"_qs},     {u"CPC"_qs, u"Step2Str"_qs},  {u"PAP"_qs, u"Step5BStr"_qs},
        {u"PRJ"_qs, u"Step5RStr"_qs},  {u"POK"_qs, u"Step5KStr"_qs}, {u"PCN"_qs, u"Step5CStr"_qs},
        {u"CDI"_qs, u"Step6Str"_qs},   {u"SC"_qs, u"Step7Str"_qs},   {u"DECL"_qs, u"StepDStr"_qs},
        {u"CBFEE"_qs, u"StepCStr"_qs}, {u"K"_qs, u"StepKKStr"_qs},   {u"IN"_qs, u"StepINStr"_qs},
        {u"R"_qs, u"StepRstr"_qs},     {u"DC"_qs, u"StepDXStr"_qs},  {u"BWH"_qs, u"Step3Str"_qs},
    };
    return s;
}
} // namespace

QString stepField(const QString &actionCode)
{
    for (const auto &s : steps()) {
        if (s.first == actionCode)
            return s.second;
    }
    return {};
}

QStringList stepFields()
{
    QStringList r;
    for (const auto &s : steps())
        r << s.second;
    return r;
}

bool eksikPaket(const QList<JournalStep> &acceptedSteps, const QStringList &jobOrders)
{
    // Distinct (action code, job order) pairs of the outgoing messages, counted per action code.
    QSet<QPair<QString, QString>> pairs;
    for (const JournalStep &s : acceptedSteps) {
        if (s.inOut == u"GIDEN")
            pairs.insert({s.actionCode, s.hvtJobOrderId});
    }
    QHash<QString, int> counts;
    for (const auto &p : std::as_const(pairs))
        ++counts[p.first];
    if (counts.isEmpty())
        return false;
    static const QSet<QString> oncePerDeclaration = {u"CBFEE"_qs, u"DECL"_qs, u"PAP"_qs, u"POK"_qs, u"PRJ"_qs};
    const int n = int(jobOrders.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A code whose count of distinct job orders equals the number given is taken as complete;
        // the slower search below runs for the others.
        if (it.value() == n || oncePerDeclaration.contains(it.key()))
            continue;
        // With job orders A and B and an outgoing CPC for A alone, the count is 1 against 2, B has
        // no CPC step, and the result is true.
        for (const QString &jo : jobOrders) {
            bool sent = false;
            for (const JournalStep &s : acceptedSteps)
                sent = sent || (s.hvtJobOrderId == jo && s.actionCode == it.key());
            if (!sent)
                return true;
        }
    }
    return false;
}

} // namespace calc
