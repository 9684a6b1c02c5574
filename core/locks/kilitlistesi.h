#pragma once
// The list and the commands of the lock-management window, without widgets.

#include "core/dataset.h"

#include <memory>

class KilitListesi {
public:
    explicit KilitListesi(Database &db);

    // "SELECT * FROM KILITYONETIMI" with the calculated texts TABLOKODUSTR,
    // KAYITIDSTR and KULLANICIIDSTR.
    Dataset &liste() { return m_list; }
    void ac();
    void kapat();
    // Close and reopen ("(F5) Tazele", "Bilgileri Tazele").
    void tazele();
    // "K&ilit Kaldır (F9)": asks only when the list has rows; removes the
    // current row's lock (any user's) and reopens the list on its first row.
    void kilitKaldir();
    // "Eski Kilitleri Kaldır": asks, removes every lock older than two hours, reopens.
    void eskiKilitleriKaldir();

    // The record text of a lock: the declaration file's number, the invoice
    // number, the job-order number or the pre-declaration reference.
    static QString kayitMetni(Database &db, int tabloKodu, int kayitId);

private:
    Database &m_db;
    Dataset m_list;
};
