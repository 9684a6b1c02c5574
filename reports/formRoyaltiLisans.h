#pragma once
// "Royalti Lisans Ekli Liste": the royalty licences with their search,
// edit mode, spreadsheet import and export, the closing of expired
// licences, the deletion of an upload, and the two usage windows
// "Royalti Lisans Kullanım" (one licence) and "Royalti Lisans Kullanım
// Genel Liste" (all of them).

#include "reports/reportwindow.h"
#include "reports/royaltilisans.h"

class ImportRunner;
class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class RadioGroup;
namespace ReportUi {
class Navigator;
}

class TfrmRoyaltiLisans : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmRoyaltiLisans(QWidget *owner = nullptr);

    RoyaltiLisans::Kriter kriter() const;
    void BitBtn5Click();  // "BUL"
    void BitBtn6Click();  // "X"
    void BitBtn4Click();  // import
    void BitBtn2Click();  // export
    void BitBtn7Click();  // "Süre Sonu Geleni Kapat"
    void BitBtn1Click();  // the general usage list
    void PopupMenu1Popup();
    void YklemeGUIDdensorgula1Click();
    void YklemeGUIDinesahiptmkaytlarsil1Click();
    void TovanBeyannameleri1Click();
    void setUpdateMode(bool on);

    QLineEdit *EditGTIP, *EditTPSBelgeNo, *EditFirmaReferans, *EditYuklemeGUID, *EditIlkSatir;
    QCheckBox *CheckBoxSureSonu, *CheckBoxSil;
    QDateEdit *DateTimePickerSureSonu;
    RadioGroup *RadioGroup1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtnSureSonu, *AdvSmoothSlider1;
    QMenu *PopupMenu1;
    QAction *YklemeGUIDdensorgula1, *YklemeGUIDinesahiptmkaytlarsil1, *TovanBeyannameleri1;
    ReportUi::Navigator *navigator;
    // Shows the usage windows modally; tests replace it.
    std::function<void(QDialog &)> showWindow;

private:
    int currentRow() const;
    ImportRunner *m_import;
    QString m_guid; // the upload asked for from the pop-up menu
};

class TfrmRoyaltiKullanim : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmRoyaltiKullanim(QWidget *owner = nullptr);
    QString BelgeKodu, BelgeNo, GTIP, OlcuBirimi;
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
};

class TfrmRoyaltiKullanimGenelListe : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmRoyaltiKullanimGenelListe(QWidget *owner = nullptr);
    int ISIBITTI = 0;
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
};
