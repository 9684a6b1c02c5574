#pragma once
// The pick list window and its launchers. The parameters pass through the
// data module's Secim... fields; the list is the scratch query QryGenel.

#include "core/secim/secimlistesi.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

class TfrmSecim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSecim(QWidget *parent = nullptr);
    ~TfrmSecim() override;

    // Builds the list from the data module's parameters; false (the error
    // already shown) when the statement failed.
    bool hazirla();

    SecimListesi &liste() { return m_liste; }
    QLineEdit *edtKelime = nullptr;
    QLineEdit *edtSube = nullptr;
    QLabel *lblSube = nullptr;
    QRadioButton *rbKodu = nullptr;
    QRadioButton *rbAdi = nullptr;
    QCheckBox *cbIcerisinde = nullptr;
    QPushButton *btnArastir = nullptr;
    QPushButton *btnSonraki = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnKapat = nullptr;
    QWidget *pnlAdresTuru = nullptr;
    QComboBox *cmbAdresTuru = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPlainTextEdit *memAdi = nullptr;

    // "&Tamam" and a double click: the current row's value; "&Kapat": nothing.
    void tamam();
    void kapat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void listeyiKur();
    void ara(bool bastan, QChar tus = QChar(), QChar subeTus = QChar());
    void satiraGit(int row);
    SecimListesi m_liste;
    SecimAyari m_ayar;
};

// Opens the pick list and returns the chosen value, trimmed; the start value
// unchanged when nothing was chosen.
QString Secim(const QString &baslik, const QString &tablo, const QString &listelenecek, const QString &donecekAlan,
              const QString &baslangic, bool trkli, int adresTuru);
QString SecimBeyanTurlu(const QString &baslik, const QString &tablo, const QString &listelenecek,
                        const QString &donecekAlan, const QString &baslangic, bool trkli, int beyanTuru,
                        int adresTuru);
