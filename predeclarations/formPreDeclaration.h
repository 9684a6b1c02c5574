#pragma once
// The pre-declaration window: the current row of the data module's
// AQVLQ_PreDeclaration (its header, in edit state while the window is
// open), its links to the declaration product's file, invoice and receipt,
// its lines with their invoice lines and job-order lines, the lines'
// sub-record tabs and the pre-declaration's documents.
//
// The opener positions AQVLQ_PreDeclaration on the pre-declaration, takes
// and releases its record lock and sets DM1->KayitID2 to a line to open at
// once (0 for none). With DM1->Global_AutoSend the window sends once at its
// first activation and closes itself 100 ms after the send; Ctrl+Alt+V
// clears the switch. Closing drops unsaved header edits.
//
// Commands whose windows belong to other parts of the program open them
// through the window registry (predeclarations/predeclcommands.h) and are
// disabled while no opener is registered.

#include "core/entry/entrydialog.h"

class ChildList;
class CodeBox;
class GridModel;
class PreDeclSubRecordTabs;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class RadioGroup;
class SharedLineCursor;

class TfrmPreDeclaration : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmPreDeclaration(QWidget *owner = nullptr);
    ~TfrmPreDeclaration() override;

    // What a sub-record window opened from the window is asked to do; set
    // just before its opener runs.
    struct Request {
        bool yeniKayit = false;   // a new row
        QString caption;          // the window's caption
        int preDeclarationId = 0;
        int jobOrderId = 0;       // of the focused line's job-order line
        int invoiceLineId = 0;    // of the focused line
        int location = 1;         // 1: opened from a pre-declaration
    };
    const Request &request() const { return m_request; }

    // The pre-declaration and the focused line.
    int preDeclarationId() const;
    QString referenceNo() const;
    int currentLineId() const;
    int currentInvoiceLineId() const;
    int currentJobOrderLineId() const;

    // Handlers.
    void FormShow();
    void FormActivate();
    void PreDecDataPost();
    // "Ka&ydet": fromButton shows "Bilgiler kaydedildi."; false when the save failed (it was shown).
    bool BitBtn1Click(bool fromButton = true);
    // "Veri Gönder".
    void AdvGlowButton1Click();
    // Ctrl+Alt+V.
    void Action1Execute();
    // Ctrl+Shift+F10.
    void ActionEslemeExecute();
    // "Güncelle" / double-click on the focused line view.
    void GuncelleClick();
    // "&Kalem Sıra Belirle".
    void BitBtn10Click();
    // Ctrl+K: the do-not-merge flag of the focused line.
    void KalemSraNoBirlrtirilsin1Click();
    void FaturaToplamlariClick();
    void ExcelClick();
    // The link fields from the current header row.
    void TovanDosyaBilgileri();
    void TovanFaturaFaturaBilgileri();
    void TovanFaturaDekontBilgileri();
    // The caption of the cancel command from DCIleCikarildi.
    void IptalButonDurum();
    // The colours of the bonded-area and package boxes.
    void applyColours();
    // Opens the lines again and rebuilds the detail lists (after a tool changed them).
    void reopenLines();

    // The three line views: lines, their invoice lines, their job-order lines.
    QTableView *lineView() const { return m_lineView; }
    QTableView *invoiceLineView() const { return m_invoiceLineView; }
    QTableView *jobOrderLineView() const { return m_jobOrderLineView; }
    GridModel *invoiceLineModel() const { return m_invoiceLineModel; }
    GridModel *jobOrderLineModel() const { return m_jobOrderLineModel; }
    QTableView *focusedView() const { return m_focusedView; }
    void setFocusedView(QTableView *view) { m_focusedView = view; }
    PreDeclSubRecordTabs *subRecords() const { return m_tabs; }

    // Header.
    QLineEdit *EditReferans, *DBEditCreateTime, *DBEditKapAdeti, *DBEditPalet, *DBEditAracVaris;
    RadioGroup *DBRadioGroup1;
    CodeBox *cbRejim, *cbGumruk, *cbAntrepo;
    QComboBox *DBLookupComboBox1;
    QCheckBox *DBCheckBoxGenelAntrepo, *DBCheckBoxDC;
    // Links.
    QLineEdit *EditDosyaNo, *EditTescilNo, *EditTescilTarihi, *EditAracKimligi;
    QLineEdit *EditFaturaNo, *EditFaturaTarihi, *EditDekontNo, *EditDekontTarihi;
    QPushButton *BitBtnBagla, *BitBtn12, *BitBtn13, *Button3, *Button8;
    // Tool bar and commands.
    QPushButton *AdvGlowButton1, *AdvGlowButton2, *AdvGlowButton4, *AdvGlowButton5, *AdvGlowButton6, *AdvGlowButton3;
    QPushButton *BitBtn1, *BitBtn2;
    QPushButton *BitBtnGuncelle, *BitBtn6, *BitBtn10, *BitBtnHizli, *BitBtnOzetKopya, *BitBtnAK, *BitBtnROB,
        *BitBtnFaturaToplam, *BitBtnExcel;
    QCheckBox *ChkBirlestirmeYapma;
    QAction *Action1, *ActionEsleme, *KalemSraNoBirlrtirilsin1;
    QMenu *PopupMenu1;
    QTabWidget *PageControl1;
    QTimer *Timer1; // the close timer of the automatic mode

protected:
    void formShow() override;
    void formActivate() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void formClose() override;

private:
    void buildHeader(QWidget *area);
    void buildLinks(QWidget *area);
    QWidget *buildLinesTab();
    void openLines();
    void regimeName();
    void refreshNoMergeCaption();
    void openLineWindow();
    // Runs a command through the window registry; false when none is registered.
    bool runRegistered(const QString &windowClass);
    void enableCommands();

    Request m_request;
    SharedLineCursor *m_cursor = nullptr;
    PreDeclSubRecordTabs *m_tabs = nullptr;
    QTableView *m_lineView = nullptr;
    QTableView *m_invoiceLineView = nullptr;
    QTableView *m_jobOrderLineView = nullptr;
    GridModel *m_lineModel = nullptr;
    GridModel *m_invoiceLineModel = nullptr;
    GridModel *m_jobOrderLineModel = nullptr;
    QTableView *m_focusedView = nullptr;
    bool m_activatedOnce = false;
    bool m_sent = false;
    bool m_closing = false;
    friend class PreDeclSubRecordTabs;
};
