#pragma once
// The selection of a master grid and its line grid as the pre-declaration
// command reads it. The line grid shows the lines of the focused master row
// only, so the lines selected under every master row are remembered here:
// lines selected under one invoice still count after the user moved on to
// another, and they are selected again when the user comes back. A new
// query of the master grid, or "Seçileni Kaldır", forgets them.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTableView;
class GridModel;

class LineSelectionMemory : public QObject {
    Q_OBJECT
public:
    LineSelectionMemory(QTableView *master, QTableView *detail, QString masterKey, QString lineKey,
                        QObject *parent = nullptr);

    struct Selection {
        QList<int> masters; // selected master rows, in grid order
        QList<int> lines;   // per master row in grid order, its lines in selection order
        int lastMaster = 0; // the last row and line met (KayitID, KayitID2)
        int lastLine = 0;
    };
    Selection collect() const;
    void clear();

private:
    void detailSelectionChanged();
    void detailReset();
    int currentMaster() const;
    QTableView *m_master, *m_detail;
    GridModel *m_masterModel, *m_detailModel;
    QString m_masterKey, m_lineKey;
    QHash<int, QList<int>> m_lines;
    bool m_restoring = false;
};
