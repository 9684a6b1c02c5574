/*
 * Builds the whole about box in its constructor: two framed panels stacked above a close button,
 * in a window that cannot be resized. The three value labels copy their texts from DM1 once, while
 * the box is built, so later changes there do not show in an open box. The box can also be built
 * before DM1 exists; the values are then blank.
 */
#include "referencedata/formAbout.h"

#include "core/datamodule.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Valdrest Hakkında"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Adding the content to the frame's layout also makes the frame its parent, so the panel moves
    // and is destroyed with its frame.
    auto framed = [this](QWidget *content) {
        auto *f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
        auto *l = new QHBoxLayout(f);
        l->addWidget(content);
        return f;
    };
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    auto *product = new QLabel(QStringLiteral("Tovan Valdrest"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // Relative to the user's own font: 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    product->setFont(big);
    auto *second = new QLabel(QStringLiteral("Valdrest"), this);
    second->setObjectName(QStringLiteral("ProductName2"));

    Label6 = new QLabel(DM1 ? DM1->Uyarlama : QString(), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label7 = new QLabel(DM1 ? DM1->Derleme : QString(), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(DM1 ? DM1->KullaniciADI : QString(), this);
    Label8->setObjectName(QStringLiteral("Label8"));

    auto *top = new QWidget(this);
    auto *tl = new QHBoxLayout(top);
    tl->addWidget(picture);
    auto *names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(second);
    tl->addLayout(names, 1);

    auto *values = new QWidget(this);
    auto *vl = new QGridLayout(values);
    vl->addWidget(new QLabel(QStringLiteral("Sürüm"), values), 0, 0);
    vl->addWidget(Label6, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Derleme"), values), 1, 0);
    vl->addWidget(Label7, 1, 1);
    // The user name has no caption of its own, so it takes both columns of the third row.
    vl->addWidget(Label8, 2, 0, 1, 2);
    vl->setColumnStretch(1, 1);

    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *l = new QVBoxLayout(this);
    l->addWidget(framed(top));
    l->addWidget(framed(values));
    l->addLayout(buttons);
    // Measured last, when the layouts are filled. The 0 leaves the height to the hint; only the
    // width has a minimum, 360.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}
