/*
 * Builds the modal "О программе" dialog. It shows a bold product caption, the version read back
 * from the running executable, and a label styled as a link whose text and target come from named
 * statements on the main database. The label has no click signal, so the dialog filters its mouse
 * events and opens the homepage on release.
 */
#include "aboutbox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "desktop.h"
#include "dm_api.h"
#include "db/query.h"
#include "main_db.h"
#include "user_action.h"
#include "widgets/named.h"

namespace {

// Each call prepares the named statement and returns the value mainDb.scalar yields as text;
// nothing is cached.
QString homepageColumn(const QString& statement) {
    auto query = mainDb.statement(statement);
    return mainDb.scalar(*query).toString();
}

}  // namespace

QString Tfrm_aboutbox::get_homepage_deacr() { return homepageColumn(QStringLiteral("get_homepage_deacr")); }

QString Tfrm_aboutbox::get_homepage() { return homepageColumn(QStringLiteral("get_homepage")); }

Tfrm_aboutbox::Tfrm_aboutbox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_aboutbox"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    lbl_product = api::named<QLabel>(QStringLiteral("lbl_product"), QStringLiteral("АРМ \"Тавлина\""), this);
    QFont big = lbl_product->font();
    big.setBold(true);
    // Scales the inherited size, e.g. a 9-point default becomes 12.6 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lbl_product->setFont(big);
    lbl_version = api::named<QLabel>(QStringLiteral("lbl_version"), this);
    lbl_link_descr = api::named<QLabel>(QStringLiteral("lbl_link_descr"), this);
    lbl_link_descr->setCursor(Qt::PointingHandCursor);
    lbl_link_descr->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // Routing the label's events through eventFilter is what lets the caption react to clicks.
    lbl_link_descr->installEventFilter(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    api::connectAction(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(lbl_product);
    layout->addWidget(lbl_version);
    layout->addWidget(lbl_link_descr);
    layout->addWidget(buttons);

    lbl_version->setText(api::Tapi_dm::GetFileVersion(QCoreApplication::applicationFilePath()));
    lbl_link_descr->setText(get_homepage_deacr());
}

bool Tfrm_aboutbox::eventFilter(QObject* watched, QEvent* event) {
    // Only a button release over the link label counts as a click; returning true keeps the label
    // from handling it too.
    if (watched == lbl_link_descr && event->type() == QEvent::MouseButtonRelease) {
        lbl_link_descrClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The address is read again at click time, not taken from construction.
void Tfrm_aboutbox::lbl_link_descrClick() { api::desktop().open(get_homepage()); }
