/*
 * Decides from the regime and bonded-area codes what the window saves, refuses and highlights, and
 * carries out the save. saveRule() only computes a decision; save() applies it to the header row
 * and the lines. saveRule() and sendRefusal() share regimeNeedsBwh(), so a change to its list
 * alters both.
 */
#include "predeclarations/predeclwindowrules.h"

#include "core/dataset.h"
#include "core/records/rules.h"

namespace PreDeclWindowRules {

const QString Regime9999Explanation =
    QStringLiteral("İthalat edilecek malzeme Suphalan/Geçici depolama yoluyla ithaledilecektir");

bool regimeNeedsBwh(const QString &cpcCode)
{
    return ListedeVar(cpcCode.left(2), QStringLiteral("71;99;"));
}

SaveDecision saveRule(const QString &cpcCode, const QString &bwhCode)
{
    SaveDecision d;
    if (bwhCode.trimmed().isEmpty() || !regimeNeedsBwh(cpcCode))
        return d;
    d.setGeneralBwh = true;
    // The order of the tests matters. 9999 with C06 stops here: generalBwh is false and no line is
    // marked. 9999 with G01 takes the second branch and marks the lines, while 7100 with G01 falls
    // through to true.
    if (bwhCode.startsWith(QLatin1String("C06"))) {
        d.generalBwh = false;
    } else if (cpcCode.startsWith(QLatin1String("99"))
               && (bwhCode.startsWith(u'G') || bwhCode.startsWith(QLatin1String("SS")))) {
        d.generalBwh = false;
        d.markLinesTsa = true;
    } else {
        d.generalBwh = true;
    }
    return d;
}

QString sendRefusal(const QString &cpcCode, const QString &bwhCode)
{
    if (regimeNeedsBwh(cpcCode) && bwhCode.trimmed().isEmpty())
        return cpcCode + QStringLiteral(" rejim kodu için Antrepo/Supalan/GDA boş geçemezsiniz !");
    return {};
}

bool bwhHighlighted(const QString &cpcCode, const QString &bwhCode)
{
    // Wider than regimeNeedsBwh(): 4071 with an empty code is highlighted for its ending, though
    // sendRefusal() looks at 40 and lets it pass.
    return bwhCode.trimmed().isEmpty()
        && (cpcCode.endsWith(QLatin1String("71")) || cpcCode.startsWith(QLatin1String("71"))
            || cpcCode.startsWith(QLatin1String("99")));
}

bool packagesHighlighted(int numberOfPackages)
{
    return numberOfPackages == 0;
}

bool isRegime9999(const QString &cpcCode)
{
    return cpcCode.trimmed() == u"9999";
}

QString cancelCaption(bool dcIleCikarildi)
{
    return dcIleCikarildi ? QStringLiteral("Ön Beyanname İptal Kaldır") : QStringLiteral("Ön Beyanname İptal");
}

QString windowCaption(const QString &preDeclarationType)
{
    return preDeclarationType + QStringLiteral(" ÖN BEYANNAMESİ");
}

SaveDecision save(Database &db, Dataset &header)
{
    // Only a browsing row is switched to edit; one already being edited goes on with its typed
    // values.
    if (header.state() == Dataset::State::Browse)
        header.edit();
    const int id = header.integer(QStringLiteral("PreDeclarationID"));
    const SaveDecision d = saveRule(header.text(QStringLiteral("cpcCode")), header.text(QStringLiteral("bwhCode")));
    TransactionGuard tx(db);
    if (d.setGeneralBwh)
        header.setField(QStringLiteral("generalBWH"), d.generalBwh ? 1 : 0);
    // Without a positive id no stored line can belong to the row, so there is nothing to mark.
    if (d.markLinesTsa && id > 0)
        db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET TSA = 1 WHERE PreDeclarationID = %1").arg(id));
    header.post();
    tx.commit();
    header.edit();
    return d;
}

} // namespace PreDeclWindowRules
