#pragma once
// The pick list's logic, apart from its window: the statement over the named
// table (built from plain table and column names only, never from typed
// text), the filters of the address types and declaration types, the
// column captions, the search through typed keys and the chosen value.

#include "core/dataset.h"

#include <QHash>
#include <QString>

class TDM1;

struct SecimAyari {
    QString baslik;       // SecimEkranBaslik
    QString tablo;        // SecimTablo
    QString listelenecek; // SecimListelenecek
    QString donecekAlan;  // SecimDonecekAlan
    QString sonuc;        // SecimSonucu
    bool trkli = false;   // SecimTrkli
    int adresTuru = 9;    // SecimAdresTuru
    int beyanTuru = 0;    // SecimBeyanTuru

    static SecimAyari fromDataModule(const TDM1 &dm);
};

class SecimListesi {
public:
    explicit SecimListesi(Dataset &query) : m_q(query) {}

    // The statement of the list; DbError for a table or column that is no plain name.
    static QString sorgu(const SecimAyari &a);
    // The condition of a declaration-type filter of the regime codes (0-5); empty for others.
    static QString beyanTuruFiltresi(int beyanTuru);

    // Builds and opens the list, gives the columns their captions and
    // positions on the start value. Database errors reach the caller.
    void ac(const SecimAyari &a);
    void kapat() { m_q.close(); }
    Dataset &sorguKumesi() { return m_q; }
    const SecimAyari &ayar() const { return m_a; }

    bool subeGoster() const { return m_a.tablo.compare(QStringLiteral("BANKALAR"), Qt::CaseInsensitive) == 0; }
    bool adresPaneliGoster() const { return m_a.adresTuru <= 6; }
    bool koduVar() const { return m_q.hasField(QStringLiteral("KODU")); }
    bool adresListesi() const { return m_a.tablo.compare(QStringLiteral("ADRES"), Qt::CaseInsensitive) == 0; }
    // Display widths in characters of the columns that have one.
    QHash<QString, int> genislikler() const;
    // Columns not shown.
    QStringList gizliAlanlar() const;

    // The search of the window: by code on KODU, by name on ADI (with SUBE
    // and the branch text when the branch box is shown). tus is appended to
    // the search text, subeTus to the branch text.
    void ara(bool bastan, const QString &kelime, QChar tus, const QString &sube, QChar subeTus, bool kodIle,
             bool icerir);
    // The returned column of the current row; empty when the list has no row.
    QString secilen() const;

private:
    Dataset &m_q;
    SecimAyari m_a;
};
