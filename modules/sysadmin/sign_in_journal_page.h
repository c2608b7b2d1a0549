#pragma once
// "Журнал аутентификации пользователей": the sign-ins of one schema's users in a month.

#include <QWidget>

class QComboBox;
class QPushButton;

namespace api {
class DbGrid;
class MonthYearChoice;
}  // namespace api
namespace db { class Query; }

class SignInJournalPage : public QWidget {
    Q_OBJECT
public:
    explicit SignInJournalPage(QWidget* parent = nullptr);

    // The schemas offered, the first one shown; the months of the current year.
    void prepare(const QStringList& schemas);
    void btn_refresh_authClick();

    QComboBox* ed_log_schema;
    QPushButton* btn_refresh_auth;
    db::Query* z_auth_log;
    api::DbGrid* grid_log;
    api::MonthYearChoice* period;  // db_months, z_months, ed_year
};
