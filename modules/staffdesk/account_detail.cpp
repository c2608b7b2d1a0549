// The account detail report of an account, offered by every list of the workstation: the
// stored report 11 of the account's school (the school whose balance or card file holds the
// account; an account no school holds takes the first school's definition, which is the same
// report), over the school year up to the working day.

#include "db/query.h"
#include "frm_analyst.h"
#include "reports/account_detail.h"
#include "reports/template_report.h"
#include "staffdesk_db.h"

using namespace staffdesk;

void Tfrm_analyst::showAccountDetail(int accountId) {
    api::TemplateReportSettings settings;
    settings.database = &schoolReports;
    settings.schema = database.scalar(QStringLiteral("account_detail_school"), QStringLiteral("account_id"), accountId).toString();
    api::TemplateReport::run(settings, api::accountDetailRequest(accountId));
}
