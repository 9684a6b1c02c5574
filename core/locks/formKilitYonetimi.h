#pragma once
// The lock-management window "Dosya Kilit Yönetimi": every lock row with its
// kind, record and holder; a full-rights user removes one lock or the stale ones.

#include "core/locks/kilitlistesi.h"

#include <QDialog>

class QTableView;
class QPushButton;

class TfrmKilitYonetimi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKilitYonetimi(Database &db, QWidget *parent = nullptr);
    ~TfrmKilitYonetimi() override;

    KilitListesi &listesi() { return m_logic; }
    QTableView *grid() const { return m_grid; }

    void KilitKaldir();
    void EskiKilitleriKaldir();
    void Tazele();

private:
    void syncSelection();
    void layoutColumns();
    KilitListesi m_logic;
    QTableView *m_grid = nullptr;
};
