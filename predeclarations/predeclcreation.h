#pragma once
// What the selection window does, without its widgets: it lists the
// selected lines in the data module's line query of the mode, marks
// embargoed and export-banned parts, derives the pre-declaration type from
// the regime code, runs the window's own checks when "Tamam" is pressed and
// then the build. Messages and questions go through the dialogs port; the
// confirmation of the unclosed references goes through a callback, which
// the window answers with its information dialog.

#include "predeclarations/predeclbuilder.h"
#include "predeclarations/predeclrules.h"
#include "predeclarations/selection.h"

#include <functional>

class Dataset;

class PreDeclarationCreation {
public:
    PreDeclarationCreation(Database &db, PreDeclarationSelection selection);

    const PreDeclarationSelection &selection() const { return m_sel; }
    bool jobOrders() const { return m_sel.jobOrders; }
    // AQVLQ_Inv_InvLines or AQVLQ_Jo_JoL.
    Dataset &lines() const;

    // InvLinesData / JoLinesData: lists the lines, sets the marks and the
    // type preset by the browser's direction. Database errors reach the caller.
    void load();
    // Closes the line queries of both modes.
    void close();

    // The marks of the listed lines.
    bool l_ambargo = false;
    bool IhracatYasakli = false;
    QString IhracatYasaklilar;
    // Whether a listed line's part is on the export-control list (for its colour).
    bool exportBanned(const QString &itemNo) const { return m_banned.contains(itemNo); }
    // Whether a listed line's part is embargoed (for its colour).
    bool embargoed(const QString &itemNo) const { return m_embargoed.contains(itemNo); }

    // The regime code and the type it gives.
    QString regimeCode() const { return m_code; }
    int typeIndex() const { return m_type; }
    void setTypeIndex(int index);
    struct RegimeView {
        QString memo;
        bool exportBanVisible = false;
    };
    // Edit1Exit: applies the code's rule and names the code from the regime table.
    RegimeView setRegimeCode(const QString &code);

    // "Tamam": the window's own checks, then the build. Returns true when
    // the window is to close (the build was entered, whatever came of it);
    // false when a check stopped and the window stays open.
    bool tamam(int focusedLine);
    // Asks to go on despite references whose closing message was not sent
    // (the memo text); false stops. Unset: stops.
    std::function<bool(const QString &memo)> confirmReferences;
    // Progress of the build (done, total).
    std::function<void(int, int)> progress;

    bool onBeyannameOlusturuldu = false;
    PreDeclarationBuilder::Outcome outcome;

    // The references of the listed job-order lines (regime 6323) whose
    // declaration's closing message was not sent: "HVT / 0001 - ref", sorted.
    QStringList unclosedReferences(const SelectedRows &rows);
    // The memo of the question about them.
    static QString referencesMemo(const QStringList &entries);

private:
    bool windowChecks(const SelectedRows &rows);
    Database &m_db;
    PreDeclarationSelection m_sel;
    QSet<QString> m_banned;
    QSet<QString> m_embargoed;
    QString m_code;
    int m_type = 0;
};
