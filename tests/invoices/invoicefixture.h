#pragma once
// The fixture of the invoice and job-order window tests: a fixture database
// with a logged-on user and a few code rows, modal windows driven by
// scripted steps instead of blocking, and a scripted pick list.
//
//   InvoiceFixture f;
//   f.modal.step([](QDialog &d) { ...fill and press "Ka&ydet"... });
//   window.partners->newRow();        // runs the step on the partner window

#include "core/entry/codebox.h"
#include "core/entry/entrydialog.h"
#include "tests/support/fixturedb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QQueue>
#include <QSqlRecord>
#include <QTest>
#include <functional>

// Runs every modal window through the queued steps: the window is shown,
// the next step drives it, and a window still open afterwards is closed.
struct ModalScript {
    QQueue<std::function<void(QDialog &)>> steps;
    QStringList titles;

    ModalScript()
    {
        EntryDialog::setModalRunner([this](QDialog &d) {
            d.show();
            QCoreApplication::processEvents();
            titles << d.windowTitle();
            if (!steps.isEmpty())
                steps.dequeue()(d);
            if (d.isVisible())
                d.reject();
            return d.result();
        });
    }
    ~ModalScript() { EntryDialog::setModalRunner({}); }
    void step(std::function<void(QDialog &)> s) { steps.enqueue(std::move(s)); }
};

// The pick list answers from a queue (an empty answer: nothing chosen).
struct PickScript {
    QQueue<QString> answers;
    QList<PickDefinition> asked;
    PickScript()
    {
        CodeBox::setPicker([this](const PickDefinition &s, const QString &start) {
            asked << s;
            const QString a = answers.isEmpty() ? QString() : answers.dequeue();
            return a.isEmpty() ? start : a;
        });
    }
    ~PickScript() { CodeBox::setPicker({}); }
};

struct InvoiceFixture {
    FixtureDb fx;
    ModalScript modal;
    PickScript picks;
    int user = 0;

    InvoiceFixture()
    {
        user = insert("KULLANICI", {{"LOGONADI", "AYSE"}, {"ADISOYADI", "Ayşe Yılmaz"}, {"SUPERUSER", 1}});
        TDM1 &dm = fx.dm;
        dm.KullaniciId = user;
        dm.KullaniciLOGON = QStringLiteral("AYSE");
        dm.KullaniciADI = QStringLiteral("Ayşe Yılmaz");
        dm.SuperKullanici = 1;
        dm.KILITYONETIMIAKTIF = true;
        dm.SBT_CALISILANBANKAKODU = QStringLiteral("0010");
        for (const auto &[table, code, name] :
             {std::tuple{"ULKELER", "052", "TÜRKİYE"}, std::tuple{"ULKELER", "400", "ABD"},
              std::tuple{"DOVIZCINSLERI", "EUR", "EURO"}, std::tuple{"OLCUBIRIMLERI", "ADT", "ADET"},
              std::tuple{"BELGEKODLARI", "0380", "FATURA"}, std::tuple{"VLQ_MUHATAPTURLERI", "SA", "SATICI"},
              std::tuple{"ALICISATICIILISKILERI", "6", "İLİŞKİSİZ"}, std::tuple{"VLQ_OPERASYONGRUPLARI", "4", "İTHALAT"},
              std::tuple{"VLQ_FIYATLANDIRMAKOSULLARI", "NAVL", "NAVLUN"},
              std::tuple{"VLQ_FIYATLANDIRMAKOSULLARI", "SIGO", "SİGORTA"}, std::tuple{"BEYANTURLERI", "IM", "İTHALAT"},
              std::tuple{"ANTREPOLAR", "C34", "ÖRNEK ANTREPO"}})
            insert(QString::fromLatin1(table), {{"KODU", QString::fromUtf8(code)}, {"ADI", QString::fromUtf8(name)}});
    }
    ~InvoiceFixture()
    {
        DM1->FormOnlyInfo = false;
        DM1->KayitID = 0;
        DM1->KayitID2 = 0;
    }

    Database &db() { return fx.db(); }

    int insert(const QString &table, const QVariantMap &values)
    {
        QStringList cols, marks;
        QVariantList binds;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return int(db().insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')),
                               binds));
    }

    // One row of a table as column -> text (dates in the stored form).
    QVariantMap row(const QString &table, const QString &key, int id)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, key).arg(id));
        QVariantMap out;
        if (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                out.insert(r.fieldName(i), q.value(i));
        }
        return out;
    }

    int count(const QString &table, const QString &where = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : u" WHERE " + where))
            .toInt();
    }

    QStringList shown() const { return fx.ports.dialogs->texts(); }
};

// Types text as key presses carrying each character.
inline void typeText(QWidget *w, const QString &text)
{
    w->setFocus();
    for (QChar c : text) {
        const bool enter = c == u'\n';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        enter ? QString() : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// A bound box of a window by its field.
template <typename W>
W *box(QWidget *window, const QString &objectName)
{
    W *w = window->findChild<W *>(objectName);
    if (!w)
        qWarning("no box %s", qPrintable(objectName));
    return w;
}
