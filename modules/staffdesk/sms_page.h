#pragma once
// The page "Журнал SMS": the text messages the server sent to parents between two days, of
// one purpose or of all (key 0). The search box looks in the phone number; "Установить"
// applies its text and "Снять" clears it, neither reads the log again. "Поиск" moves a start
// before the oldest logged message to that message's day and reads the log again.
// "Отчет по SMS за период" builds the stored report 1337 over the two pickers' days.

#include <QVariant>

#include "staff_page.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace api { class DbGrid; class DbLookupCombo; class SearchColumn; }
namespace db { class Query; }

namespace staffdesk {

class SmsPage : public StaffPage {
public:
    explicit SmsPage(QWidget* parent = nullptr);

    void prepare() override;   // the last 30 days
    void activate() override;  // the purposes on their first entry (all), the log

    void btn_sms_searchClick();
    void btn_sms_reportClick();

    QLabel* lbl_symbol;
    QDateEdit* sms_beg_date;
    QDateEdit* sms_end_date;
    db::Query* z_sms_types;
    api::DbLookupCombo* db_sms_type;
    QPushButton* btn_sms_search;
    QLabel* lbl_search_sms;
    QLineEdit* ed_search_sms;
    QPushButton* btn_sms_filter_set;
    QPushButton* btn_sms_filter_clear;
    QPushButton* btn_sms_report;
    db::Query* z_sms;
    api::DbGrid* grid_sms;

private:
    // The purposes again with that key chosen (the first entry when null or gone), the log.
    void loadLog(const QVariant& chosenType);

    api::SearchColumn* search_;
};

}  // namespace staffdesk
