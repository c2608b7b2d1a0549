/*
 * Builds the request for template report 11 for one account, covering the latest 1 September not
 * after today, up to today. On 15 March 2024 the range is 2023-09-01 to 2024-03-15; on 2 October
 * 2024 it starts at 2024-09-01.
 */
#include "reports/account_detail.h"

#include <QDate>

#include "today.h"

namespace api {

TemplateReportRequest accountDetailRequest(qint64 account) {
    const QDate day = today();
    const QDate yearStart(day.month() >= 9 ? day.year() : day.year() - 1, 9, 1);
    TemplateReportRequest request;
    request.reportId = 11;
    request.presets = {{QStringLiteral("account_id"), QString::number(account)},
                       {QStringLiteral("beg_date"), yearStart.toString(Qt::ISODate)},
                       {QStringLiteral("end_date"), day.toString(Qt::ISODate)}};
    return request;
}

}  // namespace api
