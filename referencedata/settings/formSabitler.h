#pragma once
// The settings window "Sabitler": the one row of VLQ_SABITLER on four tabs,
// with the pick lists of the banks, customs offices and default firms. The
// web-service password is never shown: its box stays empty and only a
// password typed into it is stored, protected.

#include "core/entry/recorddialog.h"

class CodeBox;
class QLineEdit;
class QTabWidget;

// A default firm: its name and tax number, ">" to pick an address of one
// kind and "X" to clear it; the address id is the column's value.
struct FirmBox {
    CodeBox *pick = nullptr; // holds the id (hidden box) and the ">" button
    QLineEdit *name = nullptr;
    QLineEdit *taxNo = nullptr;
    QPushButton *clear = nullptr;
    void refresh() const;
};

class TfrmSabitler : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmSabitler(QWidget *owner = nullptr);

    // "Ka&ydet": the typed password protected, the row posted, the window closed.
    void Kaydet();

    QTabWidget *PageControl1;
    CodeBox *BankaKodu, *IhracatBankaKodu, *ImportGumruk, *ExportGumruk;
    QLineEdit *GelenBankaKodu;
    QLineEdit *WebServisSifresi;
    QList<FirmBox> Firmalar; // domestic, foreign, broker, financial adviser, carrier

    static const QString PasswordHint;

protected:
    void afterBegin() override;
    void formClose() override;

private:
    bool m_passwordTyped = false;
};
