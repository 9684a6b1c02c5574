#pragma once
// The broker-fee package: the broker's service invoice, the receipt of the
// expenses paid on the firm's behalf and the declaration's insurance and
// freight, read from the declaration product's invoicing tables and the
// declaration file a pre-declaration is linked to, and built into the
// request of the broker-fee service with the findings of what could not be
// computed.

#include "core/findings.h"
#include "messages/declarationsource.h"
#include "services/cbfee/tirelcbfeews.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace feepkg {

// The declaration the bill is for (TBeyanname).
struct TBeyanname {
    QString TescilNo;
    QDateTime TescilTarihi;
    QString BeyanTuru;    // the kind as sent
    QString BeyanTuruFix; // the kind as read
};

// The links of the pre-declaration; an id below 1 is no link.
struct FeeLinks {
    int preDeclarationId = 0;
    int dosyaId = 0;   // TovanDosyaID
    int faturaId = 0;  // TovanFaturaID
    int dekontId = 0;  // TovanDekontID
};

struct FeeSource {
    FeeLinks links;
    TBeyanname declaration;
    declsource::SourceTable file;     // DOSYALAR
    declsource::SourceTable invoice;  // FTFATURA
    declsource::SourceTable receipt;  // FTDEKONT
    declsource::SourceTable receiptLines; // FTDEKONTDETAIL
    declsource::SourceTable freight;  // NAVLUN
    declsource::SourceTable activity; // FAALIYETRAPOREK
    int numberOfDecl = 0;
    declsource::Lookups lookups;
};

// Reads what the package needs. A failing statement throws DbError.
void readFeeSource(const FeeLinks &links, FeeSource &source);

struct FeeContext {
    QString requestId;
    QString cb;
    QString plant;          // the window's plant
    QString operationGroup; // the window's operation group
    QString businessCode;   // the window's business code
    QString vendorNo;       // the office's vendor number at the operating firm
};

struct BuiltFee {
    std::unique_ptr<cbfee::TirelCBFeeWS> request;
    TMessageError_Array_Tipi findings; // warnings only
};

BuiltFee buildBrokerFee(FeeSource &source, const FeeContext &context);

// The vendor number of the installation: "SaticiNo" of the section
// [CBFee] in the program folder's "Baglanti.ini"; empty without one.
QString vendorNumber(const QString &appPath);

} // namespace feepkg
