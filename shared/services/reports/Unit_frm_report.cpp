/*
 * Builds the payment report dialog: a date range, a payment-agent list, a find button and an Excel
 * button above a read-only grid and navigator over the z_report query. The Excel button exports
 * z_report through Tapi_dm_reports with the payreport_v2.xlt template. It passes the chosen agent
 * and both dates as named cells, the same cells xlTransmitDataset sends with any dataset and
 * template.
 */
#include "Unit_frm_report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "abort.h"
#include "dates.h"
#include "widgets/db_lookup_combo.h"
#include "dm_api_reports.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "report_messages.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "user_action.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

// Registers the class under the name "Tfrm_report" when the library loads, so createByClassName
// can build it.
DORV_REGISTER_CLASS(Tfrm_report);

namespace {
// Both ends of the range start at the current date.
QDateEdit* dateEdit(const QString& name, QWidget* parent) {
    auto* edit = datePicker(name, parent);
    edit->setDate(QDate::currentDate());
    return edit;
}
}  // namespace

Tfrm_report::Tfrm_report(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_report"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Closing does not delete the dialog; whoever created it keeps it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Both queries are parented to the dialog, so they are destroyed with it.
    z_ref_pay_agents = new db::Query(QStringLiteral("z_ref_pay_agents"), this);
    z_report = new db::Query(QStringLiteral("z_report"), this);

    date_beg = dateEdit(QStringLiteral("date_beg"), this);
    date_end = dateEdit(QStringLiteral("date_end"), this);
    db_pay_agents = api::named<DbLookupCombo>(QStringLiteral("db_pay_agents"), this);
    db_pay_agents->setMinimumWidth(220);
    btn_find_data = api::named<QPushButton>(QStringLiteral("btn_find_data"), QStringLiteral("Найти"), this);
    SpeedButton1 = api::named<QToolButton>(QStringLiteral("SpeedButton1"), this);
    SpeedButton1->setToolTip(QStringLiteral("Импорт в Excel"));
    SpeedButton1->setText(QStringLiteral("Excel"));

    // The grid and the navigator both work on z_report, so moving in one moves the other's current
    // row.
    grid_report = new DbGrid(QStringLiteral("grid_report"), z_report, this);
    grid_report->setReadOnly(true);
    navigator = api::named<DbNavigator>(QStringLiteral("navigator"), this);
    navigator->setQuery(z_report);
    // Insert, delete and edit buttons are left out, matching the read-only grid.
    navigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last,
                                  DbNavigator::Refresh});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("с"), this));
    top->addWidget(date_beg);
    top->addWidget(new QLabel(QStringLiteral("по"), this));
    top->addWidget(date_end);
    top->addWidget(db_pay_agents, 1);
    top->addWidget(btn_find_data);
    top->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_report, 1);
    layout->addWidget(navigator);
    resize(640, 480);

    api::connectAction(SpeedButton1, &QToolButton::clicked, this, &Tfrm_report::SpeedButton1Click);
}

// The agent is taken as shown in the list, and both dates in short form, so the template's cells
// read as the user chose them.
NamedValues Tfrm_report::parameterCells() const {
    return {{QStringLiteral("pay_agent"), db_pay_agents->currentText()},
            {QStringLiteral("beg_date"), toShortDate(date_beg->date())},
            {QStringLiteral("end_date"), toShortDate(date_end->date())}};
}

QString Tfrm_report::xlTransmitDataset(db::Query* dataset, const QString& templateName) {
    return Tapi_dm_reports::xlTransmitDataset(dataset, templateName, parameterCells());
}

void Tfrm_report::SpeedButton1Click() {
    using namespace report_messages;
    // With z_report not open, the user is warned and abortSilently is called before any export is
    // attempted.
    if (!z_report->isOpen()) {
        warning(kGetDataFirst);
        abortSilently();
    }
    // The empty list, the row limit and the detached grid of every export button.
    Tapi_dm_reports::exportDataset(*z_report, QStringLiteral("payreport_v2.xlt"), {grid_report, navigator}, true,
                                   parameterCells());
}

}  // namespace api
