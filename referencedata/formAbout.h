#pragma once
// The about box "Valdrest Hakkında": product name, version, build and the
// logged-on user.

#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);
    QLabel *Label6, *Label7, *Label8;
};
