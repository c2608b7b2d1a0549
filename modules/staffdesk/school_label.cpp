/*
 * Resolves a day-journal label to its school and checks that the school's schema exists before
 * returning it.
 */
#include "school_label.h"

#include "app_error.h"
#include "db/query.h"
#include "staffdesk_db.h"

namespace staffdesk {

SchoolBuilding existingSchoolOfLabel(const QString& label) {
    const SchoolBuilding school = schoolOfLabel(label);
    // The check runs inside dayJournalDb.run and is true when the statement returns any row.
    const bool exists = dayJournalDb.run([&] {
        auto q = dayJournalDb.statement(QStringLiteral("school_schema_exists"));
        q->param(QStringLiteral("schema_name")).setText(school.schema);
        q->open();
        return q->recordCount() > 0;
    });
    if (!exists)
        throw api::AppError(QStringLiteral("Образовательное учреждение %1 не найдено").arg(school.schema));
    return school;
}

}  // namespace staffdesk
