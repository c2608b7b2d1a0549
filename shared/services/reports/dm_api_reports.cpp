/*
 * Sends an open query's records into a spreadsheet template. exportDataset makes the list checks,
 * freezes the dataset's signals and its widgets, and calls xlTransmitDataset. That function opens
 * the resolved template, fills the named cells and writes every field of every record as one block
 * at the template's data origin. It then saves the workbook into doc/ and hands it to the desktop.
 */
#include "dm_api_reports.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>

#include "abort.h"
#include "app_error.h"
#include "dataset_block.h"
#include "dates.h"
#include "dm_api.h"
#include "messages.h"
#include "ooxml/error.h"
#include "ooxml/workbook.h"
#include "db/query.h"
#include "report_files.h"
#include "report_messages.h"
#include "wait_cursor.h"

namespace api {

namespace {

using namespace report_messages;

// A named cell that matters to nobody when it cannot be written.
void setCellIgnoringErrors(ooxml::Workbook& book, const QString& name, const QString& value) {
    // Any std::exception from setNamedCell, such as a name the template lacks, is swallowed so the
    // export goes on.
    try {
        book.setNamedCell(name.toStdString(), value.toStdString());
    } catch (const std::exception&) {
    }
}

// The dataset's visual controls stay still while its rows are walked.
class DetachedControls {
public:
    // Only widgets that are repainting are switched off and remembered, so a widget its owner
    // already froze stays frozen afterwards.
    DetachedControls(db::Query& dataset, const QList<QWidget*>& controls)
        : dataset_(dataset), blocker_(&dataset) {
        for (QWidget* w : controls)
            if (w && w->updatesEnabled()) {
                w->setUpdatesEnabled(false);
                controls_ << QPointer<QWidget>(w);
            }
    }
    // Signals are unblocked before the first record is made current, so the dataset's listeners
    // see that move; QPointer skips widgets deleted in the meantime.
    ~DetachedControls() {
        blocker_.unblock();
        for (const QPointer<QWidget>& w : controls_)
            if (w) w->setUpdatesEnabled(true);
        if (dataset_.isOpen()) dataset_.first();
    }

private:
    db::Query& dataset_;
    QSignalBlocker blocker_;
    QList<QPointer<QWidget>> controls_;
};

}  // namespace

QString Tapi_dm_reports::xlTransmitDataset(db::Query* dataset, const QString& templateName,
                                           const NamedValues& cells) {
    if (!dataset || !dataset->isOpen() || dataset->recordCount() == 0) throw AppError(kNoData);
    if (templateName.trimmed().isEmpty()) throw AppError(kNoTemplate);
    WaitCursor wait;
    try {
        ooxml::Workbook book = ooxml::Workbook::openTemplate(resolveTemplate(templateName).toStdString());
        // The caller's cells go first, so Name_org and CURRENT_DATE are written after them. Each
        // outer try also catches a std::exception raised while the value itself is being fetched.
        for (const auto& [name, value] : cells) setCellIgnoringErrors(book, name, value);
        try {
            setCellIgnoringErrors(book, QStringLiteral("Name_org"), Tapi_dm::get_dorv_org_name());
        } catch (const std::exception&) {
        }
        try {
            setCellIgnoringErrors(book, QStringLiteral("CURRENT_DATE"), toShortDate(Tapi_dm::get_curr_date()));
        } catch (const std::exception&) {
        }
        const int columns = dataset->fieldCount();
        book.writeBlock(book.dataBlockOrigin(), columns, datasetRows(*dataset, columns));
        return handOverWorkbook(book, reportBaseName(templateName)).path;
    } catch (const ooxml::Error& e) {
        throw AppError(QString::fromUtf8(e.what()));
    }
}

QString Tapi_dm_reports::exportDataset(db::Query& dataset, const QString& templateName,
                                       const QList<QWidget*>& controls, bool limitRows,
                                       const NamedValues& cells) {
    if (!dataset.isOpen() || dataset.recordCount() == 0) {
        warning(kEmptyList);
        abortSilently();
    }
    // With limitRows, 65500 records pass and 65501 are refused.
    if (limitRows && dataset.recordCount() > kMaxExportRows) {
        warning(kTooManyRows);
        abortSilently();
    }
    // This object lives until the export returns or throws, so its destructor restores the
    // controls in both cases.
    DetachedControls detached(dataset, controls);
    return xlTransmitDataset(&dataset, templateName, cells);
}

}  // namespace api
