/*
 * Turns the application's interface Turkish once in initTestCase, then checks what widgets built
 * afterwards show. One slot covers button captions and calendar names, the other number and date
 * forms. Both rest on the first step: a failed QVERIFY in initTestCase makes Qt Test skip the
 * remaining slots.
 */
#include "core/turkish.h"
#include "core/turkishui.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Qt's own widgets speak Turkish on a machine set to another language (the
// tests run under LC_ALL=C.UTF-8), and the fixed forms of values stay.
class TestTurkishUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void standardWidgets();
    void valuesKeepTheirForms();
};

void TestTurkishUi::initTestCase()
{
    // On a Turkish system the widget checks could pass even if the call below had no effect.
    QVERIFY(QLocale::system().language() != QLocale::Turkish);
    QVERIFY(TurkceArayuzKur(*QCoreApplication::instance()));
}

void TestTurkishUi::standardWidgets()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
    // The caption may carry a mnemonic ampersand, which is removed so that only the word is
    // compared.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QString("İptal"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove(u'&'), QString("Evet"));
    QCOMPARE(buttons.button(QDialogButtonBox::No)->text().remove(u'&'), QString("Hayır"));

    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().monthName(3), QString("Mart"));
    QCOMPARE(calendar.locale().firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QString("Pzt"));

    QDateEdit edit(QDate(2024, 3, 15));
    edit.setDisplayFormat("dd MMMM yyyy");
    QCOMPARE(edit.text(), QString("15 Mart 2024"));
}

void TestTurkishUi::valuesKeepTheirForms()
{
    bool ok = false;
    // The dot groups thousands and the comma starts the decimals, so 1.234,5 is read as 1234.5.
    QCOMPARE(TrFormat::parseNumber("1.234,5", &ok), 1234.5);
    QVERIFY(ok);
    QCOMPARE(TrFormat::amount(1234.567), QString("1.234,57"));
    QCOMPARE(TrFormat::parseDate("15.03.2024"), QDate(2024, 3, 15));
    QCOMPARE(QString::number(0.5), QString("0.5")); // programmatic texts stay C
    QDateEdit edit(QDate(2024, 3, 15));
    edit.setDisplayFormat("dd.MM.yyyy");
    QCOMPARE(edit.text(), QString("15.03.2024"));
}

QTEST_MAIN(TestTurkishUi)
#include "tst_turkishui.moc"
